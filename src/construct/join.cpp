/*
 * Joins open components at their end beads, or closes one when both its ends are chosen.
 * join_command sends grid and test to the pots and the rest to join_step, once or repeatedly; a
 * step turns its words into two bead numbers and hands them to join_components_at_beads, which
 * edits the store. That edit can renumber beads and components, so the flags from
 * compute_joinable_ends serve one step and are worked out afresh in the next. The code relies on
 * components holding consecutive bead ranges in table order.
 */
#include "construct/join.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "construct/component_order.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot.h"
#include "model/pots.h"
#include "model/snapshots.h"
#include "physics/clusters.h"
#include "render/component_colours.h"

namespace {

// Name of the knot the ring and grid joins work on.
constexpr const char* kJoinKnotName = "join";

int component_of(int bead) {
    // components hold consecutive ranges: a binary search over their last beads
    int lo = 0, hi = model::component_count - 1;
    // Finds the first component whose last bead is not below `bead`: with last beads 4, 9 and 14,
    // bead 7 gives component 1. The bead must lie in the link, since a number past the end would
    // give the last component.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (model::component_table[mid].last_bead < bead)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Moves component i to place `to` (< i), shifting the ones between up by one.
void move_component_to(int i, int to) {
    std::vector<int> order(static_cast<size_t>(model::component_count));
    // The list names the old component for each new place: of five components, moving 3 to place 1
    // gives 0 3 1 2 4.
    for (int c = 0; c < model::component_count; c++) order[c] = c;
    order.erase(order.begin() + i);
    order.insert(order.begin() + to, i);
    reorder_components(order);
}

// Joins component h's last bead to component h + 1's first bead.
void join_adjacent(int h) {
    // No bead moves here. The two ranges already touch, so lengthening h's record is enough, and
    // the records behind close the gap. The caller must first have turned both components so that
    // the right ends meet.
    const int i = h + 1;
    model::component_table[h].last_bead = model::component_table[i].last_bead;
    for (int c = i; c + 1 < model::component_count; c++)
        model::component_table[c] = model::component_table[c + 1];
    model::component_count--;
    rebuild_component_neighbours(h);
    write_store_mirrors();
    prm::dirty = 1;
}

bool is_end(int bead, int c) {
    return bead == model::component_table[c].first_bead || bead == model::component_table[c].last_bead;
}

void refresh_colours() {
    if (prm::auto_colour)
        spread_component_hues();
    else
        auto_colour_components(0);
}

// The first joinable end in component order (first bead, then last), or from the last
// component backwards (last bead, then first); -1 when none.
int first_joinable_end(const std::vector<char>& joinable, bool from_last) {
    // Closed components need no test, because compute_joinable_ends flags only ends of open ones.
    for (int k = 0; k < model::component_count; k++) {
        const Component& c = model::component_table[from_last ? model::component_count - 1 - k : k];
        const int a = from_last ? c.last_bead : c.first_bead, b = from_last ? c.first_bead : c.last_bead;
        if (joinable[a]) return a;
        if (joinable[b]) return b;
    }
    return -1;
}

// The joinable end nearest to bead `to`, other than `to` itself; ties to the earlier one.
int closest_joinable_end(const std::vector<char>& joinable, int to) {
    // The other end of `to`'s own component counts too, so the result may lead to closing that
    // component. If `to` is itself flagged, its partner within jthresh is flagged as well, so the
    // end found is nearer than jthresh.
    int best = -1;
    double best_d2 = 0;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (k.closed) continue;
        for (int b : {k.first_bead, k.last_bead}) {
            if (b == to || !joinable[b]) continue;
            const double d2 = point_distance_squared(model::bead_positions[b], model::bead_positions[to]);
            if (best < 0 || d2 < best_d2) {
                best = b;
                best_d2 = d2;
            }
        }
    }
    return best;
}

enum class StepResult { joined, refused, stopped };

// One step of the join with the words resolved in their fixed order; `stopped` when an
// automatic word found no end.
StepResult join_step(std::string w1, std::string w2, int a, int b) {
    std::vector<char> joinable;
    compute_joinable_ends(joinable);
    if (prm::verbose > 4) print_printf(">%s<  >%s<   %d  %d\n", w1.c_str(), w2.c_str(), a, b);
    auto in_link = [](int bead) { return bead >= 0 && bead < model::bead_count; };
    // A pass that loops again empties at least one word, so the loop ends; an emptied word marks a
    // side whose bead is already in a or b. With "closest" and "last", the first pass finds b from
    // "last", the second finds a as the end closest to b, and the third breaks out.
    for (;;) {
        if (w1 == "first" || w1 == "last") {
            a = first_joinable_end(joinable, w1 == "last");
            if (a < 0) return StepResult::stopped;
            w1.clear();
        } else if (w2 == "first" || w2 == "last") {
            b = first_joinable_end(joinable, w2 == "last");
            if (b < 0) return StepResult::stopped;
            w2.clear();
        } else if (w1 == "closest" || w2 == "closest") {
            // the other word names the end the closest one is found for
            const bool first = w1 == "closest";
            int& given = first ? b : a;
            int& found = first ? a : b;
            std::string& given_word = first ? w2 : w1;
            if (!parse_component_end_bead(&given, given_word.c_str())) return StepResult::refused;
            given_word.clear();
            // The search below indexes bead_positions with this number, so it is checked here and
            // not left to join_components_at_beads.
            if (!in_link(given)) {
                report_formatted_int("!bad value (%d) for bead number", given);
                return StepResult::refused;
            }
            found = closest_joinable_end(joinable, given);
            if (found < 0) return StepResult::stopped;
            (first ? w1 : w2).clear();
        } else {
            break;
        }
    }
    if (!parse_component_end_bead(&a, w1.c_str()) || !parse_component_end_bead(&b, w2.c_str()))
        return StepResult::refused;
    return join_components_at_beads(a, b) ? StepResult::joined : StepResult::refused;
}

// The words of the repeating forms: W1 W2 of each step.
struct RepeatingForm {
    const char* word;
    const char* first;
    const char* second;
};
const RepeatingForm kRepeatingForms[] = {{"all", "first", "closest"},
                                         {"fcall", "first", "closest"},
                                         {"lcall", "last", "closest"},
                                         {"clall", "closest", "last"},
                                         {"cfall", "closest", "first"}};

}  // namespace

