// Open Sound Control input: the listener program receives the packets on a loopback port
// and prints one line per message; the lines run as command lines on the main thread.
#pragma once
#include <string>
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

// Takes one read of the listener's output: PARTIAL keeps what follows the last line feed;
// the whole lines, trimmed of white space at both ends, are returned in order.
std::vector<std::string> take_whole_osc_lines(std::string& partial, const char* data, size_t size);
// One received line: longer than 2 characters it is echoed and run (in secure mode unless
// PLEXORUM_OSC_TRUSTED=1); shorter ones are counted.
void OSC_callback_3(const std::string& text);
// Stops the listener the program started (shutdown).
void tearDown_dumpOSC();
