/*
 * Prepares the two halves of a connected sum, joins them, and can put a link back after a failed
 * attempt. prepare_summand works on the whole current link: it picks an edge of one closed
 * component, pushes it clear of the rest and turns the link into a frame fixed by that edge. Its
 * failure path needs a snapshot ".L" taken beforehand. join_summands expects both prepared
 * components in one link, since it relies on their first and last beads being the ends of the
 * opened edges. LinkBackup is independent of the snapshots, and its take must come before restore.
 */
#include "construct/connected_sum.h"

#include <algorithm>
#include <cmath>

#include "construct/centring.h"
#include "construct/component_order.h"
#include "construct/join.h"
#include "construct/rigid_motions.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/snapshots.h"
#include "model/store_listeners.h"
#include "render/component_colours.h"

using namespace construct;

namespace construct {
double summand_minmaxh = 1e19;
}  // namespace construct

void set_summand_minmaxh(double value) { summand_minmaxh = value; }

namespace {

// How far the starting value of the search lies on the losing side of the first bead's x. If no
// midpoint beats that value, the component's first edge is used.
constexpr double kSearchMargin = 102.2;
constexpr double kLargestOverhang = 1.02;

// Edge i runs from bead i to bead_next[i], not i + 1, so the edge that closes the ring is covered
// too.
Point edge_midpoint(int i) {
    Point m;
    point_midpoint(m, model::bead_positions[i], model::bead_positions[model::bead_next[i]]);
    return m;
}

}  // namespace

bool prepare_summand(int k, bool left) {
    Component& comp = model::component_table[k];
    if (!comp.closed) {
        report_message("!can only do direct sum on closed components");
        return false;
    }
    centre_link("mass");
    const int first = comp.first_bead, last = comp.last_bead, n = last - first + 1;
    // the outermost edge along x, the first of equal ones
    double best_x = model::bead_positions[first].x + (left ? -kSearchMargin : kSearchMargin);
    int edge = first;
    Point centroid{};
    for (int i = first; i <= last; i++) {
        const double x = edge_midpoint(i).x;
        if (left ? x > best_x : x < best_x) {
            best_x = x;
            edge = i;
        }
        point_add(centroid, centroid, model::bead_positions[i]);
    }
    point_scale(centroid, centroid, 1.0 / n);
    // Following bead_next tries the edges in ring order from the outermost one; the bound on
    // attempts ends the walk when none of them fits.
    for (int attempt = 0; attempt < n + 2; attempt++, edge = model::bead_next[edge]) {
        const int a = edge, b = model::bead_next[edge];
        Point u{};
        Point out;
        point_subtract(out, edge_midpoint(edge), centroid);
        // An edge whose midpoint coincides with the centroid gives no outward direction to
        // normalise.
        if (point_length(out) == 0) continue;
        point_unit(u, out);
        const double h =
            std::max(point_dot(model::bead_positions[a], u), point_dot(model::bead_positions[b], u));
        // Starting from 0 keeps the overhang from going negative. If the edge reaches h = 5 along
        // u and the furthest bead of the link 5.6, d is 0.6 and the edge is accepted.
        double d = 0;
        for (int p = 0; p < model::bead_count; p++)
            d = std::max(d, point_dot(model::bead_positions[p], u) - h);
        // Recorded before the limit is tested, so rejected edges count as well. The value is only
        // ever lowered here, so it carries over between calls unless the caller resets it.
        if (d < summand_minmaxh) summand_minmaxh = d;
        if (d > kLargestOverhang) continue;
        Point push, pa, pb;
        // Both ends move by the same vector, which keeps the edge's length and direction. With
        // close at 0.25 and d at 0.6 the push is 1.6, leaving the further end 4 close beyond the
        // furthest bead.
        point_scale(push, u, 4 * prm::close + d);
        point_add(pa, model::bead_positions[a], push);
        point_add(pb, model::bead_positions[b], push);
        model::bead_positions[a] = pa;
        model::bead_positions[b] = pb;
        const Point& anchor = left ? pa : pb;
        Point e, w, v, w2, t;
        point_subtract(t, left ? pa : pb, left ? pb : pa);
        point_unit(e, t);
        w = u;
        if (!left) point_negate(w, u);
        // v is perpendicular to the edge and the outward direction, and w2 is the part of w at
        // right angles to the edge, scaled to length 1. The axes w2, e, v are right-handed, so the
        // change of coordinates is a pure rotation; a mirrored frame would turn a knot into its
        // mirror image.
        point_cross(t, w, e);
        point_unit(v, t);
        point_cross(w2, e, v);
        const Point origin = anchor;
        for (int p = 0; p < model::bead_count; p++) {
            Point q;
            point_subtract(q, model::bead_positions[p], origin);
            model::bead_positions[p] = Point{point_dot(q, w2), point_dot(q, e), point_dot(q, v)};
        }
        // the chosen edge becomes the closing edge, which opens
        shift_component_beads(first - b, k);
        model::component_table[k].closed = 0;
        prm::locdirty = 1;
        prm::dirty = 1;
        return true;
    }
    // The link has already been centred by now, so a plain return would leave it moved.
    restore_snapshot(".L", false, false, false);
    return false;
}

