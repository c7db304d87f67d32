// Printing and reporting: every text the program shows passes through here.
#pragma once
#include <cstdio>
#include <string>

struct Point;

constexpr int kMessageBufferSize = 800;
constexpr int kFormatBufferSize = 400;
// Longest text print_output_text accepts.
constexpr int kMaxPrintLength = 398;

extern char message_buffer[kMessageBufferSize];
extern char output_line_buffer[kMessageBufferSize];
extern char format_buffer[kFormatBufferSize];

extern FILE* recording_file;
extern char* recording_file_name;
extern FILE* echo_file;
extern FILE* log_file;
extern unsigned char output_capture_active;
extern int complaint_count;
extern std::string panic_exit_file_name;
extern std::string panic_message;

// Prints a text (no newline added); texts of 399 characters or more are refused.
void print_output_text(const char* text);
// Prints a string of any length, cutting long ones into halves.
void print_output_string(const std::string& text);
// printf-style printing and reporting, bounded by the format buffer.
void print_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void report_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

void print_formatted(const char* format, const char* text);
void print_formatted_int(const char* format, int value);
void print_formatted_with_int(const char* format, int value);
void print_formatted_real(const char* format, double value);
void print_point(char* unused_buffer, const Point& p);
void print_if_verbose(const char* text);
void print_line_or_none(const char* text);

// The reporter: a message starting with "!" is an error, shown as " *** message".
void report_message(const char* message);
void report_formatted(const char* format, const char* text);
void report_formatted_int(const char* format, int value);
void report_formatted_two_ints(const char* format, int a, int b);
void report_formatted_real(const char* format, double value);
void report_error_at_line(const char* message, int line, const char* file);

[[noreturn]] void panic_exit(const char* reason);
void replace_heap_string(char** slot, const char* text);

void open_recording_file(const char* stem);
void record_output(const char* stem, const char* command, int nargs);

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
