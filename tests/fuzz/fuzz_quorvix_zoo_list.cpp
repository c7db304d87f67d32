// The Quorvix zoo list files: a count line, then name p q lines. Every file either gives
// exactly its count of entries whose names hold only letters, digits, ".", "_" and "-",
// or no entry at all with its report.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "tangles/quorvix_zoo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    fuzz::begin_input();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<QuorvixZooEntry> entries;
    std::string error;
    const bool ok = parse_quorvix_zoo_list(text, entries, error);
    fuzz::require(ok != entries.empty(), "quorvix_zoo_list",
                  "entries after a refusal, or none after success");
    fuzz::require(ok || !error.empty(), "quorvix_zoo_list", "a refusal without its report");
    fuzz::require(entries.size() <= size_t(kMostZooListEntries), "quorvix_zoo_list",
                  "more entries than allowed");
    for (const QuorvixZooEntry& e : entries) {
        fuzz::require(!e.name.empty(), "quorvix_zoo_list", "an empty name");
        for (char c : e.name)
            fuzz::require(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-',
                          "quorvix_zoo_list", "a name that could reach further commands");
    }
    fuzz::end_input();
    return 0;
}
