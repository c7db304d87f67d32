/*
 * Carries out the `tholder,thold` command, from parsing its words to editing the holder table.
 * tholder_command first ensures that the table exists, then lists the holders, checks their
 * overlap, runs a sub-word or, when no sub-word matches, builds a new holder from the words. The
 * holders in use are the first tangle_holder_count records of one shared table, so a new one is
 * written at the count and a deletion closes its gap. Edits that reorder a holder's slots check
 * that holder again and set dirty. The cube builder replaces the beads, components and holders
 * together, after an undo snapshot.
 */
#include "tangles/tangle_holders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "tangles/distance_files.h"
#include "tangles/holder_selection.h"
#include "tangles/tangle_holder_records.h"
#include "tangles/tangle_holder_reset.h"
#include "tangles/tangle_holder_section.h"
#include "tangles/templates.h"

using namespace tangles;

namespace {

// Upper limit on a requested table size; allocate_tangle_holders refuses a larger number before it
// allocates.
constexpr int kMostTangleHolders = 4444;

enum HolderWord {
    kInit,
    kAlloc,
    kInstall,
    kInfo,
    kDelete,
    kShift,
    kSelect,
    kExit,
    kFlip,
    kHand,
    kCycle,
    kNormalize,
    kEmbed,
    kCube,
    kMass,
    kSwap,
    kReverse,
    kCurrent,
    kOauto,
    kAuto,
};
// Non-empty prefixes, first match wins (so s is shift, c cycle, a alloc); `check` is
// not among them: it counts only as the one word, spelled in full.
constexpr OptionRow<HolderWord> kHolderWords[] = {
    {"init", kInit},           {"alloc", kAlloc},     {"install", kInstall}, {"info", kInfo},
    {"delete", kDelete},       {"shift", kShift},     {"rotate", kShift},    {"select", kSelect},
    {"exit", kExit},           {"flip", kFlip},       {"hand", kHand},       {"cycle", kCycle},
    {"normalize", kNormalize}, {"embed", kEmbed},     {"cube", kCube},       {"mass", kMass},
    {"swap", kSwap},           {"reverse", kReverse}, {"current", kCurrent}, {"oauto", kOauto},
    {"auto", kAuto},
};

// Bounds an index by the holders in use, not by the capacity: with 3 holders 0 to 2 pass, while 3
// is reported even if the table has room. Callers stop on false, because the report is already
// out.
bool holder_index(int k) {
    if (k < 0 || k >= tangle_holder_count) {
        report_formatted_int("!no tangle holder with index of %d", k);
        return false;
    }
    return true;
}

// The count includes the sub-word, so `thold delete 2` has two arguments.
bool exact_arguments(const CommandArgs& args, int n) {
    if (args.count() != n) {
        report_formatted_int("!wrong number (%d) of arguments", args.count());
        return false;
    }
    return true;
}

// Moves every bead one slot down and the first into slot 3: (1, 4, 7, 2) becomes (4, 7, 2, 1).
// Four turns restore the order. Only the slot numbers change, so the caller has to check the
// holder again.
void rotate_slots(TangleHolder& t) {
    const int first = t.beads[0];
    for (int k = 0; k < 3; k++) t.beads[k] = t.beads[k + 1];
    t.beads[3] = first;
}

void list_holders() {
    print_printf("number of tangle holders is %d\n", tangle_holder_count);
    for (int h = 0; h < tangle_holder_count; h++) {
        const TangleHolder& t = tangle_holders[h];
        print_printf("%2d: %d %d %d %d, ", h, t.beads[0], t.beads[1], t.beads[2], t.beads[3]);
        print_printf("radius: %.3f, ", t.radius);
        print_printf("centre: %.2f %.2f %.2f, ", t.centre.x, t.centre.y, t.centre.z);
        print_output_text(t.left_handed ? "LHS: " : "RHS: ");
        print_printf("u: %.2f %.2f %.2f, ", t.u.x, t.u.y, t.u.z);
        print_printf("v: %.2f %.2f %.2f, ", t.v.x, t.v.y, t.v.z);
        print_printf("w: %.2f %.2f %.2f\n", t.w.x, t.w.y, t.w.z);
    }
}

// Prints commands that can be run again: the leading init empties the table, and each following
// line goes through make_holder, which reads the L or R as its fifth argument.
void print_holder_script() {
    print_output_text("thold init\n");
    for (int h = 0; h < tangle_holder_count; h++) {
        const TangleHolder& t = tangle_holders[h];
        print_printf("thold %d %d %d %d ", t.beads[0], t.beads[1], t.beads[2], t.beads[3]);
        print_output_text(t.left_handed ? "L" : "R");
        print_printf(" %f\n", t.mass);
    }
}

// Builds the record in the first free slot and raises the count only after the check has passed.
// Until then the slot is not in use, so an early return needs no cleaning up.
void make_holder(const CommandArgs& args) {
    ensure_tangle_holder_table();
    if (tangle_holder_count >= tangle_holder_capacity) {
        report_formatted_int("!too many (%d) tangle holders", tangle_holder_count);
        return;
    }
    if (args.count() < 4) {
        report_formatted_int("!wrong number of arguments (only %d given, need at least 4)\n", args.count());
        return;
    }
    int beads[4];
    // Bead numbers and end-point words may be mixed. parse_end_point has already reported a bad
    // word, hence the silent return.
    for (int k = 0; k < 4; k++) {
        if (args.is_number(k + 1))
            beads[k] = args.integer(k + 1);
        else if (!parse_end_point(args.word(k + 1), beads[k]))
            return;
    }
    // Clears what a deleted holder or a refused attempt may have left in this slot.
    TangleHolder& t = tangle_holders[tangle_holder_count];
    t = TangleHolder{};
    for (int k = 0; k < 4; k++) t.beads[k] = beads[k];
    t.mass = 1.0;
    if (args.count() > 4) {
        const char c = args.word(5)[0];
        if (c == '1' || c == 'L' || c == 'l') t.left_handed = 1;
    }
    // Compares the six pairs of the four beads; f0 and l0 of a one-bead component, for example,
    // name the same bead and are refused here.
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++)
            if (beads[i] == beads[j]) {
                report_formatted("!all four beads must be distinct (%d, %d, %d, %d)", beads[0], beads[1],
                                 beads[2], beads[3]);
                return;
            }
    // The index passed is the count itself, one past the last holder in use; raising the count is
    // what makes the record a holder.
    if (check_tangle_holder(tangle_holder_count, true)) {
        tangle_holder_count++;
        prm::dirty = 1;
    }
}

