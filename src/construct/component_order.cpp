/*
 * Renumbers beads inside components, changes the order of the components and appends copies of
 * them, working directly on the shared bead and component arrays. Shifts and reversals rewrite
 * positions within a component's bead range and fill an old-to-new map, which goes to the renumber
 * listeners once per command and only if something moved. Swapping has two routes: a pair of
 * indices goes to exchange_components, while an option word becomes a permutation in
 * sorted_component_order and is applied by reorder_components. On both routes the undo snapshot is
 * taken after the request has been accepted and before the first write.
 */
#include "construct/component_order.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/parameters.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot_ops.h"
#include "model/snapshots.h"
#include "model/store_listeners.h"
#include "model/store_room.h"
#include "render/component_colours.h"

namespace {

// Bead j of the range first..last moves to position (j + count) mod n inside it (positions
// only). Returns false when nothing moved.
bool rotate_range(int first, int last, int count, BeadRenumbering* map) {
    // The map entries are overwritten, not composed with earlier ones, so a range may be rotated
    // or reversed only once per map.
    const int n = last - first + 1;
    if (n <= 1) return false;
    // Brings any count, negative ones included, into 0..n-1: with n = 5 and count = -7 the
    // remainder is -2 and k becomes 3.
    const int k = ((count % n) + n) % n;
    if (k == 0) return false;
    // The last k beads come to the front, which is the same as moving bead j to (j + k) mod n; the
    // map below must follow the same rule.
    std::rotate(model::bead_positions + first, model::bead_positions + last + 1 - k,
                model::bead_positions + last + 1);
    if (map)
        for (int j = 0; j < n; j++) (*map)[first + j] = first + (j + k) % n;
    return true;
}

// Mirrors the positions of first..last and records the mirror in the map: for the range 4..7 bead
// 4 becomes 7 and bead 5 becomes 6. A range of one bead returns false and leaves the map alone.
bool reverse_range(int first, int last, BeadRenumbering* map) {
    if (last <= first) return false;
    std::reverse(model::bead_positions + first, model::bead_positions + last + 1);
    if (map)
        for (int b = first; b <= last; b++) (*map)[b] = first + last - b;
    return true;
}

// The starting map, in which each bead keeps its number. The range helpers overwrite only the
// beads they move, so the finished map is right for the untouched components as well.
BeadRenumbering identity_renumbering() {
    BeadRenumbering map(static_cast<size_t>(model::bead_count));
    for (int b = 0; b < model::bead_count; b++) map[b] = b;
    return map;
}

// The extreme bead of first..last along the axis of a word "maxx" .. "minz": the
// first bead of the range when it is one of the extremes, else the highest-numbered.
int extreme_bead(int first, int last, const char* word) {
    // The second letter tells "max" from "min" and the fourth names the axis, so the word must
    // have at least four letters.
    const bool largest = word[1] == 'a';
    auto coordinate = [&](int b) {
        const Point& p = model::bead_positions[b];
        return word[3] == 'x' ? p.x : word[3] == 'y' ? p.y : p.z;
    };
    int best = first;
    for (int b = first; b <= last; b++)
        if (largest ? coordinate(b) >= coordinate(best) : coordinate(b) <= coordinate(best)) best = b;
    // Preferring the first bead on a tie gives a shift of zero. Otherwise a component with two
    // equal extremes would be rotated again each time the command is repeated.
    if (coordinate(first) == coordinate(best)) best = first;
    return best;
}

// The order counts: a word that abbreviates several entries gets the first match. The shift
// command then refuses it, because it insists on four letters.
const char* const kExtremeWords[] = {"minx", "miny", "minz", "maxx", "maxy", "maxz"};

// The extreme word the word abbreviates, or null.
const char* abbreviated_extreme_word(const char* word) {
    if (!word[0]) return nullptr;
    for (const char* w : kExtremeWords)
        if (is_abbreviation_of(word, w)) return w;
    return nullptr;
}

constexpr OptionRow<bool> kRandomWord[] = {{"random", true}};
enum class DuplicateWord { all, last };
// the orders of `swap`: whole words, but rand... (its first four letters)
enum class SwapWord { up, down, random, size, length, zold, znew, rev, dir };
// "size" and "nedges" are two spellings of one choice. The numeric forms of `swap` never reach
// this table.
constexpr OptionRow<SwapWord> kSwapWords[] = {
    {"up", SwapWord::up, OptionMatch::exact},
    {"down", SwapWord::down, OptionMatch::exact},
    {"rand", SwapWord::random, OptionMatch::min_length, 4},
    {"size", SwapWord::size, OptionMatch::exact},
    {"nedges", SwapWord::size, OptionMatch::exact},
    {"length", SwapWord::length, OptionMatch::exact},
    {"zold", SwapWord::zold, OptionMatch::exact},
    {"znew", SwapWord::znew, OptionMatch::exact},
    {"rev", SwapWord::rev, OptionMatch::exact},
    {"dir", SwapWord::dir, OptionMatch::exact},
};
constexpr OptionRow<DuplicateWord> kDuplicateWords[] = {{"all", DuplicateWord::all},
                                                        {"last", DuplicateWord::last}};

}  // namespace

