/*
 * Changes the number of beads along a link in two ways. refine_by_factor works on the store: each
 * component writes its new beads to bead_scratch_vectors, then ranges, positions and neighbours
 * are replaced and listeners receive a map from old to new bead indexes. The option form copies
 * the scene into a Knot, applies the options from left to right and writes the copy back only at
 * the end, so an early return leaves the stored link alone. Its listeners get a map that is -1
 * throughout, since resampled beads have no tracked predecessor.
 */
#include "construct/refine.h"

#include <cstdlib>
#include <cstring>

#include "construct/helices.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot.h"
#include "model/knot_ops.h"
#include "model/store_listeners.h"

namespace {

bool is_numeric(signed char kind) { return kind == kKindInteger || kind == kKindReal; }

// The options of `refine`, in the order their prefixes are tried.
enum RefineOption { kEquilateral, kNbeads, kMerge, kCombine, kBends, kUnknownOption };

RefineOption refine_option(const char* word) {
    // The index of the first matching name is cast to the enum, so this list and RefineOption must
    // keep the same order.
    const char* const names[] = {"equilateral", "nbeads", "merge", "combine", "bends"};
    for (int k = 0; k < kUnknownOption; k++)
        if (word[0] && is_abbreviation_of(word, names[k])) return static_cast<RefineOption>(k);
    return kUnknownOption;
}

constexpr OptionRow<bool> kMultWord[] = {{"mult", true}};

// The bead count of the nbeads option from the words after it (word index k is the
// option's own); *used counts the words taken. False: stop, the link unchanged.
bool nbeads_target(const CommandArgs& args, int k, int* target, int* used) {
    // An integer is the target itself. A real number scales the current count and is rounded: 1.5
    // with 101 beads gives 152.
    const int nargs = args.count();
    *used = 0;
    if (k + 1 > nargs) {
        report_message("!incorrect usage of command");
        return false;
    }
    const int v = k + 1;  // the value's word
    if (args.kind(v) == kKindInteger) {
        *target = args.integer(v);
        *used = 1;
        return true;
    }
    if (args.kind(v) == kKindReal) {
        *target = static_cast<int>(args.real(v) * model::bead_count + 0.5);
        *used = 1;
        return true;
    }
    if (args.kind(v) != kKindText) {
        report_message("!incorrect usage of command");
        return false;
    }
    const char* word = args.word(k + 1);
    // "mult R" takes two words. Any other word before a number yields 0, which the caller refuses
    // as below its minimum of 3.
    if (k + 2 <= nargs && is_numeric(args.kind(v + 1))) {
        *target = match_option_row(word, kMultWord)
                      ? static_cast<int>(args.real(v + 1) * model::bead_count + 0.5)
                      : 0;
        *used = 2;
        return true;
    }
    *used = 1;
    if (std::strlen(word) < 2) {
        report_message("!Usage: refine nbeads xVALUE\n            where VALUE is a positive integer");
        return false;
    }
    if (word[0] != 'x') {
        *target = 0;
        return true;
    }
    // The xK form rounds the stored bead count to the nearest multiple of K, halves upwards: with
    // x10, 103 beads give 100 and 105 give 110. The count is that of the store, not of the copy
    // changed by earlier options.
    const int multiple = std::atoi(word + 1);
    if (multiple < 1) return false;
    const int rest = model::bead_count % multiple;
    *target = model::bead_count - rest + (2 * rest >= multiple ? multiple : 0);
    if (prm::verbose > 1) print_printf("refining to %d beads\n", *target);
    return true;
}

bool respace_to(Knot& knot, double length) {
    // Written as a negated comparison so that a NaN is refused together with zero and negative
    // lengths.
    if (!(length > 0)) {
        report_formatted_real("!surprising value of %f for requested length of edges", length);
        return false;
    }
    // a resampling the store could never take is refused before it is made
    const double edges = knot_length(knot) / length;
    if (!(edges < 2.0 * model::bead_capacity)) {
        // The number is capped before the cast, because converting a double beyond the int range
        // is undefined.
        report_formatted_int("!too many beads (%d) to make construction",
                             edges < 2147483647.0 ? static_cast<int>(edges) : 2147483647);
        return false;
    }
    respace_filaments(knot, length);
    prm::dirty = 1;
    return true;
}

}  // namespace

// Each bead q becomes a curve from the midpoint of its incoming edge to that of its outgoing edge,
// with control points between those midpoints and q, placed by prm::bezcpp. Neighbouring curves
// share a midpoint, so they join up. The old positions are only read, because the next bead still
// needs its unrefined neighbours.
void refine_component(int component, int factor, int* out) {
    const Component& k = model::component_table[component];
    const double g = prm::bezcpp;
    const int n = k.last_bead - k.first_bead + 1;
    Point* to = model::bead_scratch_vectors;
    const int start = *out;
    int o = start;
    if (!k.closed && n <= 2) {
        // no interior bead: the ends, and the midpoint between two of them
        to[o++] = model::bead_positions[k.first_bead];
        if (n == 2) {
            point_midpoint(to[o++], model::bead_positions[k.first_bead], model::bead_positions[k.last_bead]);
            to[o++] = model::bead_positions[k.last_bead];
        }
        *out = o;
        return;
    }
    int from = k.first_bead, to_bead = k.last_bead;
    // The ends of an open component lack one neighbour, so they are copied as they are and the
    // loop covers the interior beads only.
    if (!k.closed) {
        to[o++] = model::bead_positions[k.first_bead];
        from = model::bead_next[k.first_bead];
        to_bead = model::bead_prev[k.last_bead];
    }
    Point m1{};
    for (int b = from; b <= to_bead; b++) {
        const Point& p = model::bead_positions[model::bead_prev[b]];
        const Point& q = model::bead_positions[b];
        const Point& r = model::bead_positions[model::bead_next[b]];
        Point m0, c1, c2;
        point_midpoint(m0, p, q);
        point_midpoint(m1, q, r);
        point_lerp(c1, m0, q, g);
        point_lerp(c2, m1, q, g);
        double t = 0.0;
        // t stops short of 1: factor 4 gives 0, 0.25, 0.5 and 0.75. The closing midpoint is the
        // first point of the next bead's run and would otherwise appear twice.
        for (int j = 0; j < factor; j++) {
            to[o++] = cubic_bezier_point(m0, c1, c2, m1, t);
            t += 1.0 / factor;
        }
    }
    if (!k.closed) {
        // In an open component no run follows the last interior bead, so its closing midpoint is
        // added here. Five beads with factor 2 give 1 + 3 * 2 + 2 = 9.
        to[o++] = m1;
        to[o++] = model::bead_positions[k.last_bead];
    }
    *out = o;
}

