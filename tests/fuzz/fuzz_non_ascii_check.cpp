// `ca FILE` on any file content: every byte of value 128 or more is listed with its
// position and the closing line counts them among the bytes read. The harness counts
// the bytes itself and compares.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string path = fuzz::write_private_file("scanned.txt", data, size);
    int high = 0;
    for (size_t i = 0; i < size; i++) high += data[i] >= 128;
    const std::string expected = std::to_string(high) + " of " + std::to_string(size) + " found\n";
    fuzz::begin_input();
    std::string shown;
    static std::string* sink = nullptr;
    sink = &shown;
    set_output_capture_sink([](const char* text) { *sink += text; });
    core::output_capture_active = 1;
    execute_formatted_command("ca %s", path.c_str());
    core::output_capture_active = 0;
    set_output_capture_sink(nullptr);
    fuzz::end_input();
    if (shown.find(expected) == std::string::npos) {
        std::fprintf(stderr, "fuzz harness: expected `%s', the command printed `%s'\n", expected.c_str(),
                     shown.c_str());
        std::abort();
    }
    return 0;
}