// Open components are rotated too, unlike in the `shift` command. dirty is set even when the count
// comes to nothing, but not for an empty model.
void shift_component_beads(int count, int component, const char* word) {
    if (model::component_count <= 0) return;
    int c = 0;
    if (component >= 0 && component < model::component_count) c = component;
    const int first = model::component_table[c].first_bead, last = model::component_table[c].last_bead;
    const char* w = word ? word : "";
    const bool extreme = std::strlen(w) == 4 &&
                         (std::strncmp(w, "max", 3) == 0 || std::strncmp(w, "min", 3) == 0) &&
                         (w[3] == 'x' || w[3] == 'y' || w[3] == 'z');
    // A negative count moves the extreme bead back to the front. With first = 10, eight beads and
    // the extreme at 13, count is -3, rotate_range uses k = 5, and place 3 goes to (3 + 5) mod 8 =
    // 0.
    if (extreme) count = first - extreme_bead(first, last, w);
    BeadRenumbering map = identity_renumbering();
    if (rotate_range(first, last, count, &map)) notify_bead_renumbering(map);
    prm::dirty = 1;
}

void shift_bead_numbering(const CommandArgs& args) {
    const int nargs = args.count();
    const char* w = args.word(1);
    int count = args.integer(1);
    const int kind = args.kind(1), component = args.integer(2);
    const double fraction = args.real(1);
    if (model::component_count <= 0) return;
    BeadRenumbering map = identity_renumbering();
    bool moved = false;
    // Collects the shifts of all components in one map, so the listeners hear of the whole command
    // once. Open components are skipped here, whichever form of the command asked.
    auto shift_one = [&](int c, int by) {
        if (!model::component_table[c].closed) return;
        moved |=
            rotate_range(model::component_table[c].first_bead, model::component_table[c].last_bead, by, &map);
    };
    if (args.option(1, kRandomWord)) {
        for (int c = 0; c < model::component_count; c++)
            shift_one(c, random_integer(0, component_bead_count(c)));
    } else {
        const bool valid = component >= 0 && component < model::component_count;
        if (nargs == 2 && !valid) {
            if (prm::verbose >= 1) report_message("!no component with that number");
            return;
        }
        if (nargs > 2 && !valid) return;
        // Without a component argument the loop below covers the whole link, and the validity test
        // above has no bearing on it.
        const int from = nargs >= 2 ? component : 0, to = nargs >= 2 ? component : model::component_count - 1;
        if (const char* extreme = nargs >= 1 ? abbreviated_extreme_word(w) : nullptr) {
            if (std::strlen(w) != 4) {
                report_formatted("!bad parameter (%s) with wrong length", w);
                return;
            }
            // the range: the component's beads with exactly two arguments, else all beads
            const int first = nargs == 2 ? model::component_table[component].first_bead : 0;
            const int last = nargs == 2 ? model::component_table[component].last_bead : model::bead_count - 1;
            count = -(extreme_bead(first, last, extreme) - first);
            // The extreme bead already comes first; leaving here sends no notification and does
            // not set dirty.
            if (count == 0) return;
        }
        for (int c = from; c <= to; c++) {
            int by = count;
            if (nargs >= 1 && kind == kKindReal) {
                // the nearest integer (halves away from zero), taken modulo the length
                const int n = component_bead_count(c);
                // With 10 beads, 0.25 gives 2.5 and rounds to 3, while -0.25 gives -3, which
                // rotate_range turns into 7. Taking the remainder as a double before the cast
                // keeps huge fractions within int, and an infinite or NaN product counts as no
                // shift.
                const double x = std::round(n * fraction);
                by = std::isfinite(x) ? static_cast<int>(std::fmod(x, n)) : 0;
            }
            if (by != 0) shift_one(c, by);
        }
    }
    if (moved) notify_bead_renumbering(map);
    prm::dirty = 1;
}

