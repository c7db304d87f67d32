// The command `osc`: starts and stops the OSC listener program and runs what it prints.
#include "links/osc.h"

#include <fcntl.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/home.h"
#include "core/input_descriptors.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"

using namespace links;

namespace links {
// Runs an external listener as a child process and executes the lines it prints as commands. `osc
// start` launches it and has its pipe watched; read_osc_listener_output then cuts each read into
// lines, and OSC_callback_3 runs them one by one. Process id, descriptor and unfinished line live
// in osc_state and belong to one listener at a time, so a start first stops the previous one. A
// line may itself issue `osc` commands, which is why reading and closing allow for being entered
// again.
OscState osc_state;
}  // namespace links

// Gives the suffix of the default listener path, for example "aarch64", with a fixed one if uname
// fails.
static std::string machine_name() {
    utsname names{};
    if (uname(&names) != 0) return "x86_64";
    return names.machine;
}

// The part of TEXT from START to END without white space at either end.
static std::pair<size_t, size_t> trimmed_span(const std::string& text, size_t start, size_t end) {
    while (start < end && std::isspace((unsigned char)text[start])) start++;
    while (end > start && std::isspace((unsigned char)text[end - 1])) end--;
    // The second value is a length, not an end: "  ab " gives (2, 2). A blank line gives length 0.
    return {start, end - start};
}

// With "ab" kept and "c\nde" read, the text is "abc\nde", the one line is (0, 3) and "de" is kept.
// The spans are offsets into split.text, so they hold as long as that text is unchanged.
void split_whole_osc_lines(std::string& partial, const char* data, size_t size, OscLineSplit& split) {
    split.text.assign(partial);
    if (data && size) split.text.append(data, size);
    split.lines.clear();
    const std::string& text = split.text;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        split.lines.push_back(trimmed_span(text, start, end));
        start = end + 1;
    }
    partial.assign(text, start, std::string::npos);
    // a listener that never ends its line does not make the buffer grow without end
    if (partial.size() > 4 * kOscLineBufferSize) {
        // Beyond 4 * 336 = 1344 characters the unfinished text is handed out as a line; what
        // arrives later starts a new one.
        split.lines.push_back(trimmed_span(text, start, text.size()));
        partial.clear();
    }
}

std::vector<std::string> take_whole_osc_lines(std::string& partial, const char* data, size_t size) {
    OscLineSplit split;
    split_whole_osc_lines(partial, data, size, split);
    std::vector<std::string> lines;
    for (const auto& [offset, length] : split.lines) lines.push_back(split.text.substr(offset, length));
    return lines;
}

void OSC_callback_3(std::string_view text) {
    if (text.size() <= 2) {
        // Reports just each 11111th short line, so that a stream of them does not flood the
        // output.
        if (++osc_state.short_count % 11111 == 0) print_printf("short kount is %ld\n", osc_state.short_count);
        return;
    }
    // at most 333 characters, up to a NUL the line may hold
    char line[kOscLineBufferSize];
    // The view points into a larger text and has no NUL of its own, so the line is copied and
    // ended here; anything past 333 characters is cut.
    const size_t length = strnlen(text.data(), std::min<size_t>(text.size(), 333));
    std::memcpy(line, text.data(), length);
    line[length] = 0;
    print_printf("`%s'\n", line);
    // Looked up for each line; any value other than exactly "1" leaves the line in secure mode.
    const char* trusted = std::getenv("PLEXORUM_OSC_TRUSTED");
    if (trusted && !std::strcmp(trusted, "1"))
        execute_command_line(line);
    else
        execute_command_line_securely(line);
}

// Stops watching before closing, since the system may give the number to another file at once. The
// unfinished line is discarded, so a caller that wants it must take it first.
static void close_listener_pipe() {
    if (osc_state.read_fd < 0) return;
    unwatch_input_descriptor(osc_state.read_fd);
    ::close(osc_state.read_fd);
    osc_state.read_fd = -1;
    osc_state.partial.clear();
}

// Runs the lines of SPLIT in order; a line's command may close the pipe or start another
// listener, the lines already read still run.
static void run_osc_lines(const OscLineSplit& split) {
    for (const auto& [offset, length] : split.lines)
        OSC_callback_3(std::string_view(split.text.data() + offset, length));
}

void read_osc_listener_output(int fd) {
    // the split of the last read, reused; a line that reads the pipe again while its
    // read's lines run gets a split of its own
    static OscLineSplit reused;
    // Set while a call is using `reused`. A nested call then takes `own`, so the spans the outer
    // call is still running stay intact, and just the call that took the shared split clears the
    // mark.
    static bool reused_busy = false;
    OscLineSplit own;
    OscLineSplit& split = reused_busy ? own : reused;
    const bool took_reused = !reused_busy;
    reused_busy = true;
    char data[4096];
    const ssize_t n = ::read(fd, data, sizeof data);
    if (n < 0) {
        // EAGAIN and EINTR mean no data now, and the pipe stays open; other errors end the
        // reading.
        if (errno != EAGAIN && errno != EINTR) close_listener_pipe();
    } else if (n == 0) {  // the listener closed its output
        // The added line feed completes an unfinished last line. The pipe is closed before the
        // lines run, because one of them may start a new listener, whose pipe would otherwise be
        // the one closed.
        split_whole_osc_lines(osc_state.partial, "\n", 1, split);
        close_listener_pipe();
        run_osc_lines(split);
    } else {
        split_whole_osc_lines(osc_state.partial, data, (size_t)n, split);
        run_osc_lines(split);
        flush_standard_output();
    }
    if (took_reused) reused_busy = false;
}