// The holder between the two open strings of a two-component link.
void holder_from_two_strings() {
    if (model::component_count != 2) {
        report_message("must have two components");
        return;
    }
    for (int c = 0; c < 2; c++)
        if (model::component_table[c].closed) {
            report_formatted_int("component #%d must be open", c);
            return;
        }
    // a and b are last minus first bead, one less than the number of beads. With a = b = 10 the
    // cuts are issued at 19, 12, 8 and 1, from high to low, and component 4 is deleted before
    // component 1. The last command comes back to tholder_command and so passes the same checks as
    // a typed one.
    const int a = model::component_table[0].last_bead - model::component_table[0].first_bead;
    const int b = model::component_table[1].last_bead - model::component_table[1].first_bead;
    execute_formatted_command("cut %d", a + b - 1);
    execute_formatted_command("cut %d", a + 2);
    execute_formatted_command("cut %d", a - 2);
    execute_command_string("cut 1");
    execute_command_string("delete 4");
    execute_command_string("delete 1");
    execute_command_string("tholder 1 4 7 2");
}

// The first word decides. End-point words reach make_holder because `f0` is not a prefix of
// `flip`, and numbers match no sub-word either.
COMMAND_HANDLER(tholder_command) {
    ensure_tangle_holder_table();
    const int count = args.count();
    if (count == 0) {
        list_holders();
        return;
    }
    // Tested before the prefix table, and only when it is the sole argument.
    if (count == 1 && std::strcmp(args.word(1), "check") == 0) {
        check_holder_overlap();
        return;
    }
    const std::optional<HolderWord> sub = args.option(1, kHolderWords);
    if (!sub) {
        make_holder(args);
        return;
    }
    switch (*sub) {
        case kInit:
            clear_tangle_holders();
            print_output_text("tangle holders initialized (cleared)\n");
            break;
        case kAlloc: allocate_tangle_holders(args.integer(2)); break;
        case kInstall:
            if (count < 3)
                install_tangle_template(args.word(2));
            else
                report_formatted_int("!wrong number of arguments (%d)", count);
            break;
        case kInfo: print_holder_script(); break;
        case kDelete: {
            if (!exact_arguments(args, 2)) break;
            const int k = args.integer(2);
            if (!holder_index(k)) break;
            // Moves the later holders down by one, which keeps their order but lowers each of
            // their indices.
            for (int h = k; h + 1 < tangle_holder_count; h++) tangle_holders[h] = tangle_holders[h + 1];
            tangle_holder_count--;
            prm::dirty = 1;
            print_printf("tangle holder #%d deleted\n", k);
            break;
        }
        case kShift: {
            if (!exact_arguments(args, 3)) break;
            const int k = args.integer(2);
            if (!holder_index(k)) break;
            // Brings any turn into 0 to 3, since % keeps the sign in C++: -1 gives (-1 + 4) % 4 =
            // 3, and three turns down equal one turn up. A multiple of four changes nothing and
            // leaves dirty alone.
            const int m = ((args.integer(3) % 4) + 4) % 4;
            if (m == 0) break;
            for (int r = 0; r < m; r++) rotate_slots(tangle_holders[k]);
            check_tangle_holder(k);
            prm::dirty = 1;
            break;
        }
        case kSelect: start_holder_selection(); break;
        case kExit: end_holder_selection(); break;
        case kFlip: {
            if (!exact_arguments(args, 2)) break;
            const int k = args.integer(2);
            if (!holder_index(k)) break;
            // Exchanges the beads within the pairs 0-1 and 2-3: (1, 4, 7, 2) becomes (4, 1, 2, 7).
            int* b = tangle_holders[k].beads;
            std::swap(b[0], b[1]);
            std::swap(b[2], b[3]);
            check_tangle_holder(k);
            prm::dirty = 1;
            break;
        }
        case kHand: {
            if (!exact_arguments(args, 2)) break;
            const int k = args.integer(2);
            if (!holder_index(k)) break;
            // Changes the orientation and reverses the slot order together: (1, 4, 7, 2) becomes
            // (2, 7, 4, 1).
            TangleHolder& t = tangle_holders[k];
            t.left_handed = !t.left_handed;
            std::swap(t.beads[0], t.beads[3]);
            std::swap(t.beads[1], t.beads[2]);
            check_tangle_holder(k);
            prm::dirty = 1;
            break;
        }
        case kCycle: {
            if (tangle_holder_count < 2) break;
            long long n = count >= 2 ? args.integer(2) : 1;
            const long long c = tangle_holder_count;
            if (n < 0) n += c * (-n / c + 1);
            print_printf("cycle by %lld\n", n % c);
            break;
        }
        case kNormalize: check_tangle_holders(1); break;
        // Without a radius, -1 makes embed_holder_beads keep each holder's own.
        case kEmbed: embed_holder_beads(count >= 2 ? args.real(2) : -1); break;
        // count - 1 is the number of values after the word: `thold cube 5 3` passes 2, so n and d
        // are taken from the command and r keeps its default of 1.
        case kCube: build_holder_cube(args.integer(2), count - 1, args.real(3), args.real(4)); break;
        case kMass: {
            const int k = args.integer(2);
            if (!holder_index(k)) break;
            tangle_holders[k].mass = args.real(3);
            break;
        }
        case kSwap:
            if (tangle_holder_count >= 2) swap_tangle_holders(args.integer(2), args.integer(3));
            break;
        case kReverse:
            if (tangle_holder_count < 2) break;
            // Works inwards from both ends; with an odd number of holders the middle one stays
            // where it is. Each exchange prints its own line.
            for (int i = 0, j = tangle_holder_count - 1; i < j; i++, j--) swap_tangle_holders(i, j);
            break;
        case kCurrent: holder_from_two_strings(); break;
        case kOauto: holders_by_simulated_clicks(); break;
        case kAuto: holders_around_points(); break;
    }
}

