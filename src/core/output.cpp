/*
 * Routes the program's text to its destinations and turns complaints into counted reports.
 * Ordinary printing ends in print_output_text, which copies the text to the recording, echo and
 * log files and then picks the capture sink, the graphics sink or standard output. Complaints go
 * through report_message, which prints the same way or, for a "!" message while prm::duc is set,
 * ends the program. The sinks start null and are filled through setters, so printing works before
 * they are installed. The recording functions open and close the file that print_output_text
 * copies into.
 */
#include "core/output.h"

#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/files.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"

using namespace core;

namespace core {
char message_buffer[kMessageBufferSize];
char output_line_buffer[kMessageBufferSize];
char format_buffer[kFormatBufferSize];

FILE* recording_file = nullptr;
char* recording_file_name = nullptr;
FILE* echo_file = nullptr;
FILE* log_file = nullptr;
unsigned char output_capture_active = 0;
}  // namespace core

void set_output_capture_active(bool on) { output_capture_active = on ? 1 : 0; }
namespace core {
int complaint_count = 0;
std::string panic_exit_file_name = "Plexorum-panick-exit.txt";
std::string panic_message = "some sort of error";
}  // namespace core

static TextSink printed_text_sink = nullptr;
static TextSink output_capture_sink = nullptr;
static void (*printed_columns_switch)(bool) = nullptr;
static void (*fatal_message_speaker)(const char*, bool) = nullptr;

// The first characters of the last report of two or more characters (not terminated).
static char last_report_prefix[9];
// Set once a fatal exit has begun, so that a "!" report raised while exiting is handled as an
// ordinary one and does not start a second exit.
static bool in_fatal_exit = false;

static bool stdout_buffered = false;

// Turning buffering off first pushes out what stdio still holds, so earlier text can't appear
// after later direct writes.
void set_standard_output_buffered(bool on) {
    if (!on) std::fflush(stdout);
    stdout_buffered = on;
}

void flush_standard_output() { std::fflush(stdout); }

void write_text(FILE* f, const char* text) {
    size_t n = std::strlen(text);
    if (f == stdout && stdout_buffered) {
        std::fwrite(text, 1, n, stdout);
        return;
    }
    if (f == stdout || f == stderr) {
        // one write per text, straight to the descriptor, after what stdio holds for
        // it (and, for standard error, for standard output)
        if (f == stderr) std::fflush(stdout);
        std::fflush(f);
        const char* p = text;
        // A write may accept just part of the text, so the loop goes on from where it stopped; an
        // error or a zero result drops the rest.
        while (n > 0) {
            ssize_t w = ::write(fileno(f), p, n);
            if (w <= 0) break;
            p += w;
            n -= (size_t)w;
        }
        return;
    }
    std::fwrite(text, 1, n, f);
}

void print_output_text(const char* text) {
    size_t length = std::strlen(text);
    // Overlong text is dropped whole, before even the recording gets it, and a complaint is
    // printed instead. Callers with text of unknown length use print_output_string.
    if (length > (size_t)kMaxPrintLength) {
        report_formatted_int("!output length (%d) is too long!!", (int)length);
        return;
    }
    // This comes before the silence test, so a silent run still fills the recording while the echo
    // and log files get nothing.
    if (recording_file) write_text(recording_file, text);
    if (prm::silent || supersilent_mode) return;
    if (echo_file) write_text(echo_file, text);
    if (log_file) write_text(log_file, text);
    // Capture takes precedence over the graphics sink. While it is on with no sink set, the text
    // reaches neither the window nor standard output.
    if (output_capture_active) {
        if (output_capture_sink) output_capture_sink(text);
    } else if (graphics_on && printed_text_sink) {
        printed_text_sink(text);
    } else {
        write_text(stdout, text);
    }
}

void print_output_string(const std::string& text) {
    // Halving repeats until each piece is below the limit, and the first half is printed before
    // the second, so order is kept. With a limit of 1000, 2500 characters become two halves of
    // 1250 and then four pieces of 625.
    if (text.size() >= (size_t)kMaxPrintLength) {
        size_t half = text.size() / 2;
        print_output_string(text.substr(0, half));
        print_output_string(text.substr(half));
        return;
    }
    print_output_text(text.c_str());
}

// Formats into the format buffer (cut at its size), then prints or reports the text.
static void print_or_report_formatted(bool report, const char* format, va_list ap)
    __attribute__((format(printf, 2, 0)));
static void print_or_report_formatted(bool report, const char* format, va_list ap) {
    // Formatting into a local buffer lets an argument point into format_buffer itself: it is read
    // in full before the shared buffer is overwritten.
    char buffer[kFormatBufferSize];
    vsnprintf(buffer, sizeof buffer, format, ap);
    std::memcpy(format_buffer, buffer, sizeof buffer);
    if (report)
        report_message(buffer);
    else
        print_output_text(buffer);
}

