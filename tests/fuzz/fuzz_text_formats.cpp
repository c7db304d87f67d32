// The text knot formats as a load reads them: a file from outside, written to the
// harness's private folder, loaded by the load command's worker in secure mode, once in
// place of a small link and once added to it; NEWSUD words (four of the letters first)
// are read here too. Files other readers take (the sectioned header, the Vxqm sequence
// hand-off) are left to their own harnesses. A file
// the reader refuses must leave the store, the tube radius and the VECT colour flag
// exactly as they were; after a read the store must be consistent.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "fuzz_support.h"
#include "io/knot_file.h"
#include "io/load.h"
#include "io/text_formats.h"
#include "model/bead_store.h"
#include "model/current_link.h"

namespace {

// What a refused file must not change.
struct Picture {
    int beads = 0, components = 0;
    std::vector<Point> positions;
    std::vector<Component> records;
    double cyl_rad = 0;
    int vect_colours = 0;

    static Picture take() {
        Picture s;
        s.beads = model::bead_count, s.components = model::component_count;
        s.positions.assign(model::bead_positions, model::bead_positions + model::bead_count);
        s.records.assign(model::component_table, model::component_table + model::component_count);
        s.cyl_rad = prm::cyl_rad;
        s.vect_colours = io::vect_colours_given;
        return s;
    }
    const char* difference_from_now() const {
        const Picture now = take();
        if (beads != now.beads || components != now.components) return "bead or component count";
        for (size_t k = 0; k < positions.size(); k++)
            if (std::memcmp(&positions[k], &now.positions[k], sizeof(Point)) != 0) return "bead positions";
        for (size_t c = 0; c < records.size(); c++)
            if (std::memcmp(&records[c], &now.records[c], sizeof(Component)) != 0) return "component records";
        if (std::memcmp(&cyl_rad, &now.cyl_rad, sizeof cyl_rad) != 0) return "tube radius";
        if (vect_colours != now.vect_colours) return "VECT colour flag";
        return nullptr;
    }
};

// True for the files a load hands to another reader than the text readers.
bool goes_elsewhere(const uint8_t* data, size_t size) {
    if (size >= static_cast<size_t>(kKnotFileMagicLength) &&
        std::memcmp(data, kKnotFileMagic, kKnotFileMagicLength) == 0)
        return true;
    return size >= 4 && std::memcmp(data, "Vxqm", 4) == 0;
}

void load_and_check(const std::string& path, bool add) {
    const Picture before = Picture::take();
    const int ok =
        add ? load_command_worker(path.c_str(), LoadMode::combine) : load_command_worker(path.c_str());
    if (!ok) {
        if (const char* what = before.difference_from_now()) {
            std::fprintf(stderr, "fuzz harness: a refused text file changed the %s\n", what);
            std::abort();
        }
    }
    fuzz::require_consistent_store(ok ? "a text file's load" : "a refused text file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 65536 || goes_elsewhere(data, size)) return 0;
    const std::string path = fuzz::write_private_file("knot.txt", data, size);
    fuzz::begin_input();
    {
        SecureModeScope secure(true);
        execute_command_string("unknot 12");
        load_and_check(path, false);
        execute_command_string("unknot 12");
        load_and_check(path, true);
    }
    fuzz::end_input();
    return 0;
}
