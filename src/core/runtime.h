// Program-wide state of start-up and shutdown.
#pragma once
#include <string>

namespace core {
extern int graphics_on;
extern int stdin_mode;
extern int echo_input_lines;
extern int nop_at_end_of_input;
extern int log_requested;
extern int secure_mode;
extern int supersilent_mode;
// Graph mode of the constructions; the set-only parameter HVA is the same variable.
extern int& graph_mode;
extern char shm_child_mode;
extern int exhibit_mode;
extern int control_panel_enabled;
extern int open_monitor_window;
extern char cursor_hidden;
extern int root_window_mode;
extern int tile_mode, tile_columns, tile_rows, tile_index;
extern char split_stereo_on, panel_in_view_window, split_stereo_option;
extern int hardware_stereo_on;
extern char* requested_start_folder;
extern char* start_command;
extern char* home_variable;
extern char* user_name;
extern char* host_name;
extern std::string start_folder;
extern unsigned char started_from_command_line;
extern unsigned char started_in_system_folder;
extern int program_running;
extern int main_loop_running;
extern unsigned char home_found;
extern int default_background;
extern unsigned int glut_display_mode;
extern int keep_start_folder;
}  // namespace core

// Holds one of the settings above at a value while it lives; the former value comes
// back when it ends. Only the scopes named below use it.
template <int& Setting, int Value>
class HeldSetting {
  public:
    HeldSetting() { Setting = Value; }
    ~HeldSetting() { Setting = saved_; }
    HeldSetting(const HeldSetting&) = delete;
    HeldSetting& operator=(const HeldSetting&) = delete;

  private:
    int saved_ = Setting;
};

// Keeps every message quiet while it lives (supersilent mode on).
using SupersilentScope = HeldSetting<core::supersilent_mode, 1>;
// Input lines are not echoed while it lives.
using EchoOffScope = HeldSetting<core::echo_input_lines, 0>;

// Marks the program as ending (program_running 0), before exit_program runs.
void stop_program_loop();
// Shows the control panel inside the view window (true) or in its own window.
void set_panel_in_view_window(bool on);
// The GLUT display mode the view window opens with; a mode without GLUT_STEREO also
// turns hardware stereo off.
void set_glut_display_mode(unsigned int mode);

// Ends the program: the exit steps that start-up installed (the closing message, the
// log, the exhibit log, the saved preferences), then flushes every stream and exits with 0.
[[noreturn]] void exit_program(int status = 0);
void set_exit_steps(void (*steps)());
// With graphics, while a script or standard input is read: checks the drawing settings
// for changes and redraws the view window when they made it dirty.
void check_if_redraw_needed();
// The check of the drawing settings that sets `dirty` (the frame code installs it);
// nothing is checked before.
void set_dirt_check(int (*check)());

// Runs an external program from an argument vector (never through a shell) and
// waits for it; refused in secure mode. Returns the exit status, -1 when it could not run.
int run_system_command(const char* const* argv);
// Starts the program without waiting for it (refused as above); 0 when it started.
int run_program_in_background(const char* const* argv);
// The same start for a program whose failure is no concern of the user's (speech):
// refused in secure mode, nothing reported; the exit status in the foreground, 0 for a
// started background program, -1 when it could not run.
int run_program_unreported(const char* const* argv, bool background);
// Reaps the background programs that have ended (never waits): before each start, in
// the main loop's timer and in the standard-input loop. Returns how many were reaped.
int reap_background_programs();
// The background programs started and not yet reaped.
int background_programs_running();

// The one runner of external programs with redirected streams: starts argv (argv[0]
// looked up along PATH when `search`, else taken as the path) from an argument vector,
// never through a shell, with its standard input read from in_fd and its standard
// output written to out_fd (a negative descriptor leaves that stream as ours). Every
// stream of ours is flushed first. Refused in secure mode. The process id, or -1 when
// the program could not start (secure mode, no such program, no process).
int start_program_with_streams(const char* const* argv, bool search, int in_fd, int out_fd);
// The same with the program's standard output on a new pipe: *read_fd receives the
// read end (the caller closes it, then waits for the program); -1 when it could not start,
// with no descriptor left open.
int start_program_with_output_pipe(const char* const* argv, bool search, int in_fd, int* read_fd);
// Waits for a program started above; its exit status, or -1 when it did not exit normally.
int wait_for_program(int pid);

int screen_height_or_override(int h);
int screen_width_or_override(int w);

// The one secure-mode check: true (and a report naming the action) when secure
// mode forbids it. Every command that starts a program, loads code, writes or
// deletes a file, or changes aliases, paths or the working folder asks it.
bool secure_mode_refuses(const char* action);
// The same check for what ends the session (`exit`, `timer die`, `panic`, `duc`): it
// refuses a line that runs in secure mode because it came from elsewhere (a knot file's
// stored line, or what such a line left behind), so that the load goes on; the input of
// a -securely session may still end its own session.
bool secure_mode_refuses_ending_the_session(const char* action);
// The counts that one line may ask of the program in secure mode (the Help states
// them): relaxation steps of a run that blocks, bridge-number views, repeats of `#N',
// and the cells and beads a zoo takes by `zoo add'.
constexpr int kSecureRelaxationSteps = 100000;
constexpr int kSecureBridgeViews = 10000;
constexpr int kSecureRepeats = 10000;
constexpr int kSecureZooCells = 100;
constexpr long long kSecureZooBeads = 1000000;
// COUNT, or in secure mode at most CAP: a larger count is cut to CAP after the report
// "!not allowed in secure mode: more than CAP WHAT".
int secure_mode_capped_count(int count, int cap, const char* what);

namespace core {
// The program that opens a file or address in the user's desktop application
// ("xdg-open"; the environment variable PLEXORUM_OPENER overrides it).
extern std::string system_opener;
}  // namespace core

// Enters the GLUT main loop (with graphics); never returns.
[[noreturn]] void enter_main_loop();

// The background that reset restores becomes black.
void reset_default_background_to_black();
