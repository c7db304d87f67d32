/*
 * Carries curves between the bead store, with floating-point positions, and the lattice engine,
 * with integer sites joined by unit edges. Going in, beads are rounded, strung into rings of edges
 * and handed to bfacf_init_pool_and_lattice, which sets them on the occupancy grid. Coming out,
 * edges turn back into beads, one per edge or one per corner as equilateral says. The embedding
 * works in the store, joining rounded beads by the paths of embedIt. The functions share the
 * global model and prm state, so room is secured before an old link is deleted.
 */
#include "lattice/lattice_convert.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "construct/centring.h"
#include "construct/construction_room.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "io/load.h"
#include "lattice/bfacf_front.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "physics/geometry.h"
#include "render/component_colours.h"

using namespace lattice;

LatticeKnotPtr lattice::bfacf_input_start_configuration_from_arena() {
    if (model::bead_count < 4 || model::component_count < 1) {
        report_message("!can't do it for one reason or another");
        return nullptr;
    }
    Point max_corner, min_corner;
    compute_link_bounding_box(max_corner, min_corner);
    const double extent[3] = {max_corner.x - min_corner.x, max_corner.y - min_corner.y,
                              max_corner.z - min_corner.z};
    const int sizes[3] = {lattice_size_x, lattice_size_y, lattice_size_z};
    const double lows[3] = {min_corner.x, min_corner.y, min_corner.z};
    const double highs[3] = {max_corner.x, max_corner.y, max_corner.z};
    // With a size of 256 the largest extent let through is 254. The test comes before the
    // centring, so an oversized link is refused without being moved.
    for (int a = 0; a < 3; ++a)
        if (extent[a] > sizes[a] - 2) {
            report_formatted("!too big (%.0f) in the %c-direction, maximum is %d!", extent[a], "xyz"[a],
                             sizes[a] - 2);
            return nullptr;
        }
    bool inside = true;
    // The knot is built below with its position kept, so coordinate 0 falls on site size / 2. For
    // a size of 256 the accepted range is -126 to 126, which is sites 2 to 254.
    for (int a = 0; a < 3; ++a) {
        const int half = sizes[a] / 2 - 2;
        if (lows[a] < -half || highs[a] > half) inside = false;
    }
    if (!inside) {
        print_output_text("centering knot before loading it into BFACF engine\n");
        centre_link_on_bounding_box();
    }
    auto knot = std::make_unique<CubicLatticeKnot>();
    const Point& b0 = model::bead_positions[0];
    // The shift that brings bead 0 onto its nearest integer point is applied to the other beads
    // before they are rounded. With beads at x = 0.4 and 1.4 it is -0.4, and they land on 0 and 1.
    // It must be taken after the centring, which moves the beads.
    const Point offset{std::round(b0.x) - b0.x, std::round(b0.y) - b0.y, std::round(b0.z) - b0.z};
    auto lattice_point = [&](int bead) {
        const Point& p = model::bead_positions[bead];
        IntPoint q;
        int_point_round(q, Point{p.x + offset.x, p.y + offset.y, p.z + offset.z});
        return q;
    };
    IntPoint box_min{}, box_max{};
    bool any = false;
    for (int c = 0; c < model::component_count; ++c) {
        const Component& record = model::component_table[c];
        _comp& component = add_component_to_knot(*knot);
        component.min_edges = clk_minedges;
        component.max_edges = clk_maxedges;
        const IntPoint first = lattice_point(record.first_bead);
        if (!any) {
            box_min = box_max = first;
            any = true;
        }
        IntPoint previous = first;
        for (int b = record.first_bead + 1; b <= record.last_bead; ++b) {
            const IntPoint p = lattice_point(b);
            int_point_min(box_min, box_min, p);
            int_point_max(box_max, box_max, p);
            if (!add_edge_to_knot(*knot, component, previous, p)) {
                const IntPoint d = point_minus(p, previous);
                report_formatted("!bad increment of (%d, %d, %d) seen at bead #%d", d.x, d.y, d.z, b);
                return nullptr;
            }
            previous = p;
        }
        // A closing edge that is no unit step is not an error here: bfacf_init_pool_and_lattice
        // takes it out again and makes the component an open walk.
        add_edge_to_knot(*knot, component, previous, first);
    }
    // A component too short to be a polygon: a closed one needs 4 edges (with 2 the edges
    // would run back and forth over one site pair), an open one at least 2.
    for (const _comp* c = knot->first_component; c; c = c->next) {
        // last_edge is still the closing edge, so its start is the last bead and edge_count
        // includes it. An open component of 3 beads counts 2 real edges and the gap, 3 in all, and
        // passes.
        const bool closed = clk_check_increment(point_minus(c->first_edge->start, c->last_edge->start));
        if (c->edge_count < (closed ? 4 : 3)) {
            report_message("!can't do it for one reason or another");
            return nullptr;
        }
    }
    if (!bfacf_init_pool_and_lattice(*knot, true, lattice_pool_size(knot->edge_count), box_min, box_max))
        return nullptr;
    // Two beads on one site would share its byte; such a link is refused.
    bool repeated = false;
    IntPoint at{};
    // The build left the vertex sites at 1, so a first visit turns 1 into 2 and a site found at 2
    // has been visited before. The sites must go back to 1 afterwards, the value that the checks
    // and the drawing compare with.
    for_each_vertex(*knot, [&](const IntPoint& p) {
        unsigned char& site = site_at(*knot, p);
        if (site == 2 && !repeated) {
            repeated = true;
            at = point_minus(p, knot->origin);
        }
        site = 2;
    });
    mark_knot_sites(*knot);
    if (repeated) {
        report_formatted("!knot meets itself at (%d, %d, %d)", at.x, at.y, at.z);
        return nullptr;
    }
    return knot;
}

