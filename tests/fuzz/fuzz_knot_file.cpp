// The sectioned knot-file reader, as a load drives it: the header, the staged read of
// the sections, the commit and the file's stored command lines in secure mode. Each
// file meets a small link in place, is read once replacing it and once added to it (a
// link with a cluster): a file the reader refuses must leave the store exactly as it
// was (no part of the staged link may leak into it); after a commit the store must be
// consistent.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/interpreter.h"
#include "fuzz_support.h"
#include "io/knot_file.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/scene_meta.h"

namespace {

// The store as far as a refused file must not change it.
struct StorePicture {
    int beads = 0, components = 0, bead_slots = 0, component_slots = 0;
    std::vector<Point> positions;
    std::vector<Component> records;
    std::string name;
    std::vector<std::string> meta;
    int clusters = 0;
    std::vector<int8_t> cluster_bytes;

    static StorePicture take() {
        StorePicture s;
        s.beads = model::bead_count, s.components = model::component_count;
        s.bead_slots = model::bead_capacity, s.component_slots = model::component_capacity;
        s.positions.assign(model::bead_positions, model::bead_positions + model::bead_count);
        s.records.assign(model::component_table, model::component_table + model::component_count);
        s.name = model::knot_name ? model::knot_name : "";
        for (const MetaEntry& e : model::scene_meta) s.meta.push_back(e.key + '\0' + e.value);
        s.clusters = model::cluster_count;
        if (model::bead_flags)
            s.cluster_bytes.assign(model::bead_flags, model::bead_flags + model::bead_count);
        return s;
    }
    // A commit that could not grow the store far enough may leave it grown.
    const char* difference_from_now(bool capacities = true) const {
        const StorePicture now = take();
        if (beads != now.beads || components != now.components) return "bead or component count";
        if (capacities && (bead_slots != now.bead_slots || component_slots != now.component_slots))
            return "capacities";
        for (size_t k = 0; k < positions.size(); k++)
            if (std::memcmp(&positions[k], &now.positions[k], sizeof(Point)) != 0) return "bead positions";
        for (size_t c = 0; c < records.size(); c++)
            if (std::memcmp(&records[c], &now.records[c], sizeof(Component)) != 0) return "component records";
        if (name != now.name) return "link name";
        if (meta != now.meta) return "key/value list";
        if (clusters != now.clusters || cluster_bytes != now.cluster_bytes) return "clusters";
        return nullptr;
    }
};

// Reads the sections (after the header) onto the link in place, replacing it or added
// to it, and commits what was read whole; aborts when a refused file changed the store.
void read_onto_link(FILE* f, bool combine) {
    char head[kKnotFileMagicLength] = {};
    if (std::fread(head, 1, sizeof head, f) != sizeof head) return;
    const StorePicture before = StorePicture::take();
    bool committed = false, read_whole = false;
    {
        StagedLink link;
        begin_staged_link(link, combine);
        const int ok = read_knot_file_sections(f, link);
        read_whole = ok && !staged_link_has_empty_component(link);
        if (read_whole && commit_staged_link(link)) {
            committed = true;
            // Stored lines that end the program on purpose are not run (see is_skipped_input).
            bool harmless = true;
            for (const std::string& line : link.command_lines)
                harmless = harmless && !fuzz::is_skipped_input(line);
            if (harmless) run_staged_command_lines(link);
        }
    }
    if (!committed) {
        if (const char* what = before.difference_from_now(!read_whole)) {
            std::fprintf(stderr, "fuzz harness: a refused knot file changed the %s\n", what);
            std::abort();
        }
    }
    fuzz::require_consistent_store(committed ? "a knot file's commit" : "a refused knot file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < static_cast<size_t>(kKnotFileMagicLength)) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!f) return 0;
    // As the load command: a file without the header goes to the plain-coordinate reader.
    char head[kKnotFileMagicLength] = {};
    if (std::fread(head, 1, sizeof head, f) != sizeof head ||
        std::memcmp(head, kKnotFileMagic, kKnotFileMagicLength) != 0) {
        std::fclose(f);
        return 0;
    }
    std::rewind(f);
    fuzz::begin_input();
    // A link in place, which a refused file must leave as it is and a read one replaces;
    // then a link with a cluster that the file is added to.
    execute_command_string("unknot 12");
    meta_set(model::scene_meta, "before", "the file");
    read_onto_link(f, false);
    execute_command_string("unknot 12");
    execute_command_string("glue 0 6");
    std::rewind(f);
    read_onto_link(f, true);
    std::fclose(f);
    fuzz::end_input();
    return 0;
}
