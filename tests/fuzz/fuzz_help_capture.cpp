// The help window's capture of a script file's comment text, by the .pxs and the .lua
// rules: every kept line is at most one read of the line buffer long and holds no
// control character, and a .lua file without a start marker keeps nothing.
#include <string.h>
#include <cstdint>
#include <cstdio>

#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "ui/help_capture.h"

namespace {

void require(bool holds, const char* what) { fuzz::require(holds, "help capture", what); }

void capture_once(std::vector<uint8_t>& bytes, bool lua) {
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return;
    const std::vector<std::string> lines = capture_help_lines(f, lua);
    std::fclose(f);
    for (const std::string& line : lines) {
        require(line.size() <= (size_t)kHelpLineLength, "a kept line is longer than the line buffer");
        for (char c : line)
            require(!((unsigned char)c < 32 || c == 127), "a kept line holds a control character");
    }
    // capture starts only after "BEGIN HELP", "%`+" or a line after "*/"
    const auto holds = [&](const char* text) {
        // an empty input has no data to search (memmem must not be handed a null)
        return !bytes.empty() && memmem(bytes.data(), bytes.size(), text, std::strlen(text)) != nullptr;
    };
    if (lua && !holds("BEGIN HELP") && !holds("%`+") && !holds("*/"))
        require(lines.empty(), "a .lua file without a start marker kept lines");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    fuzz::begin_input();
    capture_once(bytes, false);
    capture_once(bytes, true);
    fuzz::end_input();
    return 0;
}
