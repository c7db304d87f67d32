// `news FILE' with a file from outside: an optional header "NAME X Y Z" and a word drawn
// by the turtle; any content loads a link or is refused without a crash.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "lattice/news.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, 8192);
    if (fuzz::is_skipped_input(text)) return 0;
    const std::string path =
        fuzz::write_private_file("input.news", reinterpret_cast<const uint8_t*>(text.data()), text.size());
    fuzz::begin_input();
    lattice::load_NEWSUD_knot(path.c_str());
    fuzz::require_consistent_store("news FILE");
    fuzz::end_input();
    return 0;
}
