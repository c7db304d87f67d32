// The WORM, TRIA and ATGC section readers: the first byte picks the reader, the rest are
// the bytes after the tag, read into a staging from a stream that can tell its size and
// from one that cannot (a pipe). A refused section is not committed; an accepted one stages one worm, at most
// the section's triads or one text, and its commit puts exactly the staged worms, triads and texts in place.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dna/base_pairs.h"
#include "dna/worm_sections.h"
#include "dna/worms.h"
#include "fuzz_support.h"
#include "io/knot_file.h"

namespace {

void require(bool holds, const char* what) { fuzz::require(holds, "worm section readers", what); }

int worm_count() {
    int n = 0;
    for (const dna::Worm* w = dna::worm_head; w; w = w->next) n++;
    return n;
}

void read_once(int which, std::vector<uint8_t>& bytes, bool sized) {
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return;
    StagedLink link;
    begin_staged_link(link, true);
    link.file_end = sized ? static_cast<long long>(bytes.size()) : -1;
    int ok = 0;
    switch (which) {
        case 0: ok = handle_WORM_section(f, link); break;
        case 1: ok = handle_TRIA_section_PX(f, link); break;
        default: ok = handle_ATGC_section_PX(f, link); break;
    }
    std::fclose(f);
    if (!ok) return;
    knot_file_commit_listeners().call(link);
    if (which == 0) require(worm_count() == 1, "an accepted WORM section did not give one worm");
    if (which == 1)
        require(dna::triad_kounter * 24 <= static_cast<int>(bytes.size()), "more triads than bytes");
    if (which == 2) require(dna::atgc_kounter == 1, "an accepted ATGC section did not give one text");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int which = data[0] % 3;
    std::vector<uint8_t> bytes(data + 1, data + size);
    fuzz::begin_input();
    read_once(which, bytes, true);
    read_once(which, bytes, false);
    free_all_worms();
    forget_base_pairs();
    fuzz::end_input();
    return 0;
}
