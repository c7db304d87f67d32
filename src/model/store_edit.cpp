#include "model/store_edit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/strings.h"
#include "model/bead_angles.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/current_link.h"
#include "model/knot.h"
#include "model/knot_ops.h"
#include "model/segment.h"
#include "model/snapshots.h"
#include "model/store_listeners.h"
#include "model/store_room.h"

using namespace model;

namespace {

void raise_dirty_flags() {
    prm::locdirty = 1;
    prm::dirty = 1;
}

// True when the word is a plain number (the integer argument it stands for).
bool is_number_word(const char* word) {
    int i;
    double d;
    const signed char kind = parse_word_value(word, &i, &d);
    return kind == kKindInteger || kind == kKindReal;
}

void set_closed_range(int value, int from, int to) {
    for (int c = std::max(0, from); c <= std::min(component_count - 1, to); c++)
        component_table[c].closed = value;
    raise_dirty_flags();
}

double edge_length_at(int j) { return point_distance(bead_positions[j], bead_positions[bead_next[j]]); }

double force_magnitude(int b) { return point_length(bead_forces[b]); }

// Per-bead data of the beads that survive a knot round trip which kept the old
// beads [from, from + count) at the front, the rest removed.
std::vector<BeadDataSource> sources_of_kept_range(int from, int count) {
    std::vector<BeadDataSource> s(count);
    for (int k = 0; k < count; k++) s[k] = {from + k, -1, 0.0};
    return s;
}

int refused_moves() { return refused_bead_moves ? refused_bead_moves() : 0; }

}  // namespace

// ---------------------------------------------------------------------------
// Opening and closing

void set_all_components_closed(bool closed) { set_closed_range(closed ? 1 : 0, 0, component_count - 1); }

void set_components_closed(bool closed, const CommandArgs& line) {
    const int value = closed ? 1 : 0;
    const int nargs = line.count();
    const char* option = line.word(1);
    const char* second_word = line.word(2);
    const int first_number = line.integer(1), second_number = line.integer(2), third_number = line.integer(3);
    constexpr OptionRow<bool> kTo[] = {{"to", true}};
    switch (match_option(option, {"all", "info", "toggle"})) {
        case 0:  // all
            set_closed_range(value, 0, component_count - 1);
            return;
        case 1:  // info
            for (int c = 0; c < component_count; c++)
                print_printf("%s %d\n", component_table[c].closed ? "close" : "open", c);
            return;
        case 2:  // toggle
            for (int c = 0; c < component_count; c++) component_table[c].closed = !component_table[c].closed;
            raise_dirty_flags();
            return;
        default: break;
    }
    if (nargs == 0) {
        for (int c = 0; c < component_count; c++) {
            print_printf("Component #%d is %s", c, component_table[c].closed ? "closed.  " : "opened.  ");
            if (c % 3 == 2) print_output_text("\n");
        }
        print_output_text("\n");
        return;
    }
    // The remaining forms take component numbers; any other word is unknown.
    const bool numbers = is_number_word(option) && (nargs < 2 || nargs == 3 || is_number_word(second_word));
    if (numbers && nargs == 3 && match_option_row(second_word, kTo)) {
        set_closed_range(value, std::min(first_number, third_number), std::max(first_number, third_number));
        return;
    }
    if (numbers && nargs == 1) {
        set_closed_range(value, first_number, first_number);
        return;
    }
    if (numbers && nargs == 2) {
        set_closed_range(value, std::min(first_number, second_number), std::max(first_number, second_number));
        return;
    }
    report_formatted("!unknown option `%s'", option);
}

// ---------------------------------------------------------------------------
// Collapsing nearly straight beads

void collapse_straight_beads(double threshold) {
    std::fill(bead_marks, bead_marks + bead_count, 0);
    for_each_edge([&](int j, int) {
        const int b = bead_next[j];
        if (bead_edge_angle(b) > threshold) bead_marks[b] = 1;
    });
    for (int c = 0; c < component_count; c++)
        if (!component_table[c].closed) {
            bead_marks[component_table[c].first_bead] = 0;
            bead_marks[component_table[c].last_bead] = 0;
        }
    int count = 0;
    for (int b = 0; b < bead_count; b++) {
        if (b & 1) bead_marks[b] = 0;
        if (bead_marks[b]) count++;
    }
    if (count > 0) {
        print_printf("collapsing edges by removing %d bead%s\n", count, count >= 2 ? "s" : "");
        take_undo_snapshot();
        remove_marked_beads();
    } else {
        print_output_text("no edges collapsed\n");
    }
}