// The bead ranges of different components do not overlap, so a single map serves them all. An
// index that names no component returns before dirty is set.
void reverse_component_beads(std::optional<int> component) {
    BeadRenumbering map = identity_renumbering();
    bool moved = false;
    auto reverse_one = [&](int c) {
        moved |=
            reverse_range(model::component_table[c].first_bead, model::component_table[c].last_bead, &map);
    };
    if (component) {
        if (*component < 0 || *component >= model::component_count) return;
        reverse_one(*component);
    } else {
        for (int c = 0; c < model::component_count; c++) reverse_one(c);
    }
    if (moved) notify_bead_renumbering(map);
    prm::dirty = 1;
}

void reverse_components_at_random() {
    BeadRenumbering map = identity_renumbering();
    bool moved = false;
    // One random number is drawn per component, even for a component of a single bead, which
    // reverse_range leaves as it is.
    for (int c = 0; c < model::component_count; c++)
        if (random_next_uniform() < 0.5)
            moved |= reverse_range(model::component_table[c].first_bead, model::component_table[c].last_bead,
                                   &map);
    if (moved) notify_bead_renumbering(map);
    prm::dirty = 1;
}

// Takes no undo snapshot and sets neither dirty nor locdirty; the caller does that, as
// swap_components shows.
bool reorder_components(const std::vector<int>& order) {
    const int n = model::component_count;
    if (static_cast<int>(order.size()) != n) return false;
    // With the length already equal to n, indices that are in range and never repeated must form a
    // permutation. The check finishes before anything is written.
    std::vector<char> seen(static_cast<size_t>(n), 0);
    for (int c : order) {
        if (c < 0 || c >= n || seen[c]) return false;
        seen[c] = 1;
    }
    const int old_count = model::bead_count;
    std::vector<BeadDataSource> sources;
    sources.reserve(static_cast<size_t>(old_count));
    // Records and positions are copied first because the loop overwrites the arrays it would
    // otherwise still be reading.
    const std::vector<Component> records(model::component_table, model::component_table + n);
    const std::vector<Point> positions(model::bead_positions, model::bead_positions + old_count);
    BeadRenumbering old_to_new(static_cast<size_t>(old_count), -1);
    int next = 0;
    for (int c = 0; c < n; c++) {
        const Component& from = records[order[c]];
        Component& to = model::component_table[c];
        to = from;
        to.first_bead = next;
        // sources is indexed by the new bead number and holds the old one; old_to_new is its
        // inverse. For components 0..2 and 3..4 with order {1, 0}, sources names beads 3, 4, 0, 1,
        // 2 and old_to_new is 2, 3, 4, 0, 1.
        for (int k = from.first_bead; k <= from.last_bead; k++) {
            sources.push_back({k, -1, 0.0});
            model::bead_positions[next] = positions[k];
            old_to_new[k] = next++;
        }
        to.last_bead = next - 1;
    }
    // By now the records hold their final bead ranges. The listeners are told last, when data and
    // neighbours already match the new numbering.
    carry_bead_data(sources);
    rebuild_neighbour_arrays();
    notify_bead_renumbering(old_to_new);
    return true;
}

