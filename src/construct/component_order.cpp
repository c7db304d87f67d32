#include "construct/component_order.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot_ops.h"
#include "model/snapshots.h"
#include "model/store_listeners.h"
#include "render/component_colours.h"

namespace {

void rotate_range(int first, int last, int count) {
    const int n = last - first + 1;
    if (n <= 1) return;
    const int k = ((count % n) + n) % n;
    if (k == 0) return;
    std::rotate(bead_positions + first, bead_positions + first + k, bead_positions + last + 1);
}

void reverse_range(int first, int last) { std::reverse(bead_positions + first, bead_positions + last + 1); }

}  // namespace

void shift_component_beads(int count, int component, const char* word, int nargs) {
    if (component_count <= 0) return;
    int c = 0;
    if (nargs == 2 && component >= 0 && component < component_count) c = component;
    const int first = component_table[c].first_bead, last = component_table[c].last_bead;
    const char* w = word ? word : "";
    const bool extreme = std::strlen(w) == 4 &&
                         (std::strncmp(w, "max", 3) == 0 || std::strncmp(w, "min", 3) == 0) &&
                         (w[3] == 'x' || w[3] == 'y' || w[3] == 'z');
    if (extreme) {
        const bool largest = w[1] == 'a';
        auto coordinate = [&](int b) {
            const Point& p = bead_positions[b];
            return w[3] == 'x' ? p.x : w[3] == 'y' ? p.y : p.z;
        };
        int best = first;
        for (int b = first; b <= last; b++)
            if (largest ? coordinate(b) >= coordinate(best) : coordinate(b) <= coordinate(best)) best = b;
        if (coordinate(first) == coordinate(best)) best = first;
        count = best - first;
    }
    rotate_range(first, last, count);
    prm::dirty = 1;
}

void reverse_component_beads(const char* word, int component, int nargs) {
    if (is_abbreviation_of(word ? word : "", "random")) {
        for (int c = 0; c < component_count; c++)
            if (random_next_uniform() < 0.5)
                reverse_range(component_table[c].first_bead, component_table[c].last_bead);
    } else if (nargs >= 1) {
        if (component < 0 || component >= component_count) return;
        reverse_range(component_table[component].first_bead, component_table[component].last_bead);
    } else {
        for (int c = 0; c < component_count; c++)
            reverse_range(component_table[c].first_bead, component_table[c].last_bead);
    }
    prm::dirty = 1;
}

bool exchange_components(int a, int b) {
    if (a < 0 || a >= component_count || b < 0 || b >= component_count) return false;
    if (a > b) std::swap(a, b);
    // The new order of the beads: a's range and b's range change places.
    const int old_count = bead_count;
    std::vector<BeadDataSource> sources;
    sources.reserve(static_cast<size_t>(old_count));
    for (int c = 0; c < component_count; c++) {
        const Component& from = component_table[c == a ? b : c == b ? a : c];
        for (int k = from.first_bead; k <= from.last_bead; k++) sources.push_back({k, -1, 0.0});
    }
    take_undo_snapshot();
    Knot knot;
    scene_to_knot(knot);
    swap_filaments(knot, a, b);
    renumber_filaments(knot);
    if (!knot_to_scene(knot)) return false;
    BeadRenumbering old_to_new(static_cast<size_t>(old_count), -1);
    if (bead_count == old_count) {
        carry_bead_data(sources);
        for (int k = 0; k < bead_count; k++) old_to_new[sources[k].a] = k;
    }
    notify_bead_renumbering(old_to_new);
    spread_component_hues();
    prm::locdirty = 1;
    prm::dirty = 1;
    return true;
}

void swap_components(const char* word1, int a, int b, const signed char* kinds, int nargs) {
    if (component_count < 2) {
        print_output_text("nothing to swap\n");
        return;
    }
    bool numbers = nargs <= 2;
    for (int k = 0; k < nargs && numbers; k++) numbers = kinds[k] == kKindInteger;
    if (!numbers) {
        report_formatted("!unknown option `%s'", word1 ? word1 : "");
        return;
    }
    if (nargs == 0) a = random_integer(0, component_count);
    if (nargs <= 1) {
        // a component other than a
        b = random_integer(0, component_count - 1);
        if (b >= a) b++;
    }
    if (prm::verbose > 1) print_printf("%d and %d\n", a, b);
    if (!exchange_components(a, b) && prm::verbose) report_message("!no component with that number");
}
