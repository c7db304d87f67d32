/*
 * Builds cables, doubles and companions by drawing the knot as a smooth tube and collecting points
 * from its surface instead of showing it. make_one_satellite sets the tube parameters, resets the
 * shared satellite_sampler and draws with hooks that feed satellite_sampling_hook;
 * build_satellite_beads then joins the samples into new components. The bead force and velocity
 * arrays serve as scratch space for the two side lines, so nothing may overwrite them between
 * drawing and building. Links of several components are split, processed one by one through
 * command strings and recombined.
 */
#include "construct/satellites.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/twist_fixing.h"

using namespace construct;

namespace construct {

// Global because the drawing hooks take no argument through which state could be passed.
SatelliteSampler satellite_sampler;

}  // namespace construct

void reset_satellite_sampler(int nsegments, int ncurve) {
    satellite_sampler = SatelliteSampler{};
    satellite_sampler.quarter = nsegments / 4;
    satellite_sampler.skip_length = nsegments * (ncurve - 1);
}

// Samples one run of nsegments calls in every ncurve runs. With nsegments 16 and ncurve 3, calls
// 0, 4, 8 and 12 of a run are sampled and the next 32 calls are skipped. The samples go
// alternately to the side lines and to the clasp table, two each per run. quad_corners must be
// filled before the call.
void satellite_sampling_hook() {
    SatelliteSampler& s = satellite_sampler;
    if (s.skipping) {
        if (++s.skipped >= s.skip_length) {
            s.skipping = false;
            s.ring_counter = 0;
        }
        return;
    }
    if (s.ring_counter + 1 == prm::nsegments) {
        s.skipping = true;
        s.skipped = 0;
    }
    const int old = s.ring_counter++;
    if (s.quarter <= 0 || old % s.quarter != 0) return;
    const Point sample = render::quad_corners[0];
    if (s.alternate) {
        // the side lines live in the force (A) and velocity (B) arrays: never past them
        if (s.pair_count < model::bead_capacity) {
            // Both lines are written at index pair_count, which advances only after the B point,
            // so a pair shares one index.
            if (!s.flip) {
                model::bead_forces[s.pair_count] = sample;
                s.count_a++;
            } else {
                model::bead_velocities[s.pair_count] = sample;
                s.count_b++;
                s.pair_count++;
            }
        }
        s.flip = !s.flip;
    } else if (s.table_count < 20) {
        s.clasp[s.table_count++] = sample;
    }
    s.alternate = !s.alternate;
}

