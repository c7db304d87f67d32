// anchor, rocket, selfavoid, collision, force and velocity.
#include "physics/force_commands.h"

#include <algorithm>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/relaxation.h"
#include "physics/relaxation_state.h"

using namespace physics;

namespace physics {
// These three values last between commands; the rocket command changes them one at a time.
double rocket_strength = 1.02;
Point rocket_orientation{1.0, 0.0, 0.0};
Point rocket_centre{0.0, 0.0, 0.0};
}  // namespace physics

namespace {

// The numbers of words k, k + 1 and k + 2 (0 past the line's end).
Point point_at(const CommandArgs& args, int k) {
    return Point{args.real(k), args.real(k + 1), args.real(k + 2)};
}

// Tables of a single word, which let args.option serve as a yes or no test for that word.
constexpr OptionRow<bool> kBeadsWord[] = {{"beads", true}};
constexpr OptionRow<bool> kRadialWord[] = {{"radial", true}};
constexpr OptionRow<bool> kLastWord[] = {{"last", true}};

// The modes are the values 1, 2 and 4 that collision_command_worker stores, not consecutive
// indices.
const char* collision_mode_name(unsigned mode) {
    switch (mode) {
        case 1: return "allow collisions.";
        case 2: return "no collisions.";
        case 4: return "fast no collisions.";
        default: return "unknown.";
    }
}

// Anchors of beads first, first + step, ... below min(last, bead_count); a step below 1
// counts as 1, so the walk always ends, and places of the walk below bead 0 are skipped.
void anchor_bead_range(int first, int last, int step) {
    // The bound is exclusive: bead `last` itself gets no anchor.
    const long bound = std::min(last, model::bead_count);
    if (step < 1) step = 1;
    long b = first;
    // Moves a negative start up by whole steps, so the walk keeps its places. From -7 with step 3
    // it adds (7 + 2) / 3 * 3 = 9 and starts at 2, as -7, -4, -1, 2 would.
    if (b < 0) b += (-b + step - 1) / step * step;
    for (; b < bound; b += step) anchor_positions[b] = model::bead_positions[b];
}

COMMAND_HANDLER(anchor_command) {
    // Must come first, since the branches below write into the table.
    ensure_anchor_table();
    anchors_captured = 1;
    if (anchors_taken_hook) anchors_taken_hook();
    if (prm::verbose) print_output_text("setting anchors...\n");
    if (nargs == 0) {
        for (int b = 0; b < model::bead_count; b++) anchor_positions[b] = model::bead_positions[b];
        return;
    }
    if (!args.option(1, kBeadsWord)) return;
    if (nargs == 1) {
        for (int b = 0; b < model::bead_count; b++) anchor_positions[b] = model::bead_positions[b];
        return;
    }
    // Words past the line's end read as 0, so "anchor beads 2 8" has step 0, which becomes 1, and
    // anchors beads 2 to 7.
    anchor_bead_range(args.integer(2), args.integer(3), args.integer(4));
}

// Each setting is changed only when its values are all present: one for strength, three for centre
// or orientation. Otherwise nothing changes, and in either case the current settings are printed.
COMMAND_HANDLER(rocket_command) {
    switch (nargs >= 1 ? match_option(args.word(1), {"strength", "centre", "orientation"}) : -1) {
        case 0:
            if (nargs >= 2) rocket_strength = args.real(2);
            break;
        case 1:
            if (nargs >= 4) rocket_centre = point_at(args, 2);
            break;
        case 2:
            if (nargs >= 4) rocket_orientation = point_at(args, 2);
            break;
        default: break;
    }
    print_printf(
        "Pinwheel Rockets: strength %.2f           orientation (%.2f, %.2f, %.2f),  centre (%.2f, %.2f, "
        "%.2f)\n",
        rocket_strength, rocket_orientation.x, rocket_orientation.y, rocket_orientation.z, rocket_centre.x,
        rocket_centre.y, rocket_centre.z);
}

COMMAND_HANDLER(selfavoid_command) {
    // There are six slots, so a longer line is refused before it could write past them. With fewer
    // numbers the remaining slots keep their values.
    if (nargs > 6) return;
    for (int k = 0; k < nargs; k++) self_avoid_slots[k] = ints[k];
    print_printf("%d %d %d %d %d %d\n", self_avoid_slots[0], self_avoid_slots[1], self_avoid_slots[2],
                 self_avoid_slots[3], self_avoid_slots[4], self_avoid_slots[5]);
}

COMMAND_HANDLER(collision_command) { collision_command_worker(nargs >= 1 ? words[1] : "", nargs >= 1); }

// Without an argument the current mode is passed with a zero flag, so nothing is changed.
COMMAND_HANDLER(force_command) { set_force_type(nargs >= 1 ? ints[0] : dynamics_mode, nargs >= 1); }

// velocity [radial SPEED | VX VY VZ] [comp A [B] | bead A [B]]...
COMMAND_HANDLER(velocity_command) {
    const bool radial = nargs >= 1 && args.option(1, kRadialWord);
    const double speed = radial ? args.real(2) : 0.0;
    // Missing numbers read as 0, so "velocity" alone sets every bead's velocity to zero.
    const Point vector = radial ? Point{} : point_at(args, 1);
    // Inclusive bounds covering all beads until a selection narrows them. With no beads last is
    // -1, which passes the range check below and leaves the final loop empty.
    int first = 0, last = model::bead_count - 1;
    // Selections start after "radial SPEED" or after the three components of the vector.
    for (int k = radial ? 3 : 4; k <= nargs;) {
        const int option = match_option(words[k], {"comp", "bead"});
        if (option < 0) {
            report_formatted("!Unknown option `%s'", words[k]);
            return;
        }
        if (!args.require(k + 1, "Missing a parameter")) return;
        int low, high;
        // With two or more words after the selector, the next two are the ends of the range; a
        // single word is both ends. In "velocity 0 0 1 comp 2" k is 4 and nargs 5, so low and high
        // are both 2.
        if (nargs - k >= 2) {
            low = args.integer(k + 1), high = args.integer(k + 2);
            k += 3;
        } else {
            low = high = option == 0 && args.option(k + 1, kLastWord) ? model::component_count - 1
                                                                      : args.integer(k + 1);
            k += 2;
        }
        // Either order of the ends is accepted; the checks below rely on low being the smaller.
        if (low > high) std::swap(low, high);
        if (option == 1) {
            first = low, last = high;
            continue;
        }
        // Components are checked here because they index component_table next; bead numbers are
        // checked once after the loop.
        if (low < 0 || high >= model::component_count) {
            report_formatted_two_ints("!Component numbers %d to %d out of range", low, high);
            return;
        }
        // Treats the beads of components low to high as one unbroken run.
        first = model::component_table[low].first_bead, last = model::component_table[high].last_bead;
    }
    if (first < 0 || last >= model::bead_count) {
        report_formatted_two_ints("!Bead numbers %d to %d out of range", first, last);
        return;
    }
    // Starts only after the whole line was accepted, so a refused line changes no velocity.
    for (int b = first; b <= last; b++) {
        if (!radial) {
            model::bead_velocities[b] = vector;
            continue;
        }
        Point u = model::bead_positions[b];  // a bead at the origin keeps the zero vector
        // The velocity lies along the line from the origin through the bead: position (0, 3, 4)
        // with speed 10 gives (0, 6, 8), and a negative speed points inwards.
        point_unit(u, u);
        point_scale(model::bead_velocities[b], u, speed);
    }
}

}  // namespace