#define PLEXORUM_FORMATTED_OUTPUT(name, report)        \
    void name(const char* format, ...) {               \
        va_list ap;                                    \
        va_start(ap, format);                          \
        print_or_report_formatted(report, format, ap); \
        va_end(ap);                                    \
    }
PLEXORUM_FORMATTED_OUTPUT(print_printf, false)
PLEXORUM_FORMATTED_OUTPUT(print_formatted, false)
PLEXORUM_FORMATTED_OUTPUT(print_formatted_int, false)
PLEXORUM_FORMATTED_OUTPUT(print_formatted_with_int, false)
PLEXORUM_FORMATTED_OUTPUT(print_formatted_real, false)
PLEXORUM_FORMATTED_OUTPUT(report_printf, true)
PLEXORUM_FORMATTED_OUTPUT(report_formatted, true)
PLEXORUM_FORMATTED_OUTPUT(report_formatted_int, true)
PLEXORUM_FORMATTED_OUTPUT(report_formatted_two_ints, true)
PLEXORUM_FORMATTED_OUTPUT(report_formatted_real, true)
#undef PLEXORUM_FORMATTED_OUTPUT

void print_if_verbose(const char* text) {
    if (prm::verbose) print_output_text(text);
}

void print_line_or_none(const char* text) {
    print_output_text(text ? text : "<< none >>");
    print_output_text("\n");
}

// Fatal-error mode: write the panic-exit file, speak the message and end the program.
[[noreturn]] static void fatal_error_exit(const char* message) {
    in_fatal_exit = true;
    prm::silent = 0;
    char text[kMessageBufferSize + 64];
    snprintf(text, sizeof text, "\n\n *** Fatal error: %s\n     I'm outa here!!\n\n", message);
    write_text(stderr, text);
    print_output_string(text);
    // The file goes through the program's own write path, so `noclobber` holds; in secure
    // mode no file is written at all.
    FILE* f = nullptr;
    if (!secure_mode && open_file_on_path_quietly(panic_exit_file_name.c_str(), "w", &f)) {
        std::fprintf(f, "Plexorum exited with fatal error:\n%s\n", message);
        std::fprintf(f, "at %s\n", format_current_date().c_str());
        std::fclose(f);
    }
    // The message is spoken directly, never as a command line: its text could hold ";" or "<".
    flush_standard_output();
    if (fatal_message_speaker) fatal_message_speaker(message, true);
    sleep(3);
    // _exit skips the normal stdio cleanup, so open streams must be flushed here or their buffered
    // text is lost. The status keeps its low eight bits: 1022 reaches a waiting parent as 254.
    std::fflush(nullptr);
    _exit(1022);
}

// Reports a complaint. A leading "!" is a marker, not shown, that makes the message print even
// when it repeats the last one. In exhibit mode the complaint sets prm::panic but is neither
// counted nor printed; a suppressed repeat is still counted.
void report_message(const char* message) {
    prm::panic = 1;
    if (prm::duc && message[0] == '!' && !in_fatal_exit) fatal_error_exit(message + 1);
    if (exhibit_mode) return;
    complaint_count++;
    size_t length = std::strlen(message);
    // Compares at most nine characters, and leaves out the last one of a shorter message. "bad
    // bead 12" and "bad bead 17" share their first nine, so the second counts as a repeat; for
    // "abcde" four characters are compared. The lower bound of 1 covers empty and one-character
    // messages.
    int compared = (int)std::max<size_t>(std::min<size_t>(length, 10) - (length ? 1 : 0), 1);
    bool repeat = true;
    if (length < 2) {
        repeat = true;
    } else {
        for (int i = 0; i < compared; i++) {
            if (message[i] != last_report_prefix[i]) {
                repeat = false;
                break;
            }
        }
    }
    if (prm::Debug == 64387) {
        char text[kMessageBufferSize + 16];
        snprintf(text, sizeof text, "Error: %s\n", message);
        write_text(stderr, text);
    }
    if (message[0] == '!' || !repeat) {
        std::string shown = " *** ";
        shown += message[0] == '!' ? message + 1 : message;
        shown += "\n";
        print_output_string(shown);
    }
    if (length >= 2) std::memcpy(last_report_prefix, message, (size_t)compared);
}

void report_error_at_line(const char* message, int line, const char* file) {
    snprintf(message_buffer, sizeof message_buffer, "%s\n         Line %d in file %s", message, line, file);
    report_message(message_buffer);
}