void refine_by_factor(int factor, bool given) {
    if (model::component_count <= 0) return;
    if (!given) factor = 2;
    if (factor <= 1) {
        report_message("!refinement must be greater than 1");
        return;
    }
    // The product is an upper bound: closed components reach it exactly and open ones stay below
    // it. It is formed in long long because it could overflow an int.
    if (static_cast<long long>(factor) * model::bead_count >= model::bead_capacity) {
        report_message("!not enough space to make refinement");
        return;
    }
    const int old_count = model::bead_count;
    BeadRenumbering old_to_new(static_cast<size_t>(old_count), -1);
    std::vector<Component> ranges(model::component_table, model::component_table + model::component_count);
    int out = 0;
    for (int c = 0; c < model::component_count; c++) {
        const int first = out;
        refine_component(c, factor, &out);
        // each old bead follows to the new bead nearest the middle of its run
        const Component& k = ranges[c];
        const int n = k.last_bead - k.first_bead + 1;
        // Ends map to ends. With factor 2 and five open beads starting at 0, bead 1 goes to 0 + 1
        // + 0 + 1 = 2 and bead 4 to 8.
        if (!k.closed) {
            old_to_new[k.first_bead] = first;
            old_to_new[k.last_bead] = out - 1;
            if (n > 2)
                for (int b = k.first_bead + 1; b < k.last_bead; b++)
                    old_to_new[b] = first + 1 + (b - k.first_bead - 1) * factor + factor / 2;
        } else {
            for (int b = k.first_bead; b <= k.last_bead; b++)
                old_to_new[b] = first + (b - k.first_bead) * factor + factor / 2;
        }
        // The table entry is rewritten only after refine_component has read the old range.
        model::component_table[c].first_bead = first;
        model::component_table[c].last_bead = out - 1;
    }
    // The count comes first because the copy loop runs up to it; the neighbour arrays then need
    // the new ranges, and listeners are told once both are in place.
    model::bead_count = out;
    for (int b = 0; b < model::bead_count; b++) model::bead_positions[b] = model::bead_scratch_vectors[b];
    rebuild_neighbour_arrays();
    notify_bead_renumbering(old_to_new);
    reset_after_edit();
    prm::nbeads = model::bead_count;
    prm::ncomps = model::component_count;
    prm::locdirty = 1;
    prm::dirty = 1;
}

void refine_command_worker(const CommandArgs& args) {
    const int nargs = args.count();
    if (nargs == 0) {
        refine_by_factor(2, false);
        return;
    }
    if (nargs == 1 && args.kind(1) == kKindInteger) {
        refine_by_factor(args.integer(1), true);
        return;
    }
    Knot knot;
    scene_to_knot(knot);
    renumber_filaments(knot);
    for (int k = 1; k <= nargs; k++) {
        const char* word = args.word(k);
        // The number after an option is optional; when present it is skipped with k++, otherwise
        // the loop would read it as the next option.
        const bool value_follows = k + 1 <= nargs && is_numeric(args.kind(k + 1));
        switch (refine_option(word)) {
            case kEquilateral: {
                const double length = value_follows ? args.real(k + 1) : 1.0;
                if (value_follows) k++;
                if (!respace_to(knot, length)) return;
                break;
            }
            case kNbeads: {
                int target = 0, used = 0;
                if (!nbeads_target(args, k, &target, &used)) return;
                k += used;
                if (target < 3 || target > model::bead_capacity) {
                    report_formatted_int("!bad value of %d for number of beads", target);
                    return;
                }
                // The target is turned into an edge length: a total length of 300 and 100 beads
                // ask for edges of 3.
                if (!respace_to(knot, knot_length(knot) / target)) return;
                break;
            }
            case kMerge: {
                const double angle = value_follows ? args.real(k + 1) : 1.0;
                if (value_follows) k++;
                if (merge_edges_below_angle_in_knot(knot, angle)) prm::dirty = 1;
                break;
            }
            case kCombine: {
                const double length = value_follows ? args.real(k + 1) : 0.001;
                if (value_follows) k++;
                if (drop_short_edges_in_knot(knot, length)) prm::dirty = 1;
                break;
            }
            case kBends: break;
            case kUnknownOption: report_formatted("!unknown option `%s'", word); return;
        }
    }
    if (knot.filaments.empty()) return;
    // Must be read before knot_to_scene replaces the store, as the map needs one entry for each
    // old bead.
    const int old_count = model::bead_count;
    if (!knot_to_scene(knot)) return;
    notify_bead_renumbering(BeadRenumbering(static_cast<size_t>(old_count), -1));
    reset_after_edit();
    prm::dirty = 1;
}
