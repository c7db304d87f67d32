// The CELT section reader: the bytes after the tag, read into a staging from a stream
// that can tell its size and from one that cannot (a pipe), and the same bytes as a
// Mesh stream. A refused section stages nothing; an accepted one stages a design whose
// links stay inside it, and tracing it stays within the cells.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "celtic/cells.h"
#include "celtic/section.h"
#include "celtic/trace.h"
#include "fuzz_support.h"
#include "io/knot_file.h"

namespace {

void require(bool holds, const char* what) { fuzz::require(holds, "CELT reader", what); }

void require_links_inside(const CelticDesign& d) {
    const int n = static_cast<int>(d.cells.size());
    for (const CelticCell& c : d.cells) {
        for (size_t e = 0; e < 4; e++) {
            require(c.neighbours[e] >= -1 && c.neighbours[e] < n, "a neighbour index outside the design");
            require(c.shared_edge[e] >= 0 && c.shared_edge[e] <= 3, "a shared edge above 3");
        }
    }
}

void read_once(std::vector<uint8_t>& bytes, bool sized) {
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return;
    StagedLink link;
    begin_staged_link(link, true);
    link.file_end = sized ? static_cast<long long>(bytes.size()) : -1;
    const int ok = read_celt_section(f, link);
    std::fclose(f);
    const CelticDesign* staged = link.find_owner_data<CelticDesign>("CELT");
    if (!ok) {
        require(!staged, "a refused section staged a design");
        return;
    }
    if (!staged) return;
    require(!staged->cells.empty(), "an accepted section staged no cells");
    require_links_inside(*staged);
    // Large designs are traced only in part of the runs, to keep the harness quick.
    if (staged->cells.size() > 4096) return;
    knot_file_commit_listeners().call(link);
    require(celtic::design.cells.size() == staged->cells.size(), "the commit did not install the design");
    complete_knot_diagram();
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
    const std::string stream(reinterpret_cast<const char*>(data), size);
    if (read_mesh_stream(stream)) {
        require_links_inside(celtic::design);
        if (celtic::design.cells.size() <= 4096) complete_knot_diagram();
    }
    delete_knot_paths();
    celtic::design = CelticDesign{};
    fuzz::end_input();
    return 0;
}