COMMAND_HANDLER(zangle_command) { load_knot_by_fraction(words[1]); }

}  // namespace

void register_tholder_commands() {
    register_tangle_holder_section();
    install_holder_selection();
    register_command("zangle", zangle_command);
    register_command("tholder,thold", tholder_command);
}

// Only ever enlarges the table. A request up to the present capacity, zero and negative numbers
// included, just prints that capacity.
void allocate_tangle_holders(int n) {
    if (n > kMostTangleHolders) {
        report_formatted_int("!absurd number (%d) of tangle holders requested", n);
        return;
    }
    if (n <= tangle_holder_capacity) {
        print_printf("maximum number of tangle holders is %d\n", tangle_holder_capacity);
        return;
    }
    // The parentheses value-initialise the records, so those beyond the copied holders do not
    // start with indeterminate contents. The copying has to come before the table is replaced,
    // because it reads the old one.
    TangleHolder* table = new TangleHolder[static_cast<size_t>(n)]();
    // the holders in use are carried over into the larger table
    for (int h = 0; h < tangle_holder_count && tangle_holders; h++) table[h] = tangle_holders[h];
    replace_tangle_holder_table(table, n);
    if (prm::Debug)
        print_printf("%d tangle holders allocated (%d bytes)\n", n,
                     static_cast<int>(n * sizeof(TangleHolder)));
}