void remove_marked_beads() {
    // Checked before anything changes, so a refusal leaves the store as it was.
    for (int c = 0; c < component_count; c++) {
        const Component& k = component_table[c];
        int kept = 0;
        for (int b = k.first_bead; b <= k.last_bead; b++) kept += bead_marks[b] == 0;
        if (!k.closed && kept < 2) {
            report_message("!open component collapsed to less than 2 beads!!  this can't happen!!");
            return;
        }
    }
    for (int c = 0; c < component_count; c++) {
        const Component& k = component_table[c];
        int kept = 0;
        for (int b = k.first_bead; b <= k.last_bead; b++) kept += bead_marks[b] == 0;
        if (k.closed && kept < 3) std::fill(bead_marks + k.first_bead, bead_marks + k.last_bead + 1, 0);
    }
    if (component_count == 0) bead_count = 0;
    compact_beads(bead_marks);
    raise_dirty_flags();
    write_store_mirrors();
}

// ---------------------------------------------------------------------------
// Deleting

int bead_with_least_force(double* magnitude) {
    int best = -1;
    double least = 0;
    for (int b = 0; b < bead_count; b++) {
        const double m = force_magnitude(b);
        if (best < 0 || m < least) best = b, least = m;
    }
    if (magnitude) *magnitude = least;
    return best;
}

int delete_beads_by_policy(DeletePolicy policy, std::optional<int> number, std::optional<double> angle) {
    switch (policy) {
        case DeletePolicy::bead:
        case DeletePolicy::unchecked_bead:
            if (number)
                delete_bead_with_option(*number, policy == DeletePolicy::unchecked_bead ? 1 : 0);
            else
                report_message("!missing bead number");
            break;
        case DeletePolicy::minaccel: delete_bead(bead_count < 2 ? 0 : bead_with_least_force()); break;
        case DeletePolicy::downto: {
            const int asked = number.value_or(0);
            int target = asked;
            if (asked < 0) {
                target = bead_count + asked;
                if (target < 6) target = 5;
            }
            if (prm::dbfail > 0 && bead_count > target) {
                int failures = 0;
                while (failures < prm::dbfail && bead_count > target)
                    if (!delete_bead(random_integer(0, bead_count))) failures++;
            }
            break;
        }
        case DeletePolicy::rrobin:
            if (bead_count > 0) {
                const int start = random_integer(0, bead_count);
                for (int i = 0; i < bead_count; i++) delete_bead((start + i) % bead_count);
            }
            break;
        case DeletePolicy::open: delete_open_components(); break;
        case DeletePolicy::random:
            if (component_count > 0) delete_component(random_integer(0, component_count));
            break;
        case DeletePolicy::collapse: collapse_straight_beads(angle.value_or(kStraightBeadAngle)); break;
        case DeletePolicy::all: delete_all_components(); break;
        case DeletePolicy::last: delete_component(component_count - 1); break;
        case DeletePolicy::component: delete_component(number.value_or(0)); break;
    }
    write_store_mirrors();
    return component_count;
}

namespace {
// `us-bead` is the whole word; the others may be shortened, tried in this order.
constexpr OptionRow<DeletePolicy> kDeletePolicies[] = {
    {"us-bead", DeletePolicy::unchecked_bead, OptionMatch::exact},
    {"bead", DeletePolicy::bead},
    {"minaccel", DeletePolicy::minaccel},
    {"downto", DeletePolicy::downto},
    {"rrobin", DeletePolicy::rrobin},
    {"open", DeletePolicy::open},
    {"random", DeletePolicy::random},
    {"collapse", DeletePolicy::collapse},
    {"all", DeletePolicy::all},
    {"last", DeletePolicy::last},
};
}  // namespace

int delete_beads_from_line(const CommandArgs& line) {
    const int nargs = line.count();
    if (prm::Debug)
        write_text(stderr, format_string("which = %d, which2 = %d, what = %s\n", line.integer(1),
                                         line.integer(2), line.word(1))
                               .c_str());
    const std::optional<DeletePolicy> policy = line.option(1, kDeletePolicies);
    switch (policy.value_or(DeletePolicy::component)) {
        case DeletePolicy::bead:
        case DeletePolicy::unchecked_bead:
            return delete_beads_by_policy(*policy,
                                          nargs == 2 ? std::optional<int>(line.integer(2)) : std::nullopt);
        case DeletePolicy::downto: return delete_beads_by_policy(*policy, line.integer(2));
        case DeletePolicy::collapse:
            return delete_beads_by_policy(*policy, std::nullopt,
                                          nargs >= 2 ? std::optional<double>(line.real(2)) : std::nullopt);
        case DeletePolicy::component:
            if (!line.require(1, "needs an argument")) {
                write_store_mirrors();
                return component_count;
            }
            return delete_beads_by_policy(DeletePolicy::component, line.integer(1));
        default: return delete_beads_by_policy(*policy);
    }
}