namespace {

void no_plain_hook() {}
void no_point_hook(const Point&) {}

// Only the end of a quad strip does any work. The other hooks are replaced by empty functions, so
// the drawer runs through its geometry while the samples are taken.
void install_companion_set() {
    hook_begin_quads = no_plain_hook;
    hook_end_quads = satellite_sampling_hook;
    hook_vertex = no_point_hook;
    hook_normal = no_point_hook;
    hook_begin_polygon = no_plain_hook;
    hook_end_polygon = no_plain_hook;
    hook_begin_line_strip = no_plain_hook;
    hook_end_line_strip = no_plain_hook;
    hook_begin_line_loop = no_plain_hook;
    hook_end_line_loop = no_plain_hook;
}

// These words are executed as commands, so they have to match the names in
// register_satellite_commands.
const char* kind_word(SatelliteKind kind) {
    switch (kind) {
        case SatelliteKind::companion: return "companion";
        case SatelliteKind::double_copy: return "double";
        default: return "cable";
    }
}

// Replaces the link by the new beads (written at slots 0 ...) as the given components.
void replace_link_by(const std::vector<int>& component_sizes) {
    // Components occupy consecutive slots: sizes {5, 5} give beads 0-4 and 5-9 and a bead count of
    // 10.
    int first = 0;
    for (size_t c = 0; c < component_sizes.size(); c++) {
        model::component_table[c].first_bead = first;
        model::component_table[c].last_bead = first + component_sizes[c] - 1;
        model::component_table[c].closed = 1;
        first += component_sizes[c];
    }
    model::bead_count = first;
    model::component_count = static_cast<int>(component_sizes.size());
    rebuild_neighbour_arrays();
    reset_after_edit();
    set_all_components_closed(true);
}

// A cable is line B followed by line A as one component of 2p beads; a double keeps the two lines
// as separate components of p beads. A companion runs along B, through twelve clasp points and
// back along A, 2p + 12 beads in all.
bool build_satellite_beads(SatelliteKind kind) {
    const SatelliteSampler& s = satellite_sampler;
    const int p = s.pair_count;
    if (kind == SatelliteKind::companion && s.table_count < 12) {
        report_message("!companion needs a component of at least six bead segments");
        return false;
    }
    std::vector<Point> out;
    out.reserve(2 * p + 12);
    for (int i = 0; i < p; i++) out.push_back(model::bead_velocities[i]);
    if (kind == SatelliteKind::cable) {
        for (int i = 0; i < p; i++) out.push_back(model::bead_forces[i]);
    } else if (kind == SatelliteKind::double_copy) {
        for (int i = 0; i < p; i++) out.push_back(model::bead_forces[i]);
    } else {
        out.push_back(s.clasp[0]);
        // The path goes out along the even clasp samples and returns along the odd ones, so
        // samples 10 and 11 meet at the tip. Line A is then added backwards to continue the
        // return.
        for (int k : {2, 4, 6, 8, 10}) out.push_back(s.clasp[k]);
        for (int k : {11, 9, 7, 5, 3}) out.push_back(s.clasp[k]);
        out.push_back(s.clasp[1]);
        for (int i = p - 1; i >= 0; i--) out.push_back(model::bead_forces[i]);
        const int n = static_cast<int>(out.size()), h = n / 2;
        auto round_off = [&](int i, int j, double w) {
            // Copies are needed because the second move uses the unmoved first point. Each point
            // goes the fraction w towards the other: with w = 0.375, values 0 and 8 become 3 and
            // 5, leaving a quarter of the gap.
            const Point a = out[i], b = out[j];
            out[i] = Point{a.x + w * (b.x - a.x), a.y + w * (b.y - a.y), a.z + w * (b.z - a.z)};
            out[j] = Point{b.x + w * (a.x - b.x), b.y + w * (a.y - b.y), b.z + w * (a.z - b.z)};
        };
        round_off(0, n - 1, 0.375);
        round_off(1, n - 2, 0.25);
        round_off(2, n - 3, 0.125);
        round_off(h, h - 1, 0.375);
        round_off(h + 1, h - 2, 0.25);
        round_off(h + 2, h - 3, 0.125);
    }
    // The size is checked before the snapshot and the copy, so a result that does not fit leaves
    // the link unchanged.
    if (static_cast<int>(out.size()) > model::bead_capacity) return false;
    take_undo_snapshot();
    for (size_t i = 0; i < out.size(); i++) model::bead_positions[i] = out[i];
    if (kind == SatelliteKind::double_copy)
        replace_link_by({p, p});
    else
        replace_link_by({static_cast<int>(out.size())});
    return true;
}

void make_one_satellite(SatelliteKind kind) {
    const int saved_atw = prm::atw, saved_ncurve = prm::ncurve, saved_nsegments = prm::nsegments;
    prm::atw = 1;
    if (prm::ncurve < 4) prm::ncurve = 3;
    // Rounds nsegments up to a multiple of four so that the four samples are evenly spaced: 10
    // gives g = 3 and 12 segments.
    const int g = (prm::nsegments + 3) / 4;
    prm::nsegments = 4 * g;
    // With 16 segments twalign becomes 4 for a companion, 8 for a cable and 0 for a double: a
    // quarter, a half and none of the segments.
    prm::twalign = kind == SatelliteKind::companion ? g : kind == SatelliteKind::cable ? 2 * g : 0;
    measure_component_twists(0, 0.0);
    // Has to follow the adjustments above, because the hook compares its counter with
    // prm::nsegments while the skip length comes from the values passed here.
    reset_satellite_sampler(prm::nsegments, prm::ncurve);
    if (prm::verbose > 1) print_printf("number of beads is %d before\n", model::bead_count);
    const unsigned int saved_mode = render::knot_drawing_mode;
    // Copied as a string because selecting the sampling set below may change the current name,
    // which is needed to restore the user's set.
    const std::string saved_set = render::drawing_function_name;
    set_knot_drawing_mode(kDrawSmoothTubes);
    select_drawing_function("companion");
    draw_knot();
    select_drawing_function(saved_set.empty() ? "normal" : saved_set.c_str());
    set_knot_drawing_mode(saved_mode);
    const int sampled_nsegments = prm::nsegments;
    prm::nsegments = saved_nsegments;
    prm::ncurve = saved_ncurve;
    (void)sampled_nsegments;
    const SatelliteSampler& s = satellite_sampler;
    bool built = false;
    if (s.pair_count * 2 > model::bead_capacity || s.count_a > model::bead_capacity) {
        report_message("!Construction failed because of overly acute cylinder join (see manual).");
    } else {
        built = build_satellite_beads(kind);
    }
    if (built && prm::verbose > 1) {
        print_printf("number of beads is %d after\n", model::bead_count);
        print_printf("cindex = %d, cflip = %d, v's = %d, a's = %d.\n", s.pair_count, s.flip ? 1 : 0,
                     s.count_b, s.count_a);
    }
    if (built && s.count_a != s.count_b)
        report_message("!WARNING: cvcount not equal to cacount (could be bad!).");
    prm::twalign = 0;
    prm::atw = saved_atw;
}

void run_quietly(const std::string& line) { execute_command_string(line.c_str()); }

// Each command string re-enters make_satellite with one component kept, which leads to
// make_one_satellite. |tmplink holds the original link and |tmpaccum the results so far, so
// |tmplink has to be saved before the first `keep`.
void satellites_one_component_at_a_time(SatelliteKind kind, bool has_radius, double radius) {
    const int saved_silent = prm::silent;
    prm::silent = 1;
    char command[64];
    if (has_radius)
        std::snprintf(command, sizeof command, "%s %f", kind_word(kind), radius);
    else
        std::snprintf(command, sizeof command, "%s", kind_word(kind));
    // Read before the commands run, since `keep` and `load` change the component count.
    const int n = model::component_count;
    run_quietly("save |tmplink");
    run_quietly("keep 0");
    run_quietly(command);
    run_quietly("save |tmpaccum");
    for (int i = 1; i < n; i++) {
        run_quietly("load |tmplink");
        run_quietly("keep " + std::to_string(i));
        run_quietly(command);
        run_quietly("load comb |tmpaccum");
        run_quietly("save |tmpaccum");
    }
    run_quietly("load |tmpaccum");
    prm::silent = saved_silent;
}

}  // namespace