void panic_exit(const char* reason) {
    prm::silent = 0;
    print_output_text("    ****** Panic exit!  (reason: ");
    print_output_text(reason);
    print_output_text(") ******\n\n\n");
    std::fflush(nullptr);
    _exit(1022);
}

// Replaces an owned string. The old block is freed first, so text must not point into it, and the
// slot must hold null or a malloc-family pointer. Null text, or a failed allocation, leaves the
// slot null.
void replace_heap_string(char** slot, const char* text) {
    std::free(*slot);
    *slot = nullptr;
    if (text) {
        // The extra 102 zeroed bytes supply the terminator and leave room to append up to 101
        // characters in place.
        size_t n = std::strlen(text);
        *slot = (char*)std::calloc(n + 102, 1);
        if (*slot) std::memcpy(*slot, text, n);
    }
}

static bool file_exists_for_reading(const char* name) {
    FILE* f = std::fopen(name, "r");
    if (!f) return false;
    std::fclose(f);
    return true;
}

void open_recording_file(const char* stem) {
    char name[kMessageBufferSize];
    snprintf(name, sizeof name, "%s.txt", stem);
    // Looks for a name that can't be opened for reading, so an earlier readable recording isn't
    // overwritten: with run.txt and run-1.txt present, the stem "run" gives run-2.txt.
    for (int i = 1; file_exists_for_reading(name); i++) snprintf(name, sizeof name, "%s-%d.txt", stem, i);
    replace_heap_string(&recording_file_name, name);
    FILE* f = std::fopen(name, "w");
    if (!f) {
        report_formatted("!can't open file `%s' for writing", name);
        return;
    }
    if (prm::verbose) print_formatted("file `%s' opened for recording information\n", name);
    std::fprintf(f, "%% recorded %s\n\n", format_utc_timestamp().c_str());
    // Set last, so the announcement above is printed but doesn't end up in the recording.
    recording_file = f;
}

static void close_recording_file() {
    if (!recording_file) return;
    FILE* f = recording_file;
    // Cleared before closing, so that anything printed from here on, such as the closing message,
    // isn't written to a closed stream.
    recording_file = nullptr;
    if (!close_file_checked(f)) return;
    if (prm::verbose) print_formatted("recorded information in file `%s'\n", recording_file_name);
}

// Stops the current recording, then starts a new one unless stem is null. With a command, the
// recording covers just that command's output; if the file can't be opened, the command still
// runs.
void record_output(const char* stem, const char* command, bool extra_words) {
    // before the user's recording is closed: a line in secure mode may not stop it either
    if (secure_mode_refuses("record")) return;
    close_recording_file();
    if (!stem) return;
    if (!command) {
        open_recording_file(stem);
        return;
    }
    if (extra_words) report_message("!extra arguments ignored");
    std::string line = command;
    open_recording_file(stem);
    execute_command_string(line.c_str());
    close_recording_file();
}

bool ends_with_ignoring_case(const char* suffix, const char* text) {
    size_t ns = std::strlen(suffix), nt = std::strlen(text);
    if (nt < ns) return false;
    return strcasecmp(text + nt - ns, suffix) == 0;
}

// Appends in place, so the caller's buffer must have room for the suffix and its terminator.
void append_suffix_unless_present(const char* suffix, char* text) {
    if (!ends_with_ignoring_case(suffix, text)) std::strcat(text, suffix);
}

// An empty string counts as all digits, since the loop finds nothing to reject.
bool is_all_digits(const char* text) {
    for (const unsigned char* p = (const unsigned char*)text; *p; p++)
        if (*p < '0' || *p > '9') return false;
    return true;
}

bool has_short_extension(const char* name) {
    int n = (int)std::strlen(name);
    if (n < 2 || name[n - 1] == '.') return false;
    // The dot must be among the last five characters and not the first of the name, which allows
    // extensions of one to four characters. "file.text" has nine characters, so the search runs
    // from index 8 down to 4 and finds the dot there.
    int lowest = n <= 5 ? 1 : n - 5;
    for (int i = n - 1; i >= lowest; i--) {
        char line[64];
        snprintf(line, sizeof line, "checking `%c' %d\n", name[i], i);
        write_text(stdout, line);
        if (name[i] == '.') return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The sinks

void set_printed_text_sink(TextSink sink) { printed_text_sink = sink; }
void set_output_capture_sink(TextSink sink) { output_capture_sink = sink; }
void set_printed_columns_switch(void (*set_columns)(bool)) { printed_columns_switch = set_columns; }

// Does nothing until a switch has been installed.
void print_in_columns(bool on) {
    if (printed_columns_switch) printed_columns_switch(on);
}

void set_fatal_message_speaker(void (*speak)(const char*, bool)) { fatal_message_speaker = speak; }
