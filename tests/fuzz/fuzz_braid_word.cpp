// The braid-word parser: any text either parses to an expansion no longer than the cap
// (or one marked as past it) or is refused, and building it either lays out a braid
// within the bead store or leaves the link as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "construct/braid_word.h"
#include "construct/braids.h"
#include "fuzz_support.h"
#include "model/bead_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

static void require(bool holds, const char* what, const std::string& word) {
    if (holds) return;
    std::fprintf(stderr, "fuzz harness: braid word `%s': %s\n", word.c_str(), what);
    std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string word = fuzz::input_text(data, size, 4096);
    std::vector<char> text(word.begin(), word.end());
    text.push_back('\0');
    construct::replace_braid_brackets(text.data());
    const std::string prepared = construct::preprocess_braid_word(text.data());
    ParserArena arena;
    construct::BraidParse parse;
    parse.arena = &arena;
    parse.input = prepared.c_str();
    parse.cap = 500;
    if (construct::parse_braid_word(parse) == 0) {
        const construct::BraidPiece& p = *parse.result;
        require(p.truncated || p.length <= parse.cap, "expansion past the cap", word);
        require(p.need >= 0 && p.need <= 27, "strand need out of range", word);
    }
    require(arena.bytes_held() < 64u * 1024 * 1024, "arena past 64 MB", word);
    arena.free_all();

    const int beads_before = model::bead_count, components_before = model::component_count;
    std::vector<char> again(word.begin(), word.end());
    again.push_back('\0');
    if (!build_braid_from_word('c', -1, false, nullptr, 0, "", again.data()))
        require(model::bead_count == beads_before && model::component_count == components_before,
                "refusal changed the link", word);
    require(model::bead_count <= model::bead_capacity, "beads past the capacity", word);
    return 0;
}