void delete_all_components() {
    take_undo_snapshot();
    for (int c = 0; c < component_count; c++) {
        component_table[c].flags = 0;
        component_table[c].name[0] = 0;
    }
    replace_heap_string(&knot_name, nullptr);  // the names went with the link
    const int old_count = bead_count;
    bead_count = 0;
    component_count = 0;
    cluster_count = 0;
    notify_bead_renumbering(BeadRenumbering(old_count, -1));
    reset_after_edit();
}

void delete_component(int index) {
    if (index < 0 || index >= component_count) return;
    take_undo_snapshot();
    const int old_count = bead_count;
    const int first = component_table[index].first_bead;
    const int removed = component_bead_count(index);
    const int expected = bead_count - removed;
    Knot knot;
    scene_to_knot(knot);
    delete_filament(knot, index);
    if (!knot_to_scene(knot)) return;
    if (bead_count == expected) {
        // the beads behind the deleted range move down with all their data
        std::vector<BeadDataSource> sources(bead_count);
        for (int k = 0; k < bead_count; k++) sources[k] = {k < first ? k : k + removed, -1, 0.0};
        carry_bead_data(sources);
        notify_bead_renumbering(renumbering_deleting_range(old_count, first, removed));
    } else {
        notify_bead_renumbering(BeadRenumbering(old_count, -1));
    }
    spread_hues_after_edit();
    prm::dirty = 1;
    reset_after_edit();
}

void delete_selected_components(int keep_selected) {
    take_undo_snapshot();
    for (int c = component_count - 1; c >= 0; c--) {
        const bool selected = (component_table[c].flags & kComponentSelected) != 0;
        if (selected != (keep_selected != 0)) delete_component(c);
    }
}

void keep_only_component(int index) {
    if (index < 0 || index >= component_count) {
        report_formatted_int("!invalid parameter `%d", index);
        return;
    }
    take_undo_snapshot();
    const int old_count = bead_count;
    const int first = component_table[index].first_bead;
    const int count = component_bead_count(index);
    Knot knot;
    scene_to_knot(knot);
    keep_only_filament(knot, index);
    if (!knot_to_scene(knot)) return;
    if (bead_count == count) {
        carry_bead_data(sources_of_kept_range(first, count));
        notify_bead_renumbering(renumbering_keeping_range(old_count, first, count));
    } else {
        notify_bead_renumbering(BeadRenumbering(old_count, -1));
    }
}

void delete_open_components() {
    if (component_count <= 0) {
        print_output_text("nothing to reap\n");
        return;
    }
    take_undo_snapshot();
    const int old_count = bead_count;
    BeadRenumbering old_to_new(old_count, -1);
    int kept = 0;
    for (int c = 0; c < component_count; c++) {
        const Component& k = component_table[c];
        if (!k.closed) continue;
        for (int b = k.first_bead; b <= k.last_bead; b++) old_to_new[b] = kept++;
    }
    Knot knot;
    scene_to_knot(knot);
    const size_t before = knot.filaments.size();
    knot.filaments.remove_if([](const Filament& f) { return !f.closed; });
    if (knot.filaments.size() == before) return;
    if (!knot_to_scene(knot)) return;
    notify_bead_renumbering(bead_count == kept ? old_to_new : BeadRenumbering(old_count, -1));
    spread_hues_after_edit();
    prm::dirty = 1;
}

// ---------------------------------------------------------------------------
// Splitting

void mark_edges_by_length(double unit) {
    for (int c = 0; c < component_count; c++)
        for (int j = component_table[c].first_bead; j <= component_table[c].last_bead; j++) {
            // very short units would overflow a mark; the room check refuses such splits
            const double m = std::trunc(edge_length_at(j) / unit);
            bead_marks[j] = !(m < (double)(INT_MAX / 4)) ? INT_MAX / 4 : (int32_t)m;
        }
}

