// The settings file of the entangling exercise (lines "password TEXT" and "key NUMBER"):
// the input is the file. A key stays within eight digits and a password is never empty.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "physics/entangling_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzz::begin_input();
    const EntanglingSettings settings = parse_entangling_settings(text);
    fuzz::require(settings.key >= 0 && settings.key <= 99999999, "entangling settings",
                  "a key of more than 8 digits");
    fuzz::require(!settings.password.empty(), "entangling settings", "an empty password");
    fuzz::end_input();
    return 0;
}
