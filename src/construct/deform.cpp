/*
 * Blends the link between a stored shape and a target, and resamples a one-component link to
 * another bead count. store_shape moves the positions into deform_stored_shape and empties the
 * link, and whatever link is there later serves as the target. interpolate first brings the target
 * to the stored bead count and then writes the mixture into the bead positions. deform_from_file
 * runs store, load and interpolation in one go, with a LinkBackup to return to when a step fails.
 * The `nbeads` forms are worked out to a count or a signed word for resample_knot.
 */
#include "construct/deform.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/scene_meta.h"
#include "model/snapshots.h"
#include "model/store_listeners.h"
#include "model/vector.h"
#include "render/frame.h"
#include "render/twist_fixing.h"

using namespace construct;

namespace construct {
// Written together with stored_bead_count; interpolate refuses to blend when the link's count
// differs from either.
std::vector<Point> deform_stored_shape;
int stored_bead_count = 0;
int deform_twist_fix = 0;
int (*deform_file_loader)(const char* file_name) = nullptr;
}  // namespace construct

namespace {

int nbeads_notice_count = 0;

// Everything a failed `deform to|by` puts back: the store, the link's name and
// description, the stored shape and zvareset.
struct LinkBackup {
    int beads = 0, components = 0;
    std::vector<Point> positions, velocities, forces;
    std::vector<double> rmass;
    std::vector<Component> records;
    std::string name;
    bool has_name = false;
    MetaList meta;
    std::vector<Point> stored_shape;
    int stored_count = 0;
    int zvareset = 0;

    void take() {
        beads = model::bead_count, components = model::component_count;
        positions.assign(model::bead_positions, model::bead_positions + model::bead_count);
        velocities.assign(model::bead_velocities, model::bead_velocities + model::bead_count);
        forces.assign(model::bead_forces, model::bead_forces + model::bead_count);
        rmass.assign(model::bead_rmass, model::bead_rmass + model::bead_count);
        records.assign(model::component_table, model::component_table + model::component_count);
        has_name = model::knot_name != nullptr;
        // A std::string cannot be made from a null pointer, so has_name keeps the difference
        // between no name and an empty one for restore.
        name = has_name ? model::knot_name : "";
        meta = model::scene_meta;
        stored_shape = deform_stored_shape;
        stored_count = stored_bead_count;
        zvareset = prm::zvareset;
    }
    // The store never shrinks, so the old link fits.
    void restore() const {
        model::bead_count = beads, model::component_count = components;
        for (int b = 0; b < beads; b++) {
            model::bead_positions[b] = positions[b];
            model::bead_velocities[b] = velocities[b];
            model::bead_forces[b] = forces[b];
            model::bead_rmass[b] = rmass[b];
        }
        for (int c = 0; c < components; c++) model::component_table[c] = records[c];
        // Comes after the counts and records, because the neighbours are derived from them.
        rebuild_neighbour_arrays();
        replace_heap_string(&model::knot_name, has_name ? name.c_str() : nullptr);
        set_scene_meta(meta);
        deform_stored_shape = stored_shape;
        stored_bead_count = stored_count;
        prm::zvareset = zvareset;
        prm::dirty = prm::locdirty = 1;
    }
};

void tell_all_beads_replaced(int old_count) {
    // -1 for every old bead says that none of them lives on, so nothing may keep pointing at an
    // old number.
    if (old_count > 0) notify_bead_renumbering(BeadRenumbering(static_cast<size_t>(old_count), -1));
}

// The current positions become the stored shape and the link is emptied.
void store_shape() {
    deform_stored_shape.assign(model::bead_positions, model::bead_positions + model::bead_count);
    prm::zvareset = 0;
    stored_bead_count = model::bead_count;
    // Kept because the counts go to 0 before the holders are told, and the notice needs the old
    // size.
    const int old_count = model::bead_count;
    model::bead_count = 0;
    model::component_count = 0;
    tell_all_beads_replaced(old_count);
    reset_after_edit();
}

void print_twist(double p) {
    prm::atw = 1;
    // Cleared so that the value printed below does not start from an earlier total.
    prm::twist = 0;
    measure_component_twists(0, 0);
    print_printf("p = %.3f,  twist = %f\n", p, prm::twist);
}

void blend(const std::vector<Point>& from, const std::vector<Point>& to, double c) {
    // c 0 gives `from` and c 1 gives `to`. Both lists need an entry for every bead, which
    // interpolate checks before it calls.
    for (int b = 0; b < model::bead_count; b++) point_lerp(model::bead_positions[b], from[b], to[b], c);
}

enum Interpolation { kInterp, kGo, kReverseGo };

// The interpolations between the stored shape and the current positions (the
// target). False, with nothing changed, when the link cannot be brought to the stored
// bead count.
bool interpolate(Interpolation how, int steps, double p) {
    // The empty word makes resample_knot take the number as it stands. It refuses a link that is
    // not one component; the counts then still differ and the next test returns false.
    if (model::bead_count != stored_bead_count) resample_knot("", stored_bead_count);
    if (model::bead_count != stored_bead_count || model::bead_count != (int)deform_stored_shape.size())
        return false;
    // A copy, because every blend overwrites the positions it would otherwise read the target
    // from.
    const std::vector<Point> target(model::bead_positions, model::bead_positions + model::bead_count);
    const std::vector<Point>& stored = deform_stored_shape;
    if (how == kInterp) {
        blend(stored, target, p);
        // The printed p is the share of the stored shape: p 0.25 goes a quarter of the way to the
        // target and prints 0.75.
        if (deform_twist_fix) print_twist(1 - p);
        prm::dirty = 1;
        return true;
    }
    // Counts as success, so `deform to` with a negative step count leaves the loaded link in
    // place.
    if (steps < 0) return true;
    // go runs from the target to the stored shape, rgo from the stored shape to the target
    const std::vector<Point>& first = how == kGo ? target : stored;
    const std::vector<Point>& second = how == kGo ? stored : target;
    for (int s = 0; s <= steps; s++) {
        // 10 steps make 11 shapes, with c at 0, 0.1 and so on up to 1. With 0 steps the one shape
        // is the end shape, and 0 / 0 is avoided.
        const double c = steps == 0 ? 1.0 : (double)s / steps;
        blend(first, second, c);
        prm::dirty = prm::locdirty = 1;
        if (deform_twist_fix) print_twist(c);
        if (core::graphics_on) view_window_display();
    }
    return true;
}

// `deform to|by FILE`: store, load, interpolate; a failed load or a target that cannot
// take the stored bead count puts everything back.
void deform_from_file(const char* file, Interpolation how, int steps, double p) {
    if (!deform_file_loader) {
        report_message("!can't read knot files");
        return;
    }
    LinkBackup backup;
    // Has to come before store_shape, which empties the link and overwrites the previous stored
    // shape.
    backup.take();
    if (how != kInterp) take_undo_snapshot();
    store_shape();
    if (!deform_file_loader(file) || !interpolate(how, steps, p)) backup.restore();
}

// A count beyond the int range saturates (the range checks then refuse it).
constexpr long long kIntLimit = INT_MAX;
int saturated_int(long long v) { return (int)std::clamp(v, -kIntLimit, kIntLimit); }

}  // namespace