void mark_stuck_edges() {
    if (prm::itstuck > 0) prm::ittarget = prm::iteration + prm::itstuck;
    for_each_edge_pair([](int j, int, int k, int) {
        Point pa, pb;
        const double d = segment_segment_distance(bead_positions[j], bead_positions[bead_next[j]],
                                                  bead_positions[k], bead_positions[bead_next[k]], pa, pb);
        if (d <= prm::stuthresh) bead_marks[j] = bead_marks[k] = 1;
    });
}

void mark_beads_with_most_force(int n) {
    std::fill(bead_marks, bead_marks + bead_count, 0);
    // once every force is zero further passes mark the same bead again
    n = std::min(n, bead_count);
    for (int pass = 0; pass < n; pass++) {
        int best = -1;
        double most = -1;
        for (int b = 0; b < bead_count; b++) {
            const double m = force_magnitude(b);
            if (m > most) most = m, best = b;
        }
        if (best < 0) return;
        bead_marks[best] = 1;
        bead_marks[bead_prev[best]] = 1;
        bead_forces[best] = Point{};
    }
}

void insert_beads_in_edge(int a, int b, int n, int first_new) {
    if (bead_count > prm::maxsplit || n <= 0) return;
    const Point pa = bead_positions[a], pb = bead_positions[b];
    const Point va = bead_velocities[a], vb = bead_velocities[b];
    const double ra = bead_rmass[a], rb = bead_rmass[b];
    const double step = 1.0 / (n + 1);
    double f = 0;
    bead_next[a] = first_new;
    for (int k = 1; k <= n; k++) {
        const int idx = first_new + k - 1;
        f += step;
        bead_prev[idx] = k == 1 ? a : idx - 1;
        bead_next[idx] = k == n ? b : idx + 1;
        bead_positions[idx] =
            Point{(1 - f) * pa.x + f * pb.x, (1 - f) * pa.y + f * pb.y, (1 - f) * pa.z + f * pb.z};
        bead_velocities[idx] =
            Point{(1 - f) * va.x + f * vb.x, (1 - f) * va.y + f * vb.y, (1 - f) * va.z + f * vb.z};
        bead_rmass[idx] = (1 - f) * ra + f * rb;
        // free slots may hold data of beads deleted earlier
        bead_forces[idx] = Point{};
        if (bead_flags && idx < bead_capacity) bead_flags[idx] = 0;
    }
    bead_prev[b] = first_new + n - 1;
}

void split_components_redux(int n) {
    if (n <= 1) {
        report_message("!provide a splitting value of at least 2");
        return;
    }
    long long edges = 0;
    for (int c = 0; c < component_count; c++)
        edges += std::max(0, last_edge_start(c) - component_table[c].first_bead + 1);
    const long long added = edges * (n - 1);
    if (!reserve_construction_space((int)std::min<long long>(added, INT_MAX - 1 - bead_count), 0, false))
        return;
    take_undo_snapshot();
    // where each bead of the subdivided link comes from: old bead i of a component
    // becomes bead i·n, the n - 1 beads behind it divide its edge
    std::vector<BeadDataSource> sources;
    sources.reserve(bead_count + added);
    for (int c = 0; c < component_count; c++) {
        const Component& k = component_table[c];
        for (int b = k.first_bead; b <= k.last_bead; b++) {
            sources.push_back({b, -1, 0.0});
            if (b > last_edge_start(c)) continue;
            for (int s = 1; s < n; s++) sources.push_back({b, bead_next[b], (double)s / n});
        }
    }
    const int old_count = bead_count;
    Knot knot;
    scene_to_knot(knot);
    subdivide_edges_in_knot(knot, n);
    if (!knot_to_scene(knot)) return;
    BeadRenumbering old_to_new(old_count, -1);
    if ((size_t)bead_count == sources.size()) {
        carry_bead_data(sources);
        for (size_t k = 0; k < sources.size(); k++)
            if (sources[k].b < 0) old_to_new[sources[k].a] = (int)k;
    }
    notify_bead_renumbering(old_to_new);
    raise_dirty_flags();
}

// The first edge a split by length would divide whose length is infinite or undefined,
// or -1; such an edge has no number of pieces.
static int first_edge_without_finite_length() {
    for (int c = 0; c < component_count; c++)
        for (int j = component_table[c].first_bead; j <= last_edge_start(c); j++)
            if (!std::isfinite(edge_length_at(j))) return j;
    return -1;
}

