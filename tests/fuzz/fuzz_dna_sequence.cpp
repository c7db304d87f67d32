// The DNA sequence reader of `load chrom FILE.fa SAMPLE MAX`: the letters a, c, g, t of a
// file from outside walked into a link. The input is the file's content, written to
// the harness's private folder; the sample step is 1 and the walk at most 20000
// letters long (the store's start-up room), so that every letter counts.
#include <cstdint>
#include <string>

#include "core/interpreter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const std::string path = fuzz::write_private_file("sequence.fa", data, size);
    fuzz::begin_input();
    execute_command_line_securely(("load chrom \"" + path + "\" 1 20000").c_str());
    fuzz::end_input();
    fuzz::require_consistent_store("a DNA sequence file");
    return 0;
}