bool join_summands(int p, int q) {
    if (p < 0 || p >= model::component_count || q < 0 || q >= model::component_count) return false;
    if (!join_components_at_beads(model::component_table[p].first_bead, model::component_table[q].last_bead))
        return false;
    // The join bridges one of the two gaps; marking the component closed bridges the other, from
    // its last bead back to its first.
    model::component_table[p].closed = 1;
    centre_link_on_bounding_box();
    if (prm::auto_colour)
        spread_component_hues();
    else
        auto_colour_components(0);
    prm::ncomps = model::component_count;
    return true;
}

void LinkBackup::take() {
    beads = model::bead_count;
    components = model::component_count;
    positions.assign(model::bead_positions, model::bead_positions + beads);
    velocities.assign(model::bead_velocities, model::bead_velocities + beads);
    forces.assign(model::bead_forces, model::bead_forces + beads);
    scratch.assign(model::bead_scratch_vectors, model::bead_scratch_vectors + beads);
    rmass.assign(model::bead_rmass, model::bead_rmass + beads);
    prev.assign(model::bead_prev, model::bead_prev + beads);
    next.assign(model::bead_next, model::bead_next + beads);
    marks.assign(model::bead_marks, model::bead_marks + beads);
    // Cleared first so that a backup used a second time holds no old flags when the store has no
    // flag array.
    flags.clear();
    if (model::bead_flags) flags.assign(model::bead_flags, model::bead_flags + beads);
    records.assign(model::component_table, model::component_table + components);
    // Kept apart from the text so that restore can bring back a null name rather than an empty
    // one.
    named = model::knot_name != nullptr;
    name = named ? model::knot_name : "";
    meta = model::scene_meta;
    fraction_numerator = model::knot_fraction_numerator;
    fraction_denominator = model::knot_fraction_denominator;
}

bool LinkBackup::restore() const {
    // Room is secured before anything is copied, because the saved link may be larger than the
    // present store.
    if (!ensure_store_room(beads, components)) return false;
    // Read before bead_count is overwritten: the renumbering sent to the listeners needs one entry
    // for each bead of the link being replaced, each -1 for a bead that is gone.
    const int old_count = model::bead_count;
    std::copy(positions.begin(), positions.end(), model::bead_positions);
    std::copy(velocities.begin(), velocities.end(), model::bead_velocities);
    std::copy(forces.begin(), forces.end(), model::bead_forces);
    std::copy(scratch.begin(), scratch.end(), model::bead_scratch_vectors);
    std::copy(rmass.begin(), rmass.end(), model::bead_rmass);
    std::copy(prev.begin(), prev.end(), model::bead_prev);
    std::copy(next.begin(), next.end(), model::bead_next);
    std::copy(marks.begin(), marks.end(), model::bead_marks);
    if (model::bead_flags && !flags.empty()) std::copy(flags.begin(), flags.end(), model::bead_flags);
    std::copy(records.begin(), records.end(), model::component_table);
    model::bead_count = beads;
    model::component_count = components;
    replace_heap_string(&model::knot_name, named ? name.c_str() : nullptr);
    set_scene_meta(meta);
    set_knot_fraction(fraction_numerator, fraction_denominator);
    write_store_mirrors();
    // the beads between are not the ones the holders knew
    notify_bead_renumbering(BeadRenumbering(static_cast<size_t>(old_count), -1));
    prm::locdirty = 1;
    prm::dirty = 1;
    return true;
}
