#include "construct/component_order.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"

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

void reverse_component_beads(const char*, int component, int nargs) {
    if (nargs >= 1) {
        if (component < 0 || component >= component_count) return;
        reverse_range(component_table[component].first_bead, component_table[component].last_bead);
    } else {
        for (int c = 0; c < component_count; c++)
            reverse_range(component_table[c].first_bead, component_table[c].last_bead);
    }
    prm::dirty = 1;
}
