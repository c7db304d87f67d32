#include "core/runtime.h"

#include <GL/freeglut.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/scripts.h"
#include "core/window_requests.h"

using namespace core;

extern char** environ;

namespace core {
int graphics_on = 1;
int stdin_mode = 0;
int echo_input_lines = 0;
int nop_at_end_of_input = 0;
int log_requested = 0;
int secure_mode = 0;
int supersilent_mode = 0;
int& graph_mode = prm::HVA;
char shm_child_mode = 0;
int exhibit_mode = 0;
int control_panel_enabled = 1;
int open_monitor_window = 1;
char cursor_hidden = 0;
int root_window_mode = 0;
int tile_mode = 0, tile_columns = 0, tile_rows = 0, tile_index = -1;
char split_stereo_on = 0, panel_in_view_window = 0, split_stereo_option = 0;
int hardware_stereo_on = 0;
char* requested_start_folder = nullptr;
char* start_command = nullptr;
char* home_variable = nullptr;
char* user_name = nullptr;
char* host_name = nullptr;
std::string start_folder;
unsigned char started_from_command_line = 0;
unsigned char started_in_system_folder = 0;
int program_running = 1;
int main_loop_running = 0;
unsigned char home_found = 0;
int default_background = 0;
// double buffer (2) and depth buffer (16); -stencil, -accum and -stereo add theirs
unsigned int glut_display_mode = GLUT_DOUBLE | GLUT_DEPTH;
}  // namespace core

void stop_program_loop() { program_running = 0; }

void set_panel_in_view_window(bool on) { panel_in_view_window = on ? 1 : 0; }

void set_glut_display_mode(unsigned int mode) {
    if (!(mode & GLUT_STEREO)) hardware_stereo_on = 0;
    glut_display_mode = mode;
}
namespace core {
int keep_start_folder = 0;
std::string system_opener = "xdg-open";
}  // namespace core

static int screen_width_override = 0, screen_height_override = 0;

// ---------------------------------------------------------------------------
// Secure mode and external programs

bool secure_mode_refuses(const char* action) {
    if (!secure_mode) return false;
    report_formatted("!not allowed in secure mode: %s", action);
    return true;
}

bool secure_mode_refuses_ending_the_session(const char* action) {
    return running_a_line_from_elsewhere() && secure_mode_refuses(action);
}

int secure_mode_capped_count(int count, int cap, const char* what) {
    if (!secure_mode || count <= cap) return count;
    report_printf("!not allowed in secure mode: more than %d %s", cap, what);
    return cap;
}

static pid_t spawn_program(const char* const* argv) {
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], const_cast<char* const*>(argv));
        _exit(127);
    }
    return pid;
}

static void trace_command(const char* const* argv) {
    if (!prm::Debug) return;
    std::string line = "-->";
    for (int i = 0; argv[i]; i++) {
        if (i) line += ' ';
        line += argv[i];
    }
    line += "<--\n";
    print_output_string(line);
}

// False (after the report) when the program may not start: secure mode, or no program
// named; otherwise the command is traced and every stream flushed before it starts.
static bool ready_to_start_program(const char* const* argv) {
    if (secure_mode || !argv || !argv[0]) {
        report_message("!system() returned error code");
        return false;
    }
    trace_command(argv);
    std::fflush(nullptr);
    return true;
}

// The programs started without waiting, until they are reaped. Only these are reaped,
// so that a wait for a program run in the foreground always finds its own child.
static std::vector<pid_t> background_programs;

int reap_background_programs() {
    int reaped = 0;
    for (size_t k = 0; k < background_programs.size();) {
        int status = 0;
        pid_t done = waitpid(background_programs[k], &status, WNOHANG);
        if (done == 0) {
            k++;
            continue;
        }
        // Ended (or no longer ours to wait for): forget it.
        background_programs.erase(background_programs.begin() + static_cast<long>(k));
        reaped++;
    }
    return reaped;
}

int background_programs_running() { return static_cast<int>(background_programs.size()); }

