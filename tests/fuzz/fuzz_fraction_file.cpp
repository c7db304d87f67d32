// Old fraction files (records of two native 32-bit integers): every file either fills
// the table with exactly the pairs asked for or leaves it empty after its report.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "tangles/fraction_tables.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 65536) return 0;
    fuzz::begin_input();
    // the first four bytes are the count asked for, the rest the file
    int32_t count = 0;
    std::memcpy(&count, data, 4);
    const std::string path = fuzz::write_private_file("fractions", data + 4, size - 4);
    FractionTable table;
    tsolver_read_fractions(path.c_str(), count, &table);
    const size_t n = size_t(table.count);
    fuzz::require(table.count == 0 || table.count == count, "fraction_file", "a count not asked for");
    fuzz::require(table.numerators.size() == n && table.denominators.size() == n, "fraction_file",
                  "arrays of another size than the count");
    if (n > 0)
        fuzz::require(std::memcmp(table.numerators.data(), data + 4, 4) == 0, "fraction_file",
                      "the first numerator is not the file's");
    fuzz::end_input();
    return 0;
}