bool exchange_components(int a, int b) {
    if (a < 0 || a >= model::component_count || b < 0 || b >= model::component_count) return false;
    if (a > b) std::swap(a, b);
    // The new order of the beads: a's range and b's range change places.
    const int old_count = model::bead_count;
    // Must be built before the conversion below, while the component table still describes the old
    // bead ranges.
    std::vector<BeadDataSource> sources;
    sources.reserve(static_cast<size_t>(old_count));
    for (int c = 0; c < model::component_count; c++) {
        const Component& from = model::component_table[c == a ? b : c == b ? a : c];
        for (int k = from.first_bead; k <= from.last_bead; k++) sources.push_back({k, -1, 0.0});
    }
    take_undo_snapshot();
    Knot knot;
    scene_to_knot(knot);
    swap_filaments(knot, a, b);
    renumber_filaments(knot);
    if (!knot_to_scene(knot)) return false;
    BeadRenumbering old_to_new(static_cast<size_t>(old_count), -1);
    // The source list fits only if the conversion kept the number of beads. If it did not, no data
    // is carried and each map entry stays -1, giving the old beads no new number.
    if (model::bead_count == old_count) {
        carry_bead_data(sources);
        for (int k = 0; k < model::bead_count; k++) old_to_new[sources[k].a] = k;
    }
    notify_bead_renumbering(old_to_new);
    spread_component_hues();
    prm::locdirty = 1;
    prm::dirty = 1;
    return true;
}

namespace {

// The component order of an option of `swap`, from a knot whose filaments carry their
// component numbers; false after a report (nothing changes).
bool sorted_component_order(const CommandArgs& args, std::vector<int>* order) {
    const char* option = args.word(1);
    const int nargs = args.count();
    Knot knot;
    scene_to_knot(knot);
    renumber_filaments(knot);
    const int n = model::component_count;
    order->assign(static_cast<size_t>(n), 0);
    const std::optional<SwapWord> choice = args.option(1, kSwapWords);
    const bool up = choice == SwapWord::up, down = choice == SwapWord::down;
    if (up || down) {
        // long long keeps -k defined even for the smallest int. With four components, up 1 gives
        // by = 1 and the order {3, 0, 1, 2}; down 1 gives by = 3 and {1, 2, 3, 0}.
        const long long k = nargs >= 2 ? args.integer(2) : 1;
        const int by = static_cast<int>((((up ? k : -k) % n) + n) % n);
        for (int i = 0; i < n; i++) (*order)[(i + by) % n] = i;
        return true;
    }
    if (choice == SwapWord::random) {
        sort_filaments(knot, 3);
    } else if (choice == SwapWord::size) {
        sort_filaments(knot, 0);
    } else if (choice == SwapWord::length) {
        sort_filaments(knot, 6);
    } else if (choice == SwapWord::zold) {
        sort_filaments(knot, 2);
    } else if (choice == SwapWord::znew) {
        sort_filaments(knot, 1);
    } else if (choice == SwapWord::rev) {
        sort_filaments(knot, 5);
    } else if (choice == SwapWord::dir) {
        Point direction{};
        // Three numeric values, integer or real, are taken as the vector. Otherwise a single
        // two-character word is needed: "-y" gives (0, -1, 0).
        if (nargs >= 4 && args.kind(2) != kKindText && args.kind(3) != kKindText &&
            args.kind(4) != kKindText) {
            direction = Point{args.real(2), args.real(3), args.real(4)};
        } else if (nargs == 2 && std::strlen(args.word(2)) == 2 &&
                   (args.word(2)[0] == '+' || args.word(2)[0] == '-')) {
            const double sign = args.word(2)[0] == '+' ? 1.0 : -1.0;
            switch (args.word(2)[1]) {
                case 'x': direction.x = sign; break;
                case 'y': direction.y = sign; break;
                case 'z': direction.z = sign; break;
                default: report_formatted("!unknown direction `%c'", args.word(2)[1]); return false;
            }
        } else {
            report_message("!incorrect usage of command");
            return false;
        }
        sort_filaments_along_direction(knot, direction);
    } else {
        report_formatted("!unknown option `%s'", option);
        return false;
    }
    // The filaments were numbered before sorting, so reading their numbers in the sorted sequence
    // gives the old index for each new place, as reorder_components expects.
    int c = 0;
    for (const Filament& f : knot.filaments) (*order)[c++] = f.number;
    return true;
}

}  // namespace

