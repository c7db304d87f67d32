/*
 * Runs through a string of letters and changes bead positions in place, each letter starting from
 * what the previous one left. The chosen components are treated as one run of beads, from the
 * first bead of the first to the last bead of the last. A single undo snapshot is taken before the
 * first letter and covers the whole string. The centre stored by "g" outlives the call, so a "G"
 * in a later command can add it back; before any "g" it is the origin.
 */
#include "construct/reflect.h"

#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "model/vector.h"
#include "physics/linking.h"

namespace {

// The centre taken by the last "g".
Point reflect_centre{0, 0, 0};

}  // namespace

void reflect_link(const char* letters, int component, const char* component_word, int count) {
    if (model::component_count <= 0) return;
    if (count < 1) {
        report_message("!needs more arguments");
        return;
    }
    int first_component = 0, last_component = model::component_count - 1;
    if (count == 2) {
        const int c = component_index_from_word(component_word ? component_word : "", component);
        // A component outside the link returns before the snapshot is taken.
        if (c < 0 || c >= model::component_count) return;
        first_component = last_component = c;
    }
    const int first = model::component_table[first_component].first_bead;
    const int last = model::component_table[last_component].last_bead;
    take_undo_snapshot();
    for (const char* l = letters ? letters : ""; *l; l++) {
        switch (*l) {
            case 'x':
                for (int b = first; b <= last; b++) model::bead_positions[b].x = -model::bead_positions[b].x;
                break;
            case 'y':
                for (int b = first; b <= last; b++) model::bead_positions[b].y = -model::bead_positions[b].y;
                break;
            case 'z':
                for (int b = first; b <= last; b++) model::bead_positions[b].z = -model::bead_positions[b].z;
                break;
            case 'r': {
                Point m;
                point_random_unit(m);
                if (prm::verbose > 3) print_printf("reflection plane (%f, %f, %f)\n", m.x, m.y, m.z);
                for (int b = first; b <= last; b++) {
                    Point& p = model::bead_positions[b];
                    // The formula p - 2(p.m)m needs m to have unit length. With m = (0, 0, 1) and
                    // p = (1, 2, 3), d is 6 and z becomes -3. One plane serves all beads, so the
                    // shape is kept.
                    const double d = 2 * point_dot(p, m);
                    p.x -= d * m.x;
                    p.y -= d * m.y;
                    p.z -= d * m.z;
                }
                break;
            }
            case 'g': {
                // The box starts from a real bead rather than from zero, which would pull the
                // origin into it. An x range of 2 to 8 gives the centre 5 and ends as -3 to 3.
                Point hi = model::bead_positions[first], lo = model::bead_positions[first];
                for (int b = first; b <= last; b++) {
                    point_max(hi, hi, model::bead_positions[b]);
                    point_min(lo, lo, model::bead_positions[b]);
                }
                point_midpoint(reflect_centre, hi, lo);
                for (int b = first; b <= last; b++)
                    point_subtract(model::bead_positions[b], model::bead_positions[b], reflect_centre);
                break;
            }
            case 'G':
                for (int b = first; b <= last; b++)
                    point_add(model::bead_positions[b], model::bead_positions[b], reflect_centre);
                break;
            case 'Q': {
                double sign[3];
                // Drawn once per letter and shared by all the beads. An odd number of minus signs
                // makes a mirror image, an even number at most a rotation.
                for (double& s : sign) s = random_next_uniform() < 0.5 ? -1.0 : 1.0;
                for (int b = first; b <= last; b++) {
                    model::bead_positions[b].x *= sign[0];
                    model::bead_positions[b].y *= sign[1];
                    model::bead_positions[b].z *= sign[2];
                }
                break;
            }
            case 'W':
                // A negative writhe is mirrored away; otherwise the letters stop here.
                if (lnknum_command_worker(0, 1) >= 0) {
                    prm::dirty = 1;
                    return;
                }
                for (int b = first; b <= last; b++) model::bead_positions[b].z = -model::bead_positions[b].z;
                break;
            default:
                // Letters before the unknown one stay applied, hence the dirty flag.
                report_message("Unknown option, choose from: x y z r g G W");
                prm::dirty = 1;
                return;
        }
    }
    prm::dirty = 1;
    if (count == 2) prm::locdirty = 1;
}
