/*
 * Carries the traced design over into the bead store. A trace is run first and its results are
 * checked, then the old components are deleted and the paths written as closed components with
 * twice as many beads as path points. The added beads lie between the points and carry the height
 * of the crossings, so the flat drawing becomes a knot in space.
 */
#include "celtic/copy.h"

#include <cmath>

#include "celtic/cells.h"
#include "celtic/trace.h"
#include "construct/construction_room.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/store_edit.h"

using namespace celtic;

namespace {

// Height of a crossing strand over or under the design plane.
constexpr double kCrossingHeight = 0.3;

// The two normals are averaged and brought back to length 1, so the lift stays 0.3 on a curved
// design too: sign 1 gives +0.3 and sign -1 gives -0.3. Opposite normals cancel, and the plain
// midpoint remains.
Point lifted_midpoint(const CelticPathPoint& p, const CelticPathPoint& n) {
    Point u{(p.normal.x + n.normal.x) / 2, (p.normal.y + n.normal.y) / 2, (p.normal.z + n.normal.z) / 2};
    const double length = std::hypot(u.x, u.y, u.z);
    if (length > 0) u = {u.x / length, u.y / length, u.z / length};
    const double h = kCrossingHeight * p.sign;
    return {(p.position.x + n.position.x) / 2 + u.x * h, (p.position.y + n.position.y) / 2 + u.y * h,
            (p.position.z + n.position.z) / 2 + u.z * h};
}

}  // namespace

void copy_celtic_knot_to_Plexorum_arena() {
    int points = 0, path_count = 0;
    if (!complete_knot_diagram(&points, &path_count)) return;
    if (no_nugatories == 1 && nugatory_count > 0) return;
    if (smallest_path < celtic_smallest) return;
    // The room first: a refusal leaves the link as it was.
    if (!reserve_construction_space(2 * points, path_count, true)) return;
    if (model::component_count > 0) delete_all_components();
    int beads = 0, crossings = 0;
    for (const KnotPath& path : paths) {
        const size_t n = path.points.size();
        // The beads are written straight behind those in use, then taken in by
        // add_component_from_new_beads, so the start is worked out anew for each path.
        Point* out = model::bead_positions + model::bead_count;
        for (size_t k = 0; k < n; k++) {
            const CelticPathPoint& p = path.points[k];
            out[2 * k] = p.position;
            out[2 * k + 1] = lifted_midpoint(p, path.points[(k + 1) % n]);
            // A crossing has an upper and a lower strand; counting the upper ones counts it once.
            if (p.sign == 1) crossings++;
        }
        add_component_from_new_beads(static_cast<int>(2 * n), 1);
        beads += static_cast<int>(2 * n);
    }
    if (prm::verbose != 0)
        print_printf("Celtic knot copied to Plexorum arena, %d beads, %d component%s, %d crossings.\n", beads,
                     path_count, path_count > 1 ? "s" : "", crossings);
    if (crossings != crossing_count) report_message("!WARNING: crossing miscount!!");
    if (celtic_copy_actions & 4) {
        execute_command_string("Drawing = false");
        execute_command_string("ago 15");
        execute_command_string("Drawing = true");
    }
    if (celtic_copy_actions & 1) {
        prm::sradius = 0.3;
        execute_command_string("panel update main");
    }
    if (celtic_copy_actions & 2) execute_command_string("scale 2");
}