// Without a word it lists the choices and leaves the mode alone.
void collision_command_worker(const char* word, bool has_word) {
    if (!has_word) {
        print_output_text("\nCollision constraint modes:  a(llow)\n");
        print_output_text("                             n(one)\n");
        print_output_text("                             f(ast)\n");
    } else {
        // Indexed by the position of the matched word, so this order and the word list must change
        // together.
        static const unsigned modes[3] = {1, 2, 4};
        const int option = match_option(word, {"allow", "none", "fast"});
        if (option >= 0)
            collision_mode = modes[option];
        else
            report_message("!Unknown collision constraint.");
    }
    // Also reached after an unknown word, when it shows the mode that stays in force.
    if (prm::verbose) print_printf("Collision constraint set to: %s\n", collision_mode_name(collision_mode));
}

// A zero `set` ignores `type` and only reports, and the report appears only in verbose mode.
void set_force_type(int type, int set) {
    if (set) dynamics_mode = type;
    if (prm::verbose) print_printf("Force type is %d.\n", dynamics_mode);
}

void init_anchors() { ensure_anchor_table(); }

void reset_anchors() { set_anchors_from_positions(); }

// The handlers are local to this source, so the interpreter reaches them through these
// registrations.
void register_force_commands() {
    register_command("anchor", anchor_command);
    register_command("rocket", rocket_command);
    register_command("selfavoid,self", selfavoid_command);
    register_command("collision,coll", collision_command);
    register_command("force", force_command);
    register_command("velocity,velo,veloc", velocity_command);
}
