// Labels from a file (`txt X Y file NAME`): each line of the file, read in pieces of at
// most 107 characters, becomes one window label a line below the one before. The input
// is the file's content. Every label must hold one piece without its line break.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/runtime.h"
#include "fuzz_support.h"
#include "ui/txt_objects.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string path = fuzz::write_private_file("labels.txt", data, size);
    fuzz::begin_input();
    core::graphics_on = 1;  // txt works only with graphics; without a display nothing is drawn
    execute_command_string("txt init");
    const std::string line = "txt 10 -30 file \"" + path + "\"";
    execute_command_string(line.c_str());
    size_t pieces = 0;
    for (const TxtObject& o : ui::txt_objects) {
        const size_t n = std::strlen(o.text());
        if (n > 107 || std::strchr(o.text(), '\n') || o.has_command) std::abort();
        pieces++;
    }
    // every label takes at least one byte of the file
    if (pieces > size) std::abort();
    execute_command_string("txt init");
    core::graphics_on = 0;
    fuzz::end_input();
    return 0;
}
