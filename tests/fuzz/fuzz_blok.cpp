// The BLOK section reader: the bytes after the tag, read into a staging from a stream
// that can tell its size and from one that cannot (a pipe). A refused section must
// stage nothing; an accepted one stages one block whose name fits in the section, and
// its commit replaces the blocks with exactly the staged ones.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_support.h"
#include "io/knot_file.h"
#include "scenery/blocks.h"

namespace {

void require(bool holds, const char* what) { fuzz::require(holds, "BLOK reader", what); }

void read_once(std::vector<uint8_t>& bytes, bool sized) {
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return;
    StagedLink link;
    begin_staged_link(link, true);
    link.file_end = sized ? static_cast<long long>(bytes.size()) : -1;
    const int ok = read_block_section(f, link);
    std::fclose(f);
    const std::vector<Block>* staged = link.find_owner_data<std::vector<Block>>("BLOK");
    if (!ok) {
        require(!staged || staged->empty(), "a refused section staged a block");
        return;
    }
    require(staged && staged->size() == 1, "an accepted section did not stage one block");
    require((*staged)[0].name.size() + 40 <= bytes.size(), "the name is longer than the section");
    knot_file_commit_listeners().call(link);
    require(named_blocks().size() == 1, "the commit did not put the staged block in place");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    fuzz::begin_input();
    read_once(bytes, true);
    read_once(bytes, false);
    clear_blocks();
    fuzz::end_input();
    return 0;
}
