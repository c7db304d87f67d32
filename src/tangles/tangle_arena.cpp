// The copy of finished tangles into the current link.
#include <vector>

#include "construct/bead_moves.h"
#include "construct/centring.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/strings.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "physics/geometry.h"
#include "render/component_colours.h"
#include "tangles/placed_tangle_frames.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"
#include "tangles/tangle_holder_records.h"
#include "tangles/templates.h"

using namespace tangles;

namespace {

// One walked chain as inclusive indices into the collected positions. These indices serve as bead
// numbers in the link, because the positions are stored from bead 0 in the same order.
struct CopiedComponent {
    int first, last, closed;
};

}  // namespace

// Replaces the current link with the beads of the top n tangles and pops those tangles. The chains
// are first flattened into local lists, since the tangles are gone by the time the link is
// written. The refusals ahead of the walk pop nothing.
void copy_tangles_to_arena(int n) {
    if (tangle_stack_count == 0) {
        report_message("!no tangles on tangle stack\n");
        return;
    }
    if (tangle_stack_count < n) {
        report_message("!too few tangles to perform operation");
        return;
    }
    // A set mark means "not yet copied". The count also sizes the position list and is checked
    // against the bead capacity.
    const long long marked = mark_beads_in_tangles(tangle_stack_top, n);
    if (marked > model::bead_capacity) {
        report_formatted("!too many beads (%lld) in tangle", marked);
        return;
    }
    const bool frames = !placed_tangle_frames.empty();
    // During the walk centre holds a sum of positions; it becomes a mean only near the end.
    for (PlacedTangleFrame& f : placed_tangle_frames) f.bead_count = 0, f.centre = Point{0, 0, 0};

    // Walk every chain once. The scan for the next marked bead resumes where the last
    // component began: every bead before it is unmarked already.
    std::vector<Point> positions;
    positions.reserve(static_cast<size_t>(marked));
    std::vector<CopiedComponent> components;
    Tangle* scan_tangle = tangle_stack_top;
    for (int k = 0; k < n && scan_tangle; k++, scan_tangle = scan_tangle->next)
        for (TangleBead* scan = scan_tangle->head; scan; scan = scan->next) {
            if (!scan->mark) continue;
            TangleBead* start = find_strand_start(scan);
            if (!start) {  // a lone bead: its own open component
                start = scan;
            }
            CopiedComponent comp{static_cast<int>(positions.size()), 0, 0};
            TangleBead* prev = nullptr;
            TangleBead* cur = start;
            for (;;) {
                positions.push_back(cur->position);
                // Holder numbers start at 1, with 0 for none; a number beyond the frame list is
                // ignored.
                if (cur->holder && frames && cur->holder <= static_cast<int>(placed_tangle_frames.size())) {
                    PlacedTangleFrame& f = placed_tangle_frames[cur->holder - 1];
                    f.bead_count++;
                    f.centre = Point{f.centre.x + cur->position.x, f.centre.y + cur->position.y,
                                     f.centre.z + cur->position.z};
                }
                // Clearing the mark here keeps the outer scan from starting the same chain again.
                cur->mark = 0;
                TangleBead* next = prev ? other_neighbour(cur, prev) : (cur->a ? cur->a : cur->b);
                // Two beads linked only to each other would send the walk back and forth; this
                // ends them as an open component.
                if (prev && next == prev) next = nullptr;
                if (!next) break;
                // Tested before the mark, because the start bead is already unmarked and a ring
                // would otherwise be taken for an open chain.
                if (next == start) {
                    comp.closed = 1;
                    break;
                }
                if (!next->mark) break;  // a chain that runs into copied beads (a broken link)
                prev = cur;
                cur = next;
            }
            comp.last = static_cast<int>(positions.size()) - 1;
            components.push_back(comp);
        }
    for (int k = 0; k < n; k++) pop_tangle();

    const long long beads = static_cast<long long>(positions.size());
    if (!ensure_store_room(static_cast<int>(beads), static_cast<int>(components.size()))) return;
    // Has to come before the counts are cleared, so that the snapshot still holds the old link.
    take_undo_snapshot();
    model::bead_count = 0;
    model::component_count = 0;
    for (size_t i = 0; i < positions.size(); i++) model::bead_positions[i] = positions[i];
    model::bead_count = static_cast<int>(beads);
    for (const CopiedComponent& c : components) {
        Component& record = model::component_table[model::component_count++];
        record = default_component();
        record.first_bead = c.first;
        record.last_bead = c.last;
        record.closed = c.closed;
    }
    rebuild_neighbour_arrays();
    Point hi, lo;
    compute_link_bounding_box(hi, lo);
    Point moved{0, 0, 0};
    if (!tcalc_keep_position && model::bead_count > 0) {
        // Centring shifts the link as a whole, so the movement of bead 0 gives the shift for the
        // frame centres too. With tcalc_keep_position set, the beads stay where they were placed
        // and moved remains zero.
        const Point before = model::bead_positions[0];
        centre_link_on_bounding_box();
        moved = Point{model::bead_positions[0].x - before.x, model::bead_positions[0].y - before.y,
                      model::bead_positions[0].z - before.z};
    }
    if (frames) {
        compute_link_bounding_box(hi, lo);
        for (PlacedTangleFrame& f : placed_tangle_frames)
            if (f.bead_count) {
                // Mean position plus the shift: beads at x 1 and 3 with a shift of -2 give a
                // centre at 0. Frames without beads are skipped, which also avoids dividing by
                // zero.
                f.centre = Point{f.centre.x / f.bead_count + moved.x, f.centre.y / f.bead_count + moved.y,
                                 f.centre.z / f.bead_count + moved.z};
            }
    }
    if (prm::auto_colour) spread_component_hues();
    reset_after_edit();
    tangle_holder_count = 0;
    if (prm::tgas) split_cylinders(SplitForm::by_length, std::nullopt, std::nullopt, prm::tgvas);
    if (prm::tgfuzz > 0) jitter_link(true, prm::tgfuzz);
    if (tcalc_mode_on)
        print_printf("copied to Arena: %s, %s\n",
                     format_count_noun(model::component_count, "component").c_str(),
                     format_count_noun(model::bead_count, "bead").c_str());
}