int run_system_command(const char* const* argv) {
    reap_background_programs();
    if (!ready_to_start_program(argv)) return -1;
    pid_t pid = spawn_program(argv);
    int status = -1;
    if (pid < 0 || waitpid(pid, &status, 0) < 0) {
        report_message("!system() returned error code");
        return -1;
    }
    int result = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (result == 127) {
        report_message("!system() returned error code");
        return -1;
    }
    if (prm::Debug) print_printf("system() returned %d\n", result);
    return result;
}

// Starts a program without waiting for it. SIGCHLD keeps its default disposition (set
// to ignore, every later wait for a foreground program would fail); the child is reaped
// at the next safe point instead.
int run_program_in_background(const char* const* argv) {
    reap_background_programs();
    if (!ready_to_start_program(argv)) return -1;
    pid_t pid = spawn_program(argv);
    if (pid < 0) return -1;
    background_programs.push_back(pid);
    return 0;
}

int run_program_unreported(const char* const* argv, bool background) {
    reap_background_programs();
    if (secure_mode || !argv || !argv[0]) return -1;
    trace_command(argv);
    std::fflush(nullptr);
    pid_t pid = spawn_program(argv);
    if (pid < 0) return -1;
    if (background) {
        background_programs.push_back(pid);
        return 0;
    }
    int status = -1;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With graphics the main loop reaps the ended background programs once a second.
static void reap_on_timer(int) {
    reap_background_programs();
    glutTimerFunc(1000, reap_on_timer, 0);
}

int start_program_with_streams(const char* const* argv, bool search, int in_fd, int out_fd) {
    if (secure_mode || !argv || !argv[0]) return -1;
    flush_standard_output();
    std::fflush(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (in_fd >= 0) posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    if (out_fd >= 0) posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    pid_t pid = -1;
    char* const* args = const_cast<char* const*>(argv);
    const int rc = search ? posix_spawnp(&pid, argv[0], &actions, nullptr, args, environ)
                          : posix_spawn(&pid, argv[0], &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? (int)pid : -1;
}

int start_program_with_output_pipe(const char* const* argv, bool search, int in_fd, int* read_fd) {
    if (read_fd) *read_fd = -1;
    if (secure_mode || !read_fd) return -1;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const int pid = start_program_with_streams(argv, search, in_fd, fds[1]);
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return -1;
    }
    *read_fd = fds[0];
    return pid;
}

int wait_for_program(int pid) {
    if (pid <= 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A non-zero value becomes the override (0 returned); otherwise the override, or the
// screen's own size with graphics.
static int screen_size_or_override(int value, int& override_value, GLenum glut_query) {
    if (value) {
        override_value = value;
        return 0;
    }
    if (override_value) return override_value;
    return graphics_on ? glutGet(glut_query) : 0;
}

int screen_height_or_override(int h) {
    return screen_size_or_override(h, screen_height_override, GLUT_SCREEN_HEIGHT);
}

int screen_width_or_override(int w) {
    return screen_size_or_override(w, screen_width_override, GLUT_SCREEN_WIDTH);
}

// ---------------------------------------------------------------------------
// The main loop, the redraw check and the end of the program

static void (*exit_steps)() = nullptr;
static int (*dirt_check)() = nullptr;

void set_exit_steps(void (*steps)()) { exit_steps = steps; }
void set_dirt_check(int (*check)()) { dirt_check = check; }

void enter_main_loop() {
    if (prm::Debug) write_text(stdout, " glutMainLoop \n");
    main_loop_running = 1;
    glutTimerFunc(1000, reap_on_timer, 0);
    glutMainLoop();
    // freeglut returns when its last window closes
    exit_program();
}

void exit_program(int status) {
    if (exit_steps) exit_steps();
    std::fflush(nullptr);
    std::exit(status);
}

void check_if_redraw_needed() {
    if (!graphics_on) return;
    if (!reading_script && !stdin_mode) return;
    if (prm::Debug > 10) print_output_text("check_if_redraw_needed is checking for dirt ... ");
    if (dirt_check) dirt_check();
    if (prm::dirty) {
        if (prm::Debug > 10) print_output_text("Found some.\n");
        request_window_redisplay(kViewWindow);
    }
}

void reset_default_background_to_black() { default_background = 0; }