void make_satellite(SatelliteKind kind, bool has_radius, double radius) {
    if (model::component_count == 0) {
        print_output_text("nothing loaded\n");
        return;
    }
    const double saved_radius = prm::sradius;
    if (has_radius) prm::sradius = radius;
    const long long m = model::bead_count;
    // A link of 100 beads needs capacity 200 for a cable or double and 220 for a companion, whose
    // clasp adds beads.
    const bool room =
        kind == SatelliteKind::companion ? model::bead_capacity >= 2 * m + 20 : model::bead_capacity >= 2 * m;
    if (!room) {
        report_message("!not enough space to construct knot");
    } else if (kind == SatelliteKind::double_copy && model::component_capacity < 2 * model::component_count) {
        report_message("too many components in link to double");
    } else if (model::component_count > 40) {
        report_message("!too many components");
    } else if (model::component_count > 1) {
        satellites_one_component_at_a_time(kind, has_radius, radius);
    } else {
        make_one_satellite(kind);
    }
    // Reached by the refusals as well as the constructions, so a radius given with the command
    // lasts for that command only.
    prm::sradius = saved_radius;
}

namespace {

// Without an argument the first parameter is false, and the value read for the radius is then
// ignored.
COMMAND_HANDLER(cable_command) { make_satellite(SatelliteKind::cable, args.count() > 0, args.real(1)); }
COMMAND_HANDLER(companion_command) {
    make_satellite(SatelliteKind::companion, args.count() > 0, args.real(1));
}
COMMAND_HANDLER(double_command) {
    make_satellite(SatelliteKind::double_copy, args.count() > 0, args.real(1));
}

}  // namespace

void register_satellite_commands() {
    // The set must be entered under this name before any construction, because make_one_satellite
    // selects it by name for all three kinds.
    drawing_function_sets().enter("companion", DrawingFunctionSet{install_companion_set, true},
                                  kSetRankCompanion);
    register_command("cable", cable_command);
    register_command("companion", companion_command);
    register_command("double", double_command);
}
