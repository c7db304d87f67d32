// Printing and reporting: every text the program shows passes through here.
#pragma once
#include <cstdio>
#include <string>

constexpr int kMessageBufferSize = 800;
constexpr int kFormatBufferSize = 400;
// Longest text print_output_text accepts.
constexpr int kMaxPrintLength = 398;

namespace core {
extern char message_buffer[kMessageBufferSize];
extern char output_line_buffer[kMessageBufferSize];
extern char format_buffer[kFormatBufferSize];

extern FILE* recording_file;
extern char* recording_file_name;
extern FILE* echo_file;
extern FILE* log_file;
extern unsigned char output_capture_active;
}  // namespace core
// Says whether printed output goes to a capture record (the Lua glue keeps the records).
void set_output_capture_active(bool on);
namespace core {
extern int complaint_count;
// The file a fatal error writes (`panic -file` sets it outside secure mode), opened like
// every saved file: along the write path, honouring `noclobber`; never in secure mode.
extern std::string panic_exit_file_name;
extern std::string panic_message;
}  // namespace core

// Where printed text goes after the recording, echo and log files: to the output capture
// while output_capture_active, else with graphics to the printed-text sink, else to
// standard output. The owners install their sinks at start-up: the windows the console
// (which itself sends text to standard output while the command window is closed), Lua
// its capture. Until a sink is installed, its text goes to standard output (the capture's
// is dropped).
using TextSink = void (*)(const char* text);
void set_printed_text_sink(TextSink sink);
void set_output_capture_sink(TextSink sink);
// Listings printed in columns (the parameter list): the console lines them up while the
// switch is on. The windows install the switch with the console.
void set_printed_columns_switch(void (*set_columns)(bool on));
void print_in_columns(bool on);
// How the fatal-error exit speaks its message (the sound subsystem installs it); silent
// until then.
void set_fatal_message_speaker(void (*speak)(const char* text, bool background));

// Prints a text (no newline added); texts of 399 characters or more are refused.
void print_output_text(const char* text);
// Prints a string of any length, cutting long ones into halves.
void print_output_string(const std::string& text);
// printf-style printing and reporting, bounded by the format buffer.
void print_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The same under the names of their usual arguments (a text, an int, a real).
void print_formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_formatted_int(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_formatted_with_int(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_formatted_real(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print_if_verbose(const char* text);
void print_line_or_none(const char* text);

// The reporter: a message starting with "!" is an error, shown as " *** message".
void report_message(const char* message);
void report_formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_formatted_int(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_formatted_two_ints(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_formatted_real(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_error_at_line(const char* message, int line, const char* file);

[[noreturn]] void panic_exit(const char* reason);
void replace_heap_string(char** slot, const char* text);

void open_recording_file(const char* stem);
// `record` [STEM [COMMAND]]: closes the recording; then, with a stem, records into it
// until the next `record` or, with a command, while that command runs. extra_words
// says the line had more words, which are ignored with a warning.
void record_output(const char* stem, const char* command, bool extra_words = false);

bool ends_with_ignoring_case(const char* suffix, const char* text);
void append_suffix_unless_present(const char* suffix, char* text);
bool is_all_digits(const char* text);
bool has_short_extension(const char* name);

// Writes text to a stream with one call (standard output and files alike). Text for
// standard error comes after everything written to standard output before it.
void write_text(FILE* f, const char* text);
// While buffering is on (the input loop turns it on when standard input is no terminal),
// text for standard output gathers in stdio's buffer instead of being written text by
// text; flush_standard_output writes it out. Whatever must stay in order with it flushes
// first: writes to standard error, external programs, waits, the end of the program.
void set_standard_output_buffered(bool on);
void flush_standard_output();
