// The energy format a user gives to `energy format`: a text that passes the check must
// print a value as one real conversion, whatever else it holds; `energy` then prints
// the energy of an empty link with it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "fuzz_support.h"
#include "physics/energy.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, 258);
    if (!energy_format_is_valid(text.c_str())) return 0;
    char printed[1024];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(printed, sizeof printed, text.c_str(), -1.25e300);
#pragma GCC diagnostic pop
    replace_heap_string(&physics::energy_format, text.c_str());
    execute_command_string("energy");
    replace_heap_string(&physics::energy_format, "E = %f");
    return 0;
}