static bool stop_osc() {
    // The test also protects kill, for which 0 and -1 mean whole groups of processes.
    if (osc_state.pid <= 0) return false;
    ::kill(osc_state.pid, SIGTERM);
    // a listener that ignores the request is killed after a second
    int status = 0;
    // Polls up to 100 times with 10 ms between, about one second, during which the caller waits.
    // An error other than EINTR also ends the loop, as there is no child left to wait for.
    for (int k = 0; k < 100; k++) {
        const pid_t done = ::waitpid(osc_state.pid, &status, WNOHANG);
        if (done == osc_state.pid || (done < 0 && errno != EINTR)) break;
        if (k == 99) {
            ::kill(osc_state.pid, SIGKILL);
            while (::waitpid(osc_state.pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
        ::usleep(10000);
    }
    // Cleared once the child is reaped, so a later stop cannot signal a process that was given the
    // same number.
    osc_state.pid = -1;
    close_listener_pipe();
    print_output_text("stopOSC: terminated task\n");
    return true;
}

static bool start_osc_on_port(int port) {
    stop_osc();
    print_printf("startOSCOnPort: %d\n", port);
    const std::string port_text = std::to_string(port);
    // The pointers refer to osc_state.path and port_text, which both outlive the call below.
    const char* argv[] = {osc_state.path.c_str(), port_text.c_str(), nullptr};
    int fd = -1;
    const int pid = start_program_with_output_pipe(argv, false, -1, &fd);
    if (pid < 0) {
        syslog(LOG_ERR, "Got exception: %s    Reason: %s", "launch failed",
               "the listener could not be started");
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    osc_state.pid = pid;
    osc_state.read_fd = fd;
    osc_state.partial.clear();
    // Watched last, when the descriptor is non-blocking and osc_state already describes the new
    // listener.
    watch_input_descriptor(fd, read_osc_listener_output);
    return true;
}

void tearDown_dumpOSC() {
    // `running` stays true when the listener ends by itself, so its process is still reaped here.
    if (osc_state.manager && osc_state.running) {
        stop_osc();
        osc_state.running = false;
    }
}

enum class OscOption { kStart, kStop, kPath, kPort };
constexpr OptionRow<OscOption> kOscOptions[] = {
    {"start", OscOption::kStart},
    {"stop", OscOption::kStop},
    {"path", OscOption::kPath},
    {"port", OscOption::kPort},
};

// Does nothing without graphics. The default path is set at the first use, so one given by `osc
// path` is kept afterwards.
static COMMAND_HANDLER(osc_command) {
    if (!core::graphics_on) return;
    if (!osc_state.manager) {
        osc_state.manager = true;
        osc_state.path = core::resource_folder + "/linux/dumpOSC-" + machine_name();
        print_printf("%s\n", osc_state.path.c_str());
    }
    if (!args.require(1, "!osc needs an option: start, stop, path or port")) return;
    std::optional<OscOption> option = args.option(1, kOscOptions, "!unknown option `%s'");
    if (!option) return;
    switch (*option) {
        case OscOption::kStart:
            if (secure_mode_refuses("osc start")) return;
            if (start_osc_on_port(osc_state.port)) {
                print_printf("listening for OSC messages on port %d\n", osc_state.port);
                osc_state.running = true;
            } else {
                report_message("!couldn't start OSC listener, try\n     osc path /PATH/TO/dumpOSC");
                print_printf("current path is `%s'\n", osc_state.path.c_str());
            }
            break;
        case OscOption::kStop:
            stop_osc();
            osc_state.running = false;
            break;
        case OscOption::kPath:
            if (args.count() == 2) {
                if (secure_mode_refuses("osc path")) return;
                // Takes effect at the next `osc start`; a running listener is not touched.
                osc_state.path = args.word(2);
            }
            break;
        case OscOption::kPort:
            if (args.count() >= 2 && args.is_number(2)) {
                // 2047 is refused and 2048 accepted. A new port is likewise used from the next
                // start on.
                if (args.integer(2) < kOscFirstPort)
                    report_formatted_int("!bad value of %d for OSC port", args.integer(2));
                else
                    osc_state.port = args.integer(2);
            }
            print_printf("OSC port is %d\n", osc_state.port);
            break;
    }
}

void register_osc_commands() { register_command("osc", osc_command); }
