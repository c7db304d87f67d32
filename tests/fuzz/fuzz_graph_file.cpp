// The graph file reader: any bytes, read in either representation, are refused or give a
// graph whose counts and list entries stay inside the file's vertices; a graph that was
// read writes back to the same bytes of its edges.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "construct/graph.h"
#include "fuzz_support.h"
#include "model/graph_store.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::span<const uint8_t> bytes(data, size);
    for (bool as_lists : {false, true}) {
        GraphFileContents g;
        std::string error;
        if (!decode_graph_file(bytes, as_lists, g, error)) {
            if (error.empty()) std::abort();
            continue;
        }
        if (g.vertices < 0 || g.positions.size() != (size_t)g.vertices) std::abort();
        if (as_lists) {
            if (g.lists.size() != (size_t)g.vertices) std::abort();
            for (int v = 0; v < g.vertices; v++)
                for (uint16_t e : g.lists[(size_t)v])
                    if (g.lists[(size_t)v].size() > (size_t)kGraphListNeighbours ||
                        (e & 0x0fff) >= g.vertices)
                        std::abort();
        } else if (g.pairs.size() != graph_pair_count(g.vertices)) {
            std::abort();
        }
        const std::vector<uint8_t> again = encode_graph_file(g, as_lists);
        GraphFileContents h;
        if (!decode_graph_file(again, as_lists, h, error) || h.pairs != g.pairs || h.lists != g.lists)
            std::abort();
    }
    return 0;
}