bool resample_knot(const char* word, int n) {
    if (model::component_count != 1) {
        report_message("!command only works for proper knots");
        return false;
    }
    take_undo_snapshot();
    if (word[0] == '+' || word[0] == '-') {
        // in 64 bits, then saturated: any number of digits gives the range report below
        const long long k =
            word[1] ? std::clamp(std::strtoll(word + 1, nullptr, 10), -kIntLimit, kIntLimit) : 1;
        // From 100 beads, `-20` gives 80, and a bare `+` gives 101.
        n = saturated_int(model::bead_count + (word[0] == '-' ? -k : k));
    }
    if (n == model::bead_count) {
        if (prm::verbose >= 1) report_message("!knot already has that many beads");
        return true;
    }
    // The capacity is the upper limit because the new beads are written straight into the existing
    // arrays.
    if (n < 2 || n > model::bead_capacity) {
        report_formatted_int("!bad value (%d) for new number of beads", n);
        return false;
    }
    const int m = model::bead_count;
    const std::vector<Point> old(model::bead_positions, model::bead_positions + m);
    for (int k = 0; k < n; k++) {
        // Spreads the new beads evenly over the bead index, not over length, on a curve that wraps
        // from the last bead to the first. From 4 beads to 6, bead 1 lies at 0.667 between old
        // beads 0 and 1, and bead 5 at 3.333 between old beads 3 and 0.
        const double b = (double)m * k / n;
        const int c = (int)std::floor(b);
        const double f = b - c;
        point_lerp(model::bead_positions[k], old[c % m], old[(c + 1) % m], f);
    }
    model::bead_count = n;
    model::component_table[0].first_bead = 0;
    model::component_table[0].last_bead = n - 1;
    // A new bead lies between old ones, so none is given an old bead as the source of its data.
    carry_bead_data(std::vector<BeadDataSource>(static_cast<size_t>(n), BeadDataSource{-1, -1, 0}));
    rebuild_neighbour_arrays();
    tell_all_beads_replaced(m);
    reset_after_edit();
    model::component_table[0].closed = 1;
    return true;
}

namespace {
constexpr OptionRow<bool> kMultWord[] = {{"mult", true}};
}  // namespace

