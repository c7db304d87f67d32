// The answer files of the knot-distance constructor (`tsolver rpdata`): pairs of native
// 32-bit integers. Every file attaches at most the pairs it holds whole and at most the
// count asked for, each child one level below the node being expanded.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "tangles/reaction_paths.h"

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
    const std::string path = fuzz::write_private_file("children", data + 4, size - 4);
    ReactionNode* root = begin_reaction_tree(7, 3);
    read_reaction_children(count, path.c_str());
    const size_t n = root->children.size();
    fuzz::require(n <= (size - 4) / 8, "reaction_children", "more children than whole pairs in the file");
    fuzz::require(count > 0 || n == 0, "reaction_children", "children without a count");
    fuzz::require(count <= 0 || n <= size_t(count), "reaction_children", "more children than asked for");
    for (const auto& child : root->children)
        fuzz::require(child->parent == root && child->depth == 1, "reaction_children",
                      "a child in the wrong place");
    reset_reaction_paths();
    fuzz::end_input();
    return 0;
}