// If component 3 runs from bead 12 to bead 20, `f3` gives 12 and `l3` gives 20. The bead is
// written only on success.
bool parse_end_point(const char* word, int& bead) {
    if (std::strlen(word) < 2) {
        report_formatted("!invalid argument `%s', should be something like `f0', `l2' and so on", word);
        return false;
    }
    if (word[0] != 'f' && word[0] != 'l') {
        report_formatted("!first character of `%s' must be a `f' or an `l'", word);
        return false;
    }
    const int c = std::atoi(word + 1);
    if (c < 0 || c >= model::component_count) {
        report_formatted_int("!invalid component number of %d", c);
        return false;
    }
    bead = word[0] == 'f' ? model::component_table[c].first_bead : model::component_table[c].last_bead;
    return true;
}

// Exchanges whole records, so beads, frame, radius and mass move together and only the indices
// differ afterwards. Equal indices return without a message and without setting dirty.
void swap_tangle_holders(int i, int j) {
    if (!holder_index(i) || !holder_index(j)) return;
    if (i == j) return;
    prm::dirty = 1;
    print_printf("swapping %d and %d\n", i, j);
    std::swap(tangle_holders[i], tangle_holders[j]);
}

// Places slot k at 45 + 90k degrees in the plane of the holder's u and v, measured from its
// centre. For radius 1 slot 0 lands at centre + 0.707 u + 0.707 v, provided u and v are unit
// vectors at right angles. The frame is read as stored, so it must be up to date before the call.
void embed_holder_beads(double r) {
    static const double angles[4] = {45, 135, 225, 315};
    for (int h = 0; h < tangle_holder_count; h++) {
        TangleHolder& t = tangle_holders[h];
        prm::dirty = 1;
        if (r > 0) t.radius = r;
        for (int k = 0; k < 4; k++) {
            const double a = angles[k] * M_PI / 180, c = std::cos(a), s = std::sin(a);
            const int b = t.beads[k];
            // A slot that names no present bead is skipped; writing there would fall outside the
            // beads in use.
            if (b < 0 || b >= model::bead_count) continue;
            model::bead_positions[b] = Point{t.centre.x + t.radius * (c * t.u.x + s * t.v.x),
                                             t.centre.y + t.radius * (c * t.u.y + s * t.v.y),
                                             t.centre.z + t.radius * (c * t.u.z + s * t.v.z)};
        }
    }
}