void nbeads_command_worker(const char* word, int value, double second_value) {
    if (nbeads_notice_count < 4) {
        nbeads_notice_count++;
        print_output_text("*** this command is obsolete, use `refine nbeads' instead as\n");
        print_output_text("    (it works with links)\n");
    }
    int n = value;
    // Stays the word for +K and -K, whose sign resample_knot reads itself. The other two forms
    // have worked out n and clear it, so that n counts.
    const char* relative = word;
    if (match_option_row(word, kMultWord)) {
        if (!std::isfinite(second_value)) {
            report_formatted_int("!bad value (%d) for new number of beads", 0);
            return;
        }
        n = round_to_int(model::bead_count * second_value);
        relative = "";
    } else if (std::strchr(word, ':')) {
        int a, b, r, d;
        if (std::sscanf(word, "%d:%d:%d:%d", &a, &b, &r, &d) != 4) {
            report_message("!bad usage of command");
            return;
        }
        // b is the divisor of the remainder below, so 0 has to be refused here.
        if (b < 1) {
            report_formatted_int("!bad value (%d) for B!", b);
            return;
        }
        print_printf("%d %d %d %d\n", a, b, r, d);
        // The bead count changes only when the remainder fits: 12:5:2:3 adds 3 beads because 12 %
        // 5 is 2, while 13:5:2:3 does nothing.
        if (a % b != r) return;
        n = saturated_int((long long)model::bead_count + d);
        relative = "";
    }
    resample_knot(relative, n);
}

namespace {
enum class DeformWord { twfix, store, to, by, interp, go, rgo };
constexpr OptionRow<DeformWord> kDeformWords[] = {
    {"twfix", DeformWord::twfix}, {"store", DeformWord::store},   {"to", DeformWord::to},
    {"by", DeformWord::by},       {"interp", DeformWord::interp}, {"go", DeformWord::go},
    {"rgo", DeformWord::rgo},
};
}  // namespace

void deform_command_worker(const CommandArgs& args) {
    const int nargs = args.count();
    const char* word1 = args.word(1);
    const char* word2 = args.word(2);
    const int int2 = args.integer(2);
    // the parameter of `by FILE P`, and (as it always was) of `interp`
    const double real3 = args.real(3);
    // Done before the option is looked up, so `twfix` and even an unknown word bring sformat to 0.
    if (prm::sformat != 0) {
        print_output_text("Changing sformat to 0.\n");
        prm::sformat = 0;
    }
    const std::optional<DeformWord> option = args.option(1, kDeformWords);
    if (option == DeformWord::twfix) {
        deform_twist_fix = int2;
        print_output_text("Twist fixing while deforming set to ");
        print_output_text(deform_twist_fix ? "on.\n" : "off.\n");
        return;
    }
    if (prm::Debug)
        print_printf("deform %s %s %d %d %d\nncomp = %d, nbead = %d\n", word1, word2, int2, args.integer(3),
                     nargs, model::component_count, model::bead_count);
    if (!option) {
        report_formatted("!unknown option `%s'", word1);
        return;
    }
    switch (*option) {
        case DeformWord::twfix: break;
        case DeformWord::store: store_shape(); break;
        case DeformWord::to:
            if (nargs < 2) {
                report_message("!needs a file name");
                return;
            }
            // The old link has become the stored shape, so the reverse run starts from it and ends
            // at the knot from the file, in 10 steps unless word 3 gives a number.
            deform_from_file(word2, kReverseGo, nargs >= 3 ? args.integer(3) : 10, 0);
            break;
        case DeformWord::by:
            if (nargs < 2) {
                report_message("!needs a file name");
                return;
            }
            // Checked before deform_from_file, so a bad number is refused while the link and the
            // stored shape are still untouched.
            if (!std::isfinite(real3)) {
                report_message("!bad value for parameter");
                return;
            }
            deform_from_file(word2, kInterp, 0, real3);
            break;
        case DeformWord::interp:
            if (!std::isfinite(real3)) {
                report_message("!bad value for parameter");
                return;
            }
            interpolate(kInterp, 0, real3);
            break;
        case DeformWord::go:
        case DeformWord::rgo: {
            // The default of 10 is for a missing second word. A given 0 or 1 is kept, so `go 0`
            // shows the end shape alone.
            const int steps = int2 < 2 && nargs < 2 ? 10 : int2;
            interpolate(*option == DeformWord::go ? kGo : kReverseGo, steps, 0);
            break;
        }
    }
}

namespace {

// `nbeads,nbead` N | +K | -K | mult F | A:B:R:D
COMMAND_HANDLER(nbeads_command) { nbeads_command_worker(nargs >= 1 ? words[1] : "", ints[0], doubles[1]); }

// `deform` OPTION [WORD2 [WORD3]]
COMMAND_HANDLER(deform_command) { deform_command_worker(args); }

}  // namespace

void register_deform_commands() {
    register_command("nbeads,nbead", nbeads_command);
    register_command("deform", deform_command);
}