void swap_components(const CommandArgs& args) {
    const int nargs = args.count();
    if (model::component_count < 2) {
        print_output_text("nothing to swap\n");
        return;
    }
    // Up to two arguments, all integers, select the exchange of a pair, and no arguments at all
    // count as that form too. Anything else is treated as an option.
    bool numbers = nargs <= 2;
    for (int k = 1; k <= nargs && numbers; k++) numbers = args.kind(k) == kKindInteger;
    if (!numbers) {
        std::vector<int> order;
        // A refused option returns before the snapshot, so it leaves no undo step behind.
        if (!sorted_component_order(args, &order)) return;
        take_undo_snapshot();
        reorder_components(order);
        spread_component_hues();
        prm::locdirty = 1;
        prm::dirty = 1;
        return;
    }
    int a = args.integer(1), b = args.integer(2);
    if (nargs == 0) a = random_integer(0, model::component_count);
    if (nargs <= 1) {
        // a component other than a
        b = random_integer(0, model::component_count - 1);
        // Stepping over a keeps b different from it without drawing again: with a = 1, a draw of 0
        // stays 0 and a draw of 1 becomes 2.
        if (b >= a) b++;
    }
    if (prm::verbose > 1) print_printf("%d and %d\n", a, b);
    if (!exchange_components(a, b) && prm::verbose) report_message("!no component with that number");
}

// The copy goes after the existing beads and components, so no existing number changes and the
// renumber listeners need not be told.
void duplicate_component(int component) {
    if (component < 0 || component >= model::component_count) {
        report_formatted_int("!illegal value (%d) for parameter", component);
        return;
    }
    const int n = component_bead_count(component);
    // Room for n beads and one component must be secured before anything is written past the
    // current counts; on failure the link is unchanged.
    if (!reserve_construction_space(n, 1, false)) return;
    const Component source = model::component_table[component];
    const Point offset{prm::dofx, prm::dofy, prm::dofz};
    for (int k = 0; k < n; k++)
        point_add(model::bead_positions[model::bead_count + k], model::bead_positions[source.first_bead + k],
                  offset);
    const int c = model::component_count++;
    // The whole record is copied and then only its bead range replaced: with 20 beads present, a
    // copy of a five-bead component gets 20..24. bead_count must still have its old value here, so
    // it is raised afterwards.
    model::component_table[c] = source;
    model::component_table[c].first_bead = model::bead_count;
    model::component_table[c].last_bead = model::bead_count + n - 1;
    model::bead_count += n;
    rebuild_component_neighbours(c);
    reset_after_edit();
    prm::dirty = 1;
}

void duplicate_components(const char* word, int component) {
    const std::optional<DuplicateWord> which = match_option_row(word, kDuplicateWords);
    if (which == DuplicateWord::all) {
        // all or nothing: the room for every copy first
        const int present = model::component_count;
        if (present == 0) return;
        if (!reserve_construction_space(model::bead_count, present, false)) return;
        // present was fixed beforehand, so the copies are not copied again: three components
        // become six, with component c copied to 3 + c.
        for (int c = 0; c < present; c++) duplicate_component(c);
    } else if (which == DuplicateWord::last) {
        // In an empty model this passes -1, which duplicate_component reports as an illegal value,
        // whereas "all" returns silently.
        duplicate_component(model::component_count - 1);
    } else {
        duplicate_component(component);
    }
    if (prm::auto_colour) spread_component_hues();
}
