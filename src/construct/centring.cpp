#include "construct/centring.h"

#include <algorithm>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/geometry.h"

void centre_link_on_bounding_box() {
    if (bead_count <= 0) return;
    Point hi, lo, c;
    compute_link_bounding_box(hi, lo);
    take_undo_snapshot();
    point_midpoint(c, hi, lo);
    for (int b = 0; b < bead_count; b++) point_subtract(bead_positions[b], bead_positions[b], c);
    prm::locdirty = 1;
    prm::dirty = 1;
}

void fit_link_to_size(bool given, double size) {
    if (!given) size = 1.5;
    if (component_count <= 0) return;
    if (size == 0) {
        report_message("value should be non-zero");
        return;
    }
    centre_link_on_bounding_box();
    Point hi, lo;
    compute_link_bounding_box(hi, lo);
    const double h = std::max({(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2});
    if (h <= 0) return;
    const double f = size / h;
    take_undo_snapshot();
    for (int b = 0; b < bead_count; b++) point_scale(bead_positions[b], bead_positions[b], f);
    prm::locdirty = 1;
    prm::dirty = 1;
}

void translate_components(const char* mode, int int4, const char* word4, int int5, const char* word5,
                          int nargs, const double* reals) {
    if (component_count <= 0) return;
    take_undo_snapshot();
    if (nargs == 4 && word4 && is_abbreviation_of(word4, "last")) int4 = component_count - 1;
    if (nargs == 5 && word5 && is_abbreviation_of(word5, "last")) int5 = component_count - 1;
    int first = 0, last = bead_count - 1;
    Point d{reals[0], reals[1], reals[2]};
    if (mode && is_abbreviation_of(mode, "to")) {
        int c = 0;
        if (nargs == 5) {
            c = std::clamp(int5, 0, component_count - 1);
            first = component_table[c].first_bead;
            last = component_table[c].last_bead;
        }
        const Point target{reals[1], reals[2], reals[3]};
        point_subtract(d, target, bead_positions[component_table[c].first_bead]);
    } else if (nargs == 4) {
        if (int4 < 0 || int4 >= component_count) return;
        first = component_table[int4].first_bead;
        last = component_table[int4].last_bead;
    }
    for (int b = first; b <= last; b++) point_add(bead_positions[b], bead_positions[b], d);
    prm::locdirty = 1;
    prm::dirty = 1;
}