namespace {

// The count must equal the number of beads copy_lattice_component_to_beads writes, as it becomes
// the size of the new component. A corner is an edge whose direction differs from its
// predecessor's: a 2 by 2 square has 8 edges, so 8 beads when equilateral and 4 otherwise.
int component_bead_count(const _comp& c) {
    if (equilateral || c.open_walk()) return c.edge_count + (c.open_walk() ? 1 : 0);
    int corners = 0;
    const _edge* e = c.first_edge;
    for (int i = 0; i < c.edge_count; ++i, e = e->next)
        if (e->direction != e->prev->direction) ++corners;
    return corners;
}

}  // namespace

// The beads are written past bead_count, with the knot's origin taken off, and become part of the
// link only through add_component_from_new_beads. An open walk switches the global equilateral on
// and leaves it on, so components copied later also get one bead per edge.
bool lattice::copy_lattice_component_to_beads(const CubicLatticeKnot& knot, const _comp& c) {
    if (!equilateral && c.open_walk()) {
        report_message("!can't handle open-ended nonequilateral!");
        equilateral = 1;
    }
    const int n = component_bead_count(c);
    if (n < 1) return false;
    if (!ensure_store_room(model::bead_count + n, model::component_count + 1)) {
        report_formatted("!too large (%d beads) to show!", model::bead_count + c.edge_count);
        return false;
    }
    Point* out = model::bead_positions + model::bead_count;
    int k = 0;
    auto put = [&](const IntPoint& p) {
        out[k++] = Point{(double)(p.x - knot.origin.x), (double)(p.y - knot.origin.y),
                         (double)(p.z - knot.origin.z)};
    };
    if (equilateral) {
        const _edge* e = c.first_edge;
        for (int i = 0; i < c.edge_count; ++i, e = e->next) put(e->start);
        if (c.open_walk()) put(edge_end(c.last_edge));
    } else {
        // Start at the last corner edge in list order, then walk to each next corner.
        const _edge* start = nullptr;
        // n is at least 1 here, so a corner exists and start is set. On a 2 by 1 rectangle whose
        // corners are at edges 0, 2, 3 and 5, start is edge 5 and the beads come out in the order
        // 5, 0, 2, 3.
        const _edge* e = c.first_edge;
        for (int i = 0; i < c.edge_count; ++i, e = e->next)
            if (e->direction != e->prev->direction) start = e;
        e = start;
        for (int i = 0; i < c.edge_count; ++i, e = e->next)
            if (e->direction != e->prev->direction) put(e->start);
    }
    add_component_from_new_beads(n, c.open_walk() ? 0 : 1);
    return true;
}

// The refusals all come before delete_all_components, so a refused call keeps the link that is
// shown.
void lattice::copy_lattice_knot_to_link(CubicLatticeKnot* knot) {
    if (!knot) {
        report_message("!nuthin' loaded in BFACF engine");
        return;
    }
    if (bfacf_method == kMethodPivot && knot->lattice_component_count >= 2) {
        report_message("!pivot method is forbidden for links!");
        return;
    }
    // An upper bound for either bead mode: one bead per edge and one more for the far end of an
    // open walk. Corner mode needs fewer.
    long long beads = 0;
    for (const _comp* c = knot->first_component; c; c = c->next) beads += c->edge_count + 1;
    if (beads + 2 >= kLargestBeadCapacity ||
        !ensure_store_room((int)beads + 2, knot->lattice_component_count + 2)) {
        report_formatted("!too many edges (%d) to show!", knot->edge_count);
        return;
    }
    // Automatic colouring is off while components are deleted and added, so the hues are spread
    // once, over the finished set.
    const int saved_auto_colour = prm::auto_colour;
    prm::auto_colour = 0;
    if (model::component_count > 0) delete_all_components();
    for (const _comp* c = knot->first_component; c; c = c->next) copy_lattice_component_to_beads(*knot, *c);
    prm::auto_colour = saved_auto_colour;
    prm::locdirty = 1;
    prm::dirty = 1;
    prm::iteration = (int)knot->iterations;
    if (prm::auto_colour) spread_component_hues();
}