namespace {
constexpr OptionRow<SplitForm> kSplitForms[] = {
    {"redux", SplitForm::redux},
    {"stuck", SplitForm::stuck},
    {"cylinder", SplitForm::cylinder},
    {"maxaccel", SplitForm::most_force},
    {"smaxaccel", SplitForm::most_force_if_stuck},
};
}  // namespace

void split_cylinders_from_line(const CommandArgs& line) {
    const int nargs = line.count();
    const SplitForm form =
        line.option(1, kSplitForms).value_or(nargs == 1 ? SplitForm::by_length : SplitForm::every_edge);
    // redux reads its count whether or not the line has one
    const std::optional<int> number =
        nargs >= 2 || form == SplitForm::redux ? std::optional<int>(line.integer(2)) : std::nullopt;
    const std::optional<int> pieces = nargs >= 3 ? std::optional<int>(line.integer(3)) : std::nullopt;
    split_cylinders(form, number, pieces, line.real(1));
}

void split_cylinders(SplitForm form, std::optional<int> number, std::optional<int> pieces, double length) {
    if (form == SplitForm::redux) {
        split_components_redux(number.value_or(0));
        return;
    }
    if (bead_count <= 0 || bead_count > prm::maxsplit) return;
    std::fill(bead_marks, bead_marks + bead_count, 0);
    switch (form) {
        case SplitForm::redux: return;
        case SplitForm::stuck:
            if (refused_moves() <= 0) return;
            mark_stuck_edges();
            break;
        case SplitForm::cylinder:
            if (!number || *number < 0 || *number >= bead_count) {
                print_output_text("split cyl <<cylinder number>> [<<number new beads>>]\n");
                return;
            }
            bead_marks[*number] = pieces.value_or(1);
            break;
        case SplitForm::most_force: mark_beads_with_most_force(number.value_or(1)); break;
        case SplitForm::most_force_if_stuck:
            if (refused_moves() <= 0) {
                print_output_text("ignoring...\n");
                return;
            }
            mark_beads_with_most_force(number.value_or(1));
            break;
        case SplitForm::by_length:
            if (!(length > 0)) {
                report_message("!provide a splitting length above 0");
                return;
            }
            if (const int edge = first_edge_without_finite_length(); edge >= 0) {
                report_formatted_int("!edge %d has no finite length to split", edge);
                return;
            }
            mark_edges_by_length(length);
            break;
        case SplitForm::every_edge: std::fill(bead_marks, bead_marks + bead_count, 1); break;
    }
    for (int c = 0; c < component_count; c++)
        if (!component_table[c].closed) bead_marks[component_table[c].last_bead] = 0;
    if (cluster_count > 0 && bead_flags) {
        for (int b = 0; b < bead_count; b++)
            if (bead_flags[b]) {
                const Component& k = component_table[find_component_of_bead(b)];
                std::fill(bead_marks + k.first_bead, bead_marks + k.last_bead + 1, 0);
            }
    }
    long long total = 0;
    for (int b = 0; b < bead_count; b++) total += bead_marks[b];
    if (total <= 0) return;
    if (!reserve_construction_space((int)std::min<long long>(total, INT_MAX - 1 - bead_count), 0, false))
        return;
    take_undo_snapshot();
    const int old_count = bead_count;
    int next_free = bead_count;
    const double min_piece = prm::minsplitfactor * prm::close;
    for (int c = 0; c < component_count; c++)
        for (int l = component_table[c].first_bead; l <= component_table[c].last_bead; l++) {
            const int m = bead_marks[l];
            if (m <= 0) continue;
            const double piece = edge_length_at(l) / (m + 1);
            if (piece > min_piece) {
                insert_beads_in_edge(l, bead_next[l], m, next_free);
                next_free += m;
            }
        }
    bead_count = next_free;
    montonize(old_count);
    prm::dirty = 1;
}

bool append_open_segment(const Point& a, const Point& b) {
    if (bead_count + 2 > bead_capacity || component_count + 1 > component_capacity) return false;
    const int c = component_count;
    Component& rec = component_table[c];
    set_component_defaults(rec);
    rec.closed = 0;
    rec.first_bead = bead_count;
    rec.last_bead = bead_count + 1;
    bead_positions[bead_count] = a;
    bead_positions[bead_count + 1] = b;
    bead_count += 2;
    component_count++;
    rebuild_neighbour_arrays();
    prm::dirty = 1;
    return true;
}
