#include "construct/reaping.h"

#include "core/output.h"
#include "core/parameters.h"
#include "io/knot_file_state.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot.h"
#include "model/snapshots.h"

// The open-component form of the reap command; the command itself comes with the
// cutting and reaping code.
void delete_open_components() {
    if (component_count <= 0) {
        print_output_text("nothing to reap\n");
        return;
    }
    take_undo_snapshot();
    Knot knot;
    scene_to_knot(knot);
    const size_t before = knot.filaments.size();
    knot.filaments.remove_if([](const Filament& f) { return !f.closed; });
    if (knot.filaments.size() == before) return;
    if (!knot_to_scene(knot)) return;
    spread_component_hues();
    prm::dirty = 1;
}