void compute_joinable_ends(std::vector<char>& joinable) {
    joinable.assign(static_cast<size_t>(model::bead_count), 0);
    std::vector<int> ends;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (k.closed) continue;
        ends.push_back(k.first_bead);
        // A one-bead component is entered once, or it would count as two ends and as its own near
        // neighbour.
        if (k.last_bead != k.first_bead) ends.push_back(k.last_bead);
    }
    if (ends.size() < 2) return;
    const double threshold = prm::jthresh;
    if (!(threshold > 0)) return;
    Point lo = model::bead_positions[ends[0]], hi = lo;
    for (int e : ends) {
        const Point& p = model::bead_positions[e];
        lo = Point{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = Point{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    // No two ends lie farther apart than the diagonal of their bounding box, so the grid can be
    // skipped.
    if (threshold > point_distance(lo, hi)) {
        // every two ends are closer than the threshold
        for (int e : ends) joinable[e] = 1;
        return;
    }
    // a grid of cells as wide as the threshold: partners lie in the 27 cells around
    auto cell_of = [&](const Point& p, int axis) {
        const double v = axis == 0 ? p.x - lo.x : axis == 1 ? p.y - lo.y : p.z - lo.z;
        // far-out (or undefined) coordinates share the outermost cells
        double cell = std::floor(v / threshold);
        // The negated comparisons also catch NaN, which fails both > and <. Without the limits the
        // cast to long long would be undefined for huge values.
        if (!(cell > -1e15)) cell = -1e15;
        if (!(cell < 1e15)) cell = 1e15;
        return static_cast<long long>(cell);
    };
    // Different cells may share a key. That costs only extra comparisons, because the search below
    // tests the real distance before it flags an end.
    auto key = [](long long x, long long y, long long z) {
        return (static_cast<unsigned long long>(x) * 73856093ULL) ^
               (static_cast<unsigned long long>(y) * 19349663ULL) ^
               (static_cast<unsigned long long>(z) * 83492791ULL);
    };
    std::unordered_multimap<unsigned long long, int> grid;
    grid.reserve(ends.size());
    for (int e : ends) {
        const Point& p = model::bead_positions[e];
        grid.emplace(key(cell_of(p, 0), cell_of(p, 1), cell_of(p, 2)), e);
    }
    const double t2 = threshold * threshold;
    for (int e : ends) {
        const Point& p = model::bead_positions[e];
        const long long x = cell_of(p, 0), y = cell_of(p, 1), z = cell_of(p, 2);
        // One cell to either side is enough. With threshold 2, an end at offset 4.9 is in cell 2,
        // and a partner less than 2 away has an offset between 2.9 and 6.9, thus cells 1 to 3. The
        // loops stop once the end is flagged.
        for (long long dx = -1; dx <= 1 && !joinable[e]; dx++)
            for (long long dy = -1; dy <= 1 && !joinable[e]; dy++)
                for (long long dz = -1; dz <= 1 && !joinable[e]; dz++) {
                    auto range = grid.equal_range(key(x + dx, y + dy, z + dz));
                    for (auto it = range.first; it != range.second; ++it)
                        if (it->second != e &&
                            point_distance_squared(model::bead_positions[it->second], p) < t2) {
                            joinable[e] = 1;
                            break;
                        }
                }
    }
}

bool join_components_at_beads(int a, int b) {
    // Sorting the beads makes h <= i below, as components follow bead order; the code from here on
    // counts on h being the earlier one.
    const int e = std::min(a, b), f = std::max(a, b);
    if (e < 0 || f < 0 || e == f || f >= model::bead_count) {
        report_formatted_two_ints("!one or more bad values for bead numbers (%d and %d)", e, f);
        return false;
    }
    int h = component_of(e), i = component_of(f);
    if (prm::Debug) print_printf("%d:%d %d:%d\n", h, e, i, f);
    if (!is_end(e, h) || !is_end(f, i)) {
        report_message("!inappropriate selection of beads");
        return false;
    }
    if (model::component_table[h].closed || model::component_table[i].closed) {
        report_message("!can only join open components");
        return false;
    }
    // Both are ends and e differs from f, so they are the two ends of one component, and marking
    // it closed joins them.
    if (h == i) {
        model::component_table[h].closed = 1;
        prm::dirty = 1;
        reset_after_edit();
        return true;
    }
    int g = f;
    if (i != h + 1) {
        if (prm::Debug) print_printf("case 3, swapping %d and %d\n", h + 1, i);
        // The move renumbers the beads of i, so which end f was and the length are noted first and
        // g is worked out anew. If h ends at bead 9 and i has 5 beads, its first bead lands at 10
        // and its last at 14. Bead e keeps its number, since h stays in front.
        const bool was_first = f == model::component_table[i].first_bead;
        const int length = component_bead_count(i);
        move_component_to(i, h + 1);
        i = h + 1;
        g = was_first ? model::component_table[h].last_bead + 1
                      : model::component_table[h].last_bead + length;
        if (prm::Debug) print_printf("%d:%d %d:%d\n", h, e, i, g);
    }
    if (prm::Debug) print_output_text("case 2 ");
    // join_adjacent needs e at the end of h and g at the start of i, so a component facing the
    // wrong way is reversed. A one-bead component passes either test and is not reversed on its
    // own account.
    const bool e_last = e == model::component_table[h].last_bead,
               g_first = g == model::component_table[i].first_bead;
    if (e_last && g_first) {
        if (prm::Debug) print_output_text("base\n");
    } else if (e_last) {
        if (prm::Debug) print_printf("reverse b %d\n", i);
        reverse_component_beads(i);
    } else if (g_first) {
        if (prm::Debug) print_printf("reverse a %d\n", h);
        reverse_component_beads(h);
    } else {
        if (prm::Debug) print_output_text("reverse both\n");
        reverse_component_beads(h);
        reverse_component_beads(i);
    }
    join_adjacent(h);
    reset_after_edit();
    return true;
}

void join_command(const char* word1, const char* word2, int value1, int value2) {
    const std::string w1 = word1 ? word1 : "", w2 = word2 ? word2 : "";
    if (w1 == "grid" || w1 == "test") {
        take_undo_snapshot();
        Knot knot;
        scene_to_knot(knot);
        knot.name = kJoinKnotName;
        if (w1 == "grid")
            build_pots_from_knot(knot);
        else
            pot_ring_filaments(knot);
        return;
    }
    // Taken once, ahead of the repetition, and not for each of its steps.
    take_undo_snapshot();
    for (const RepeatingForm& form : kRepeatingForms) {
        if (w1 != form.word) continue;
        // a step that joins nothing ends the repetition (a lone end has no partner)
        bool joined = false;
        // The repetition ends because a successful step either closes an open component or merges
        // two, leaving one fewer open component each time. The words are passed afresh since bead
        // numbers found in one step may be stale in the next.
        while (model::component_count > 0 && join_step(form.first, form.second, 0, 0) == StepResult::joined)
            joined = true;
        if (joined) refresh_colours();
        return;
    }
    // a refusal or an automatic word that found no end leaves the colours too
    if (join_step(w1, w2, value1, value2) == StepResult::joined) refresh_colours();
}
