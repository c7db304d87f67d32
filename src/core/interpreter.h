// The command-line interpreter: every command line of the program runs through here.
#pragma once
#include <string>

#include "core/commands.h"
#include "core/registry.h"

namespace core {
extern int command_status;
extern unsigned char last_word_quoted;
extern int bad_input_line_count;
extern int repeat_continue;
extern unsigned char lua_line_mode;
extern double previous_elapsed_mark;
}  // namespace core

// Sets the status of the last command line (0 ends a script or the input loop).
void set_command_status(int status);
// Lua line mode: while on, each input line goes to the Lua interpreter.
void set_lua_line_mode(unsigned char on);

namespace core {
// The seams through which the interpreter reaches the libraries above it; each owner
// fills its own from its registration function.
//
// In Lua line mode every line goes to the Lua runner (the Lua glue sets it), except a line
// that runs in secure mode, which runs as a command line; while no runner is set such a
// line is dropped.
extern void (*lua_line_runner)(const char* line);
}  // namespace core
// The integer constants of "\cNAME" (nb, nc, ...), by exact name. "\rb" and "\rc" draw
// a random bead or component below the constants "nb" and "nc".
using NamedConstantReader = int (*)();
NamedRegistry<NamedConstantReader>& named_constants();
// Parameters whose assignment also reads its value as text, like the colour name of
// `background=`: after NAME=VALUE has set the number, the setter of every entry whose
// name NAME abbreviates gets the value text.
using AssignmentTextSetter = void (*)(const char* value);
NamedRegistry<AssignmentTextSetter>& assignment_text_setters();
namespace core {
// Where the warning about a short abbreviation goes (the command-window console);
// standard output while none is set.
extern void (*short_abbreviation_warning_sink)(const char* text);
}  // namespace core

// Runs one line, modified in place; 0 asks the caller to stop. Each nesting depth
// tokenises into its own word set: the words, values and kinds a handler was given stay
// as they were while the lines it runs (aliases, scripts, timers...) work.
int execute_command_line(char* line);
// Runs a copy of a line of any length.
int execute_command_string(const char* line);
int execute_command_line_silently(const char* line);
// Runs a line with secure mode on for its duration (lines stored in knot files).
int execute_command_line_securely(const char* line);

// Holds secure mode on while it lives when asked to (on = false leaves it as it is),
// then puts back the value it found.
class SecureModeScope {
  public:
    explicit SecureModeScope(bool on);
    ~SecureModeScope();
    SecureModeScope(const SecureModeScope&) = delete;
    SecureModeScope& operator=(const SecureModeScope&) = delete;

  private:
    int saved_;
    bool on_;
};
// True while a line runs inside a SecureModeScope that was asked for secure mode: a knot
// file's stored line, or what such a line left to fire later. The session's own input
// under -securely runs in secure mode outside any such scope.
bool running_a_line_from_elsewhere();

// A command line kept to run later: a timed command, a key binding, a history entry, an
// exhibit action, an `until` hook, the idle line, a function key... It carries the secure
// mode in force when it was stored, so that what a line running in secure mode (a knot
// file's stored command) leaves behind runs in secure mode too when it fires later.
// Every keeper of lines stores StoredLines and runs them through run_stored_line.
struct StoredLine {
    std::string text;
    bool secure = false;  // stored while secure mode was on
};
// The text as a stored line, marked with the secure mode in force now.
StoredLine store_command_line(std::string text);
// Runs a stored line: with secure mode on for its duration when it was stored in secure
// mode, else like any other line (a -securely run stays secure either way). Returns the
// line's status.
int run_stored_line(const StoredLine& line);
// Formats a line (printf-style, at most the message buffer long) and runs it.
int execute_formatted_command(const char* format, ...) __attribute__((format(printf, 1, 2)));
void repeat_command_line(const char* line);
void run_stdin_command_loop();

signed char parse_word_value(const char* word, int* int_out, double* real_out);
// True when kinds[first..last] all have a bit of mask (last within the span).
bool check_argument_kinds(std::span<const signed char> kinds, int first, int last, int mask);

bool is_abbreviation_of(const char* word, const char* name);
bool is_abbreviation_warning_short(const char* word, const char* name);
void warn_short_abbreviation(const char* word, int word_length, const char* name, int name_length);
bool is_abbreviation_ignoring_case(const char* word, const char* name);
bool is_abbreviation_ignoring_case_min(const char* word, const char* name, int min);

int skip_blanks_and_quote(const char* text, int start);
int strip_trailing_control_characters(char* text);

bool named_constant_value(const char* name, int* out);
void random_integer_from_spec(const char* spec, int* out);
bool random_real_from_spec(const char* spec, double* out);
bool random_log_uniform_from_spec(const char* spec, double* out);
void elapsed_time_value(const char* text, double* out);

// No non-ASCII input lines counted.
void reset_bad_input_line_count();
