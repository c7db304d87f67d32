// Open Sound Control input: the listener program receives the packets on a loopback port
// and prints one line per message; the lines run as command lines on the main thread.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

constexpr int kOscLineBufferSize = 336;
constexpr int kOscFirstPort = 2048;

namespace links {
struct OscState {
    bool manager = false;  // made by the first `osc`
    std::string path;      // the listener program
    int port = 50002;
    bool running = false;
    int pid = -1;
    int read_fd = -1;
    std::string partial;  // the start of a line whose end has not come yet
    long short_count = 0;
};
extern OscState osc_state;
}  // namespace links

// The whole lines of one read of the listener's output: TEXT holds the read after the
// start of a line kept from earlier reads, LINES each line trimmed of white space at both
// ends as (offset, length) in TEXT. Kept from read to read, its storage is reused, so a
// steady stream of lines allocates nothing.
struct OscLineSplit {
    std::string text;
    std::vector<std::pair<size_t, size_t>> lines;
};
// Takes one read of the listener's output: PARTIAL keeps what follows the last line feed;
// SPLIT gets the whole lines in order.
void split_whole_osc_lines(std::string& partial, const char* data, size_t size, OscLineSplit& split);
// The same, the lines returned as strings.
std::vector<std::string> take_whole_osc_lines(std::string& partial, const char* data, size_t size);
// One received line: longer than 2 characters it is echoed and run (in secure mode unless
// PLEXORUM_OSC_TRUSTED=1); shorter ones are counted.
void OSC_callback_3(std::string_view text);
// Reads what the listener wrote on FD and runs its whole lines; the end of its output
// runs the unfinished last line and closes the pipe.
void read_osc_listener_output(int fd);
// Stops the listener the program started (shutdown).
void tearDown_dumpOSC();
