/*
 * Picks the lines of a script file to show as help and computes a window size for them. The file
 * is read once, and a capture flag carried from line to line decides what is kept: it starts on
 * for a .pxs file and off for a .lua file.
 */
#include "ui/help_capture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

bool begins(const char* line, const char* prefix) {
    return std::strncmp(line, prefix, std::strlen(prefix)) == 0;
}

std::string trimmed(const char* line) {
    const char* blanks = " \n\r\t\v\f";
    std::string s = line;
    const size_t first = s.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::vector<std::string> capture_help_lines(FILE* file, bool lua) {
    std::vector<std::string> lines;
    char buffer[kHelpLineLength + 1];
    bool capture = !lua, after_block = false;
    while (std::fgets(buffer, sizeof buffer, file)) {
        bool shown = true;
        if (begins(buffer, "/*")) {
            capture = false;
        } else if (begins(buffer, "%`+")) {
            capture = true;
            shown = false;
        } else if (begins(buffer, "%`-")) {
            capture = false;
        } else if (after_block) {
            capture = true;
        }
        after_block = begins(buffer, "*/");
        if (lua) {
            const std::string t = trimmed(buffer);
            if (t == "BEGIN HELP") {
                capture = true;
                shown = false;
            } else if (t == "END HELP") {
                capture = false;
            }
        }
        if (!capture || !shown) continue;
        size_t end = 0;
        while (buffer[end] && !((unsigned char)buffer[end] < 32 || buffer[end] == 127)) end++;
        lines.emplace_back(buffer, end);
    }
    return lines;
}

HelpWindowSize help_window_size(int n, int w, int t, int screen_width, int screen_height) {
    HelpWindowSize s;
    // The minimum of 487 wins even over a narrow screen; for the height the screen wins. 20 lines
    // give (int)(17 * 17.31) = 294.
    s.width = std::max(std::min(std::max(w + 10, t + 20), screen_width - 10), 487);
    s.height = std::min(std::max(122, (int)((n - 3) * 17.31)), screen_height - 110);
    return s;
}
