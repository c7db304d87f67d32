/*
 * Parses the `worm` command and ties worms into the commands, the drawing, the file loading and
 * the pivot tool. With no words or three numbers worm_command creates a worm; otherwise its first
 * word changes one of the shared draw settings, deletes, sets angles or turns the current link
 * into worms. Angles are typed in degrees: the draw settings keep them so, while worm_set_command
 * converts to radians before it calls worm_set_angles.
 */
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "dna/dna.h"
#include "dna/dna_command.h"
#include "dna/worm_sections.h"
#include "dna/worms.h"
#include "io/knot_file.h"
#include "io/load.h"
#include "render/knot_drawer.h"
#include "render/specials.h"

using namespace dna;

namespace {

enum class WormWord { edge, number, theta, phi, tau, squish, set, current };

// Tried in this order, each a prefix.
constexpr OptionRow<WormWord> kWormWords[] = {
    {"edge", WormWord::edge},       {"length", WormWord::edge},   {"number", WormWord::number},
    {"theta", WormWord::theta},     {"phi", WormWord::phi},       {"tau", WormWord::tau},
    {"squish", WormWord::squish},   {"delete", WormWord::squish}, {"set", WormWord::set},
    {"current", WormWord::current},
};

constexpr OptionRow<bool> kAllWord[] = {{"all", true}};

constexpr char kInappropriate[] = "!Inappropriate use of `worm' command!";

// Each pair is a mean and a spread, with the angles in degrees just as they are stored.
void print_worm_draws() {
    print_printf("number: (%.1f, %.1f), edge: (%.3f, %.3f),\n", worm_count_draw.mean, worm_count_draw.spread,
                 worm_length_draw.mean, worm_length_draw.spread);
    print_printf("theta: (%.1f, %.1f), phi (%.1f, %.1f), tau (%.1f, %.1f)\n", worm_theta_draw.mean,
                 worm_theta_draw.spread, worm_phi_draw.mean, worm_phi_draw.spread, worm_tau_draw.mean,
                 worm_tau_draw.spread);
}

// `worm set ...`: the forms are told by the number of words after `set`.
void worm_set_command(const CommandArgs& args) {
    const int n = args.count();
    if (n == 2) {
        // A segment's ID is its start bead, so the final bead of a worm names no segment: with 20
        // segments on beads 0 to 20, ID 20 is reported as unknown.
        const WormSegment* s = worm_find_segment(args.integer(2));
        if (!s) {
            report_printf("!No worm segment with ID `%d'.", args.integer(2));
            return;
        }
        print_printf("worm segment #%d: theta = %f, phi = %f, tau = %f\n", args.integer(2),
                     s->theta * kRadiansToDegrees, s->phi * kRadiansToDegrees, s->tau * kRadiansToDegrees);
        return;
    }
    if (n != 5 && n != 6) {
        report_message(kInappropriate);
        return;
    }
    // The angles are the last three words, and `set` itself counts as word 1: `set 4 30 30 0`
    // gives n = 5 and a = 3, `set 4 9 30 30 0` gives n = 6 and a = 4.
    const int a = n - 2;  // the first angle's word
    const double theta = args.real(a) * kDegreesToRadians;
    const double phi = args.real(a + 1) * kDegreesToRadians;
    const double tau = args.real(a + 2) * kDegreesToRadians;
    if (n == 6) {
        worm_set_angles(args.integer(2), args.integer(3), false, theta, phi, tau);
        return;
    }
    // `all` starts at key 0 and follows that one chain to its end. For a single ID the last key of
    // -1 lies below every bead index, so the walk stops after the first segment.
    const bool all = !args.is_number(2) && args.option(2, kAllWord).value_or(false);
    if (all)
        worm_set_angles(0, 0, true, theta, phi, tau);
    else
        worm_set_angles(args.integer(2), -1, false, theta, phi, tau);
}

COMMAND_HANDLER(worm_command) {
    const int n = args.count();
    if (n == 0 || (n == 3 && args.numbers_after(0, 3))) {
        create_worm(Point{args.real(1), args.real(2), args.real(3)}, true, 0);
        return;
    }
    // A number here is not one of the three that give a start point, so it skips the word lookup
    // and ends in the report below.
    const std::optional<WormWord> w = args.is_number(1) ? std::nullopt : args.option(1, kWormWords);
    if (!w) {
        report_message(kInappropriate);
        return;
    }
    WormDraw* draw = nullptr;
    switch (*w) {
        case WormWord::edge: draw = &worm_length_draw; break;
        case WormWord::number: draw = &worm_count_draw; break;
        case WormWord::theta: draw = &worm_theta_draw; break;
        case WormWord::phi: draw = &worm_phi_draw; break;
        case WormWord::tau: draw = &worm_tau_draw; break;
        // Freeing the worms leaves their generated beads in the store; the `delete all` command is
        // what removes those.
        case WormWord::squish:
            free_all_worms();
            execute_command_string("delete all");
            return;
        case WormWord::set: worm_set_command(args); return;
        case WormWord::current: worm_use_current(); return;
    }
    // Existing worms keep their shape, since create_worm reads these settings only while it fills
    // a new one. `worm theta 45 5` stores 45 and 5 in degrees.
    draw->mean = args.real(2);
    draw->spread = args.real(3);
    print_worm_draws();
}

// A read knot file replaces the worms. The load hands .afm height maps to the reader
// here, which then shows the beads as points.
void load_afm_file(const char* name) {
    const int ints[3] = {0, 0, 1};
    const double reals[2] = {0.0, 0.0};
    read_afm_file(name, ints, reals);
    execute_command_string("mode p");
}

}  // namespace

void register_worm_commands() {
    register_command("worm", worm_command);
    register_bptriad_command();
    render::special_element_slots.worms = render_worms;
    install_worm_pivot_services();
    register_worm_sections();
    load_format_readers().enter(".afm", load_afm_file);
    single_purpose_layers().enter("triads", KnotLayer{kDrawTriads, draw_bptriads, kArrowMaterialList},
                                  kLayerTriads);
}