// The path has |dx| + |dy| + |dz| + 1 points. From (0,0,0) to (2,1,0) it is (0,0,0), (1,0,0),
// (2,0,0), (2,1,0); equal ends give a single point.
std::vector<IntPoint> lattice::embedIt(const IntPoint& a, const IntPoint& b) {
    std::vector<IntPoint> path;
    IntPoint c = a;
    while (c.x != b.x) {
        path.push_back(c);
        c.x += b.x > c.x ? 1 : -1;
    }
    while (c.y != b.y) {
        path.push_back(c);
        c.y += b.y > c.y ? 1 : -1;
    }
    while (c.z != b.z) {
        path.push_back(c);
        c.z += b.z > c.z ? 1 : -1;
    }
    path.push_back(b);
    return path;
}

// The beads are taken as one chain and only component 0 is asked whether it is closed, so the
// store should hold a single component; clkembed_multi arranges that for links. When the new beads
// number none or do not fit, the store is emptied.
bool lattice::clkembed() {
    if (model::component_count < 1) return false;
    execute_command_string("snap");
    const int n = model::bead_count;
    const bool closed = model::component_table[0].closed != 0;
    std::vector<IntPoint> points(n);
    for (int i = 0; i < n; ++i) int_point_round(points[i], model::bead_positions[i]);
    // The new beads: every path without its far end, then the last point of an open one.
    long long total = 0;
    // A path's last point is the first of the next path, so it counts one less than its size.
    // Beads at (0,0,0) and (2,1,0) add 3; two beads rounded to the same point add 0 and so merge.
    for (int i = 0; i + 1 < n; ++i) total += (long long)embedIt(points[i], points[i + 1]).size() - 1;
    if (closed)
        total += (long long)embedIt(points[n - 1], points[0]).size() - 1;
    else
        total += 1;
    if (total < 1 || total >= kLargestBeadCapacity || !ensure_store_room((int)total + 2, 2)) {
        execute_command_string("delete all");
        return false;
    }
    // The rounded points are already copied out, so the new beads can overwrite the store from its
    // beginning.
    delete_all_components();
    Point* out = model::bead_positions;
    int k = 0;
    auto write_path = [&](const IntPoint& a, const IntPoint& b) {
        const std::vector<IntPoint> path = embedIt(a, b);
        for (size_t j = 0; j + 1 < path.size(); ++j) point_from_int_point(out[k++], path[j]);
    };
    for (int i = 0; i + 1 < n; ++i) write_path(points[i], points[i + 1]);
    if (closed)
        write_path(points[n - 1], points[0]);
    else
        point_from_int_point(out[k++], points[n - 1]);
    add_component_from_new_beads(k, closed ? 1 : 0);
    execute_command_string("bfacf init knotmode");
    execute_command_string("safe");
    execute_command_string("length");
    return true;
}

// Embeds the components one at a time, through snapshots: the whole link goes to ".tmp", each
// embedded component to a dot and its number, and these are combined at the end. The count is read
// first because the loop changes component_count.
bool lattice::clkembed_multi() {
    const int saved_silent = prm::silent;
    const int count = model::component_count;
    save_snapshot(".tmp", false);
    for (int i = 0; i < count; ++i) {
        // clkembed replaces what is in the store, so each round has to start again from the saved
        // link.
        restore_snapshot(".tmp", false, true, false);
        keep_only_component(i);
        clkembed();
        save_snapshot("." + std::to_string(i), false);
    }
    delete_all_components();
    restore_snapshot(".0", false, true, false);
    for (int i = 1; i < count; ++i)
        load_command_worker(("|." + std::to_string(i)).c_str(), LoadMode::combine);
    if (prm::auto_colour)
        spread_component_hues();
    else
        auto_colour_components(0);
    prm::silent = saved_silent;
    return true;
}

void lattice::embed_knot_in_lattice() {
    if (model::component_count >= 2)
        clkembed_multi();
    else
        clkembed();
}