// Replaces the whole link. Twelve strings join six holders, each string having its two ends at
// different holders, and the beads between are spread evenly. Refused sizes return before anything
// is changed.
void build_holder_cube(int n, int kind, double d_given, double r_given) {
    double d = 2, r = 1;
    if (kind <= 0) n = 2;
    if (kind >= 2) d = d_given;
    if (kind >= 3) r = r_given;
    if (n <= 1) {
        report_message("!number of beads per component must be at least 2");
        return;
    }
    // Multiplied in 64 bits, so that a huge n is refused by the comparison instead of overflowing
    // an int.
    const long long total = 12LL * n;
    if (total > model::bead_capacity) {
        report_formatted("!too many beads (%lld) per component", total);
        return;
    }
    ensure_tangle_holder_table();
    // Has to precede the new counts, or the snapshot would hold the half-changed link.
    take_undo_snapshot();
    model::bead_count = static_cast<int>(total);
    model::component_count = 12;
    for (int k = 0; k < 12; k++) {
        // Beads are numbered string by string: with n = 5 component 2 has beads 10 to 14.
        model::component_table[k].first_bead = k * n;
        model::component_table[k].last_bead = (k + 1) * n - 1;
        model::component_table[k].closed = 0;
    }
    rebuild_neighbour_arrays();
    // Each row gives a face's two in-plane axes and the string ends in its four slots. A positive
    // slot number means the first bead of that component, a negative one the last. Component 0 is
    // written as 12, because zero has no sign. Every number from 1 to 12 occurs once with each
    // sign, so each of the 24 end beads gets exactly one slot; keep this when editing the rows.
    struct CubeRow {
        const char* frame;
        int slots[4];
    };
    static const CubeRow rows[6] = {{"+x-z", {-3, -12, 1, 2}},  {"+z+y", {-5, -1, 4, 8}},
                                    {"+x+y", {-6, -2, 5, 9}},   {"-z+y", {-7, 3, 6, -10}},
                                    {"+x+z", {10, -9, -8, 11}}, {"+x-y", {7, -11, -4, 12}}};
    // Reads a sign and a letter, so "-z" becomes (0, 0, -1); each frame holds two such pairs.
    auto axis = [](const char* two) {
        const double sign = two[0] == '-' ? -1 : 1;
        return Point{two[1] == 'x' ? sign : 0, two[1] == 'y' ? sign : 0, two[1] == 'z' ? sign : 0};
    };
    // Any holders made earlier are given up here, and their records are overwritten below.
    tangle_holder_count = 6;
    for (int h = 0; h < 6; h++) {
        const Point P = axis(rows[h].frame), Q = axis(rows[h].frame + 2);
        // The centre is d times the cross product of P and Q, which points along the face's
        // normal: for "+x-z" and d = 2 it is (0, 2, 0).
        const Point c{d * (P.y * Q.z - P.z * Q.y), d * (P.z * Q.x - P.x * Q.z), d * (P.x * Q.y - P.y * Q.x)};
        TangleHolder& t = tangle_holders[h];
        t = TangleHolder{};
        t.mass = 1.0;
        t.radius = r;
        const Point offsets[4] = {P, Q, Point{-P.x, -P.y, -P.z}, Point{-Q.x, -Q.y, -Q.z}};
        for (int k = 0; k < 4; k++) {
            const int s = rows[h].slots[k];
            // The remainder turns 12 back into component 0, so -12 picks that component's last
            // bead.
            const Component& comp = model::component_table[std::abs(s) % 12];
            t.beads[k] = s >= 0 ? comp.first_bead : comp.last_bead;
            model::bead_positions[t.beads[k]] =
                Point{c.x + r * offsets[k].x, c.y + r * offsets[k].y, c.z + r * offsets[k].z};
        }
    }
    // The beads already have their positions, so these turns change only the slot order of the two
    // holders; they must precede the checks.
    rotate_slots(tangle_holders[2]);
    rotate_slots(tangle_holders[5]);
    // A failed check ends the checking only; the beads between the ends are still placed below.
    for (int h = 0; h < 6; h++)
        if (!check_tangle_holder(h)) break;
    // With two beads per string there is nothing between the ends.
    if (n != 2)
        for (int k = 0; k < 12; k++) {
            const int f = model::component_table[k].first_bead, l = model::component_table[k].last_bead;
            const Point a = model::bead_positions[f], b = model::bead_positions[l];
            for (int i = f + 1; i < l; i++) {
                // The fraction of the way along the string: for n = 5 the three inner beads get
                // 0.25, 0.5 and 0.75.
                const double t = static_cast<double>(i - f) / (n - 1);
                model::bead_positions[i] =
                    Point{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
            }
        }
    prm::dirty = 1;
}

// Compares every pair by centre and radius, and stops at the first that is too close.
void check_holder_overlap() {
    for (int i = 0; i < tangle_holder_count; i++)
        for (int j = i + 1; j < tangle_holder_count; j++) {
            const TangleHolder &a = tangle_holders[i], &b = tangle_holders[j];
            const double dx = a.centre.x - b.centre.x, dy = a.centre.y - b.centre.y,
                         dz = a.centre.z - b.centre.z;
            // The distance less a fixed margin, compared with each radius separately and not with
            // their sum. Centres 2 apart give 0.98, so a radius of 1 overlaps; neighbouring faces
            // of the default cube are 2.83 apart, which gives 1.81 and passes.
            const double D = std::sqrt(dx * dx + dy * dy + dz * dz) - 1.02;
            if (a.radius > D || b.radius > D) {
                report_formatted_two_ints("!tangle holders %d and %d overlap", i, j);
                return;
            }
        }
    print_output_text("tangle holders check out\n");
}
