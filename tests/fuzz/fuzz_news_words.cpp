// NEWS words from outside: any text has a canonical form of its letters that is its own
// canonical form and that of the reversed walk, and building a polygon from it either
// succeeds or leaves the link as it was.
#include <algorithm>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "lattice/news.h"
#include "model/bead_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

namespace {

std::string reversed_walk(const std::string& w) {
    std::string r(w.rbegin(), w.rend());
    for (char& c : r)
        c = c == 'N' ? 'S' : c == 'S' ? 'N' : c == 'E' ? 'W' : c == 'W' ? 'E' : c == 'U' ? 'D' : 'U';
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, 4096);
    for (bool achiral : {false, true}) {
        std::string w = text;
        fuzz::require(lattice::newsstand(w, achiral), "news_words", "the rotation walk did not come back");
        const size_t letters = std::count_if(text.begin(), text.end(), [](char c) {
            return c == 'N' || c == 'E' || c == 'W' || c == 'S' || c == 'U' || c == 'D';
        });
        fuzz::require(w.size() == letters, "news_words", "the canonical word lost or gained letters");
        std::string again = w;
        lattice::newsstand(again, achiral);
        fuzz::require(again == w, "news_words", "the canonical word is not its own canonical form");
        std::string back = reversed_walk(w);
        lattice::newsstand(back, achiral);
        fuzz::require(back == w, "news_words", "the reversed walk has another canonical form");
    }
    fuzz::begin_input();
    const int beads = model::bead_count;
    if (!lattice::bfacf_load_news(text))
        fuzz::require(model::bead_count == beads, "news_words", "a refused word changed the link");
    fuzz::end_input();
    return 0;
}
