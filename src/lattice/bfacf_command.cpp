// The `clk' (also `bfacf') command: the front end's sub-words, the step loop and run mode.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "construct/bead_moves.h"
#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/utilities.h"
#include "io/io.h"
#include "io/load.h"
#include "io/sequence.h"
#include "lattice/bfacf_command.h"
#include "lattice/bfacf_front.h"
#include "lattice/bfacf_panel.h"
#include "lattice/fugacity.h"
#include "lattice/lattice_convert.h"
#include "lattice/lattice_cube_writer.h"
#include "lattice/lattice_energy.h"
#include "lattice/lattice_moves.h"
#include "lattice/lattice_obstacles.h"
#include "lattice/lattice_sites.h"
#include "model/bead_store.h"
#include "model/snapshots.h"
#include "physics/relaxation.h"
#include "render/materials.h"
#include "render/specials.h"
#include "ui/idle.h"
#include "ui/panel.h"
#include "ui/windows.h"

using namespace lattice;

namespace {

// The values bfacf_command dispatches on. Several words can share a value, as sfreeze and mar11 or
// color and colour do, while fill and clear lead to different values depending on the words after
// them. The value nothing accepts a word and does no work.
enum class Sub {
    init,
    size,
    mar11,
    canload,
    load,
    minedges,
    combine,
    prestep,
    step,
    tstep,
    ntarget,
    target,
    nap,
    z,
    q,
    zlen,
    prob,
    copy,
    astep,
    freeze,
    thaw,
    efreeze,
    pxinfo,
    distance,
    check,
    centre,
    energy,
    epar,
    equilateral,
    write,
    search,
    fill_alone,
    news,
    zero_moves,
    tube,
    object,
    fill,
    image,
    clear,
    ldslab,
    fitslab,
    info,
    sphere,
    box,
    invert,
    dilate,
    wall,
    smbox,
    squish,
    curb,
    latshow,
    show,
    statistics,
    colour,
    length,
    recentre,
    plot,
    nothing,
    method,
    jitter,
    run,
    runtolength,
    nedges,
    stop,
    setstep,
    test,
    tclasp,
    mfunction,
    recombo,
    fcoffset,
    ereport,
    hash,
    stick,
    nsticks,
    stos,
    vtos,
    moves
};

// The sub-words in the order they are tried; the first that matches (and whose
// word-count condition holds, see kConditions) wins.
constexpr OptionRow<Sub> kSubWords[] = {
    {"init", Sub::init},
    {"size", Sub::size},
    {"mar11", Sub::mar11, OptionMatch::exact},
    {"sfreeze", Sub::mar11, OptionMatch::exact},
    {"canload", Sub::canload, OptionMatch::exact},
    {"load", Sub::load},
    {"minedges", Sub::minedges},
    {"combine", Sub::combine},
    {"prestep", Sub::prestep},
    {"step", Sub::step},
    {"tstep", Sub::tstep},
    {"ntarget", Sub::ntarget},
    {"target", Sub::target},
    {"nap", Sub::nap},
    {"z", Sub::z},
    {"q", Sub::q},
    {"zlen", Sub::zlen},
    {"prob", Sub::prob},
    {"copy", Sub::copy},
    {"astep", Sub::astep},
    {"freeze", Sub::freeze},
    {"thaw", Sub::thaw},
    {"efreeze", Sub::efreeze},
    {"pxinfo", Sub::pxinfo},
    {"distance", Sub::distance},
    {"check", Sub::check},
    {"centre", Sub::centre},
    {"center", Sub::centre},
    {"energy", Sub::energy},
    {"epar", Sub::epar},
    {"equilateral", Sub::equilateral},
    {"write", Sub::write},
    {"search", Sub::search},
    {"fill", Sub::fill_alone},
    {"news", Sub::news},
    {"fill", Sub::zero_moves},
    {"clear", Sub::zero_moves},
    {"fill", Sub::tube},
    {"clear", Sub::tube},
    {"object", Sub::object},
    {"fill", Sub::fill},
    {"image", Sub::image},
    {"clear", Sub::clear},
    {"ldslab", Sub::ldslab},
    {"fitslab", Sub::fitslab},
    {"info", Sub::info},
    {"sphere", Sub::sphere},
    {"box", Sub::box},
    {"invert", Sub::invert},
    {"dilate", Sub::dilate},
    {"wall", Sub::wall},
    {"smbox", Sub::smbox},
    {"squish", Sub::squish},
    {"curb", Sub::curb},
    {"latshow", Sub::latshow},
    {"show", Sub::show},
    {"statistics", Sub::statistics},
    {"color", Sub::colour},
    {"colour", Sub::colour},
    {"length", Sub::length},
    {"recentre", Sub::recentre},
    {"plot", Sub::plot},
    {"zoik", Sub::nothing},
    {"method", Sub::method},
    {"jitter", Sub::jitter},
    {"run", Sub::run},
    {"runtolength", Sub::runtolength},
    {"sequence", Sub::nothing},
    {"nedges", Sub::nedges},
    {"stop", Sub::stop},
    {"setstep", Sub::setstep},
    {"test", Sub::test},
    {"tclasp", Sub::tclasp},
    {"parsites", Sub::tclasp},
    {"mfunction", Sub::mfunction},
    {"recombo", Sub::recombo},
    {"fcoffset", Sub::fcoffset},
    {"ereport", Sub::ereport},
    {"hash", Sub::hash},
    {"stick", Sub::stick},
    {"nsticks", Sub::nsticks},
    {"stos", Sub::stos},
    {"vtos", Sub::vtos},
    {"moves", Sub::moves},
    {"entropy", Sub::moves},
};

// One-row tables, so that a single expected argument goes through the same row matching as the
// longer option lists.
constexpr OptionRow<int> kZeroMovesWord[] = {{"0moves", 1}};
constexpr OptionRow<int> kTubeWord[] = {{"tube", 1}};
constexpr OptionRow<int> kKnotModeWord[] = {{"knotmode", 1}};
constexpr OptionRow<int> kNoneWord[] = {{"none", 1}};

// The word-count conditions some rows carry; a row whose condition fails is passed over.
bool row_condition_holds(Sub sub, const CommandArgs& args) {
    // count() includes the sub-word itself. So `clk fill` has count 1 and gives fill_alone, `clk
    // fill 0moves` gives zero_moves, `clk fill tube` gives tube, and `clk fill` with other
    // arguments passes those rows over and reaches the general fill row.
    switch (sub) {
        case Sub::combine: return args.count() <= 2;
        case Sub::fill_alone: return args.count() == 1;
        case Sub::zero_moves: return args.count() == 2 && match_option_row(args.word(2), kZeroMovesWord);
        case Sub::tube: return args.count() == 2 && match_option_row(args.word(2), kTubeWord);
        default: return true;
    }
}

// A linear scan, so the order of kSubWords decides when a word fits more than one row. The
// conditional fill and clear rows must stay ahead of the general ones, which carry no condition
// and would take their words first.
std::optional<Sub> resolve_sub_word(const CommandArgs& args) {
    for (const OptionRow<Sub>& row : kSubWords)
        if (option_word_matches(args.word(1), row.word, row.match, row.length) &&
            row_condition_holds(row.value, args))
            return row.value;
    return std::nullopt;
}

// A number without a case of its own, kMethodBFACF included, is given the name BFACF.
const char* method_name(int method) {
    switch (method) {
        case kMethodKJC: return "KJC";
        case kMethodMove0: return "move 0 only";
        case kMethodBFACFq: return "BFACFq";
        case kMethodBFACFx: return "BFACFx";
        case kMethodPivot: return "pivot";
        default: return "BFACF";
    }
}

// Attempts after which `runtolength' gives up on a length the moves do not reach.
constexpr long long kRunToLengthAttempts = 100000000;

}  // namespace

// Checks what the stepping commands need and reports the failure itself, so callers just return.
// The pivot test is repeated on each call because the method and the knot can be changed
// independently: a link may be loaded after pivot was chosen, or pivot chosen after the link was
// loaded.
bool lattice::bfacf_guard() {
    if (!clkp) {
        report_message("!nuthin' loaded in BFACF engine");
        return false;
    }
    if (bfacf_method == kMethodPivot && clkp->lattice_component_count >= 2) {
        report_message("!pivot method is forbidden for links!");
        return false;
    }
    return true;
}

// Turns the bits of bfacf_show_flags into display settings: 8 energy, 16 rog, 32 swrithe, 1 the
// lattice drawing mode. The value 3 set by sub_init therefore turns the three special elements off
// and the drawing on. Bit 2 is not read here.
void lattice::apply_bfacf_show_flags() {
    execute_command_string(bfacf_show_flags & 8 ? "special +energy" : "special -energy");
    execute_command_string(bfacf_show_flags & 16 ? "special +rog" : "special -rog");
    execute_command_string(bfacf_show_flags & 32 ? "special +swrithe" : "special -swrithe");
    const unsigned int mode = render::knot_drawing_mode;
    if (bfacf_show_flags & 1) {
        // Mode 18 replaces mode 0 or an odd mode; another even mode already in use is kept.
        if (mode == 0 || (mode & 1)) set_knot_drawing_mode(18);
    } else {
        set_knot_drawing_mode(0);
    }
    prm::locdirty = 1;
    prm::dirty = 1;
    post_view_redisplay();
}
// Does postponed marking of the knot's sites. It runs before the moves in the step commands and
// before copying back, and clears the flag so that repeated calls cost nothing. With no knot the
// flag stays set, leaving the work for a later call.
void lattice::bfacf_refill_if_pending() {
    if (!lattice_refill_pending || !clkp) return;
    mark_knot_sites(*clkp);
    prm::dirty = 1;
    clkp->recentre_allowed = 0;
    lattice_refill_pending = 0;
}

// Derives the three move probabilities from z. With z = 0.20815, z squared is about 0.0433, which
// gives p(+2) = 0.038, p(0) = 0.462 and p(-2) = 0.885. The ratio of p(+2) to p(-2) is z squared,
// and p(0) is half the sum of the other two.
void lattice::bfacf_apply_z(int component_id, bool announce) {
    const double z2 = bfacf_z * bfacf_z;
    bfacf_p_plus2 = z2 / (1 + 3 * z2);
    bfacf_p_zero = (1 + z2) / (2 * (1 + 3 * z2));
    bfacf_p_minus2 = 1 / (1 + 3 * z2);
    // The shared values above are set even without a knot, and sub_load applies z again once it
    // has one.
    if (!clkp) {
        if (!announce) update_critical_value_indicator();
        return;
    }
    const _comp* last = nullptr;
    for (_comp* c = clkp->first_component; c; c = c->next) {
        // A negative id means all components. An id that matches none leaves last null, so nothing
        // is announced, but the shared values have changed all the same.
        if (component_id >= 0 && c->id != component_id) continue;
        c->z = bfacf_z;
        set_component_probabilities(*c, bfacf_p_minus2, bfacf_p_zero, bfacf_p_plus2);
        last = c;
    }
    if (announce && last && prm::verbose)
        print_printf("z = %f,  p(-2) = %.3f, p(0) = %.3f, p(+2) = %.3f\n", bfacf_z, last->p_minus2,
                     last->p_zero, last->p_plus2);
    if (!announce) update_critical_value_indicator();
}

void lattice::bfacf_copy_back() {
    // The postponed marking has to be done before the copy, since both work from the current knot.
    bfacf_refill_if_pending();
    copy_lattice_knot_to_link(clkp.get());
}

namespace {

// Rebuilds the table that BFACFq needs after z or q has changed; under the other methods it does
// nothing. A missing knot is reported whatever the method, and the callers carry on after that
// message.
void refresh_q_table() {
    if (!clkp) {
        report_message("!nothing loaded (init_q_probs)");
        return;
    }
    if (bfacf_method == kMethodBFACFq) init_q_probs(*clkp, 16008, prm::verbose != 0, bfacf_z, bfacf_q);
}

void announce_method() {
    print_printf("simulation method set to %s\n", method_name(bfacf_method));
    if (bfacf_method == kMethodBFACFx) report_message("!method is still buggy!");
    if (bfacf_is_running)
        print_printf("\n%s running with step size %d\n", method_name(bfacf_method), bfacf_step_size);
}

void centre_if_auto() {
    if (bfacf_auto_centre) execute_command_string("centre");
}

void jitter_if_set() {
    if (bfacf_jitter > 0) jitter_beads(bfacf_jitter);
}

// clkp owns the knot, so a reference or pointer taken from it earlier is invalid after this call.
void free_knot() { clkp.reset(); }

void sub_init(const CommandArgs& args) {
    // The form `init knotmode` only switches the drawing mode and returns before the reset, so the
    // knot and the settings survive it.
    if (args.count() == 2 && match_option_row(args.word(2), kKnotModeWord)) {
        const unsigned int mode = render::knot_drawing_mode;
        if (mode == 0 || (mode & 1)) set_knot_drawing_mode(18);
        prm::dirty = 1;
        return;
    }
    bfacf_jitter = 0.001;
    bfacf_show_flags = 3;
    bfacf_wall_action = StoredLine{};
    bfacf_step_size = 1000;
    lattice_refill_pending = 0;
    bfacf_auto_centre = 0;
    bfacf_stop_at_target = false;
    clk_set_edge_limit(0, 2000000000);
    bfacf_plot_kind = 1;
    bfacf_is_running = 0;
    bfacf_energy_switch = 0;
    bfacf_nap = -0.1;
    clk_max_arc_length_distance = 0;
    clk_min_arc_length_distance = 0;
    if (core::graphics_on) {
        set_idle_command(nullptr, true);
        apply_bfacf_show_flags();
    }
    // The method number and the function pointer describe the same choice and have to change
    // together: the number drives the names, the guard and the tables, while sub_step and
    // sub_tstep call through the pointer.
    bfacf_method = kMethodBFACF;
    pfun_perform_move = perform_move;
    equilateral = 1;
    bfacf_search_find_command = StoredLine{};
    bfacf_search = false;
    bfacf_min_possible = 2000000000;
    bfacf_best_steps = 2000000000;
    free_knot();
    bfacf_z = 0.20815;
    bfacf_target = 0;
    bfacf_target_new = 0;
    bfacf_found_target_command = StoredLine{};
    bfacf_improvement_command = StoredLine{};
    bfacf_wall_position = 16008;
    // The knot is gone by now, so this sets the shared probabilities for the z just restored and
    // updates the panel's indicator.
    bfacf_apply_z(-1, false);
    bfacf_fill_offset = {0, 0, 0};
    lattice_occupied_colour = {1, 0.8, 0.6};
    lattice_empty_colour = {0.6, 0.8, 1};
    bfacf_prestep_command = StoredLine{};
    bfacf_reset_statistics();
}

void sub_size(const CommandArgs& args) {
    const int n = args.count();
    if (n == 3 || n > 4) {
        report_message(
            "!bad usage, use one of:\n     bfacf size SIZE\n     bfacf size XSIZE YSIZE ZSIZE\n     bfacf "
            "size");
        return;
    }
    // One value gives a cube, three give the sides separately, and none skips to the printout
    // below.
    if (n == 2 || n == 4) {
        const int x = args.integer(2);
        const int y = n == 4 ? args.integer(3) : x;
        const int z = n == 4 ? args.integer(4) : x;
        if (x < 10 || y < 10 || z < 10) {
            report_message("!size of lattice too small in one direction");
            return;
        }
        // The cast makes the whole product 64-bit: a side of 2000 gives 8000000000, too much for
        // an int. A side of 1000 gives exactly the limit and is accepted.
        if ((long long)x * y * z > 1000000000LL) {
            report_message("!lattice too large!");
            return;
        }
        // The knot in the engine belongs to the old lattice, so the resize is followed by a full
        // init, which drops the knot and resets the settings as well.
        init_lattice_size(x, y, z);
        execute_command_string("bfacf init");
    }
    char bytes[kMemorySizeTextSize];
    format_memory_size(bytes, lattice_size_total);
    print_printf("lattice size: %d %d %d (%s)\n", lattice_size_x, lattice_size_y, lattice_size_z, bytes);
}

void sub_mar11() {
    for (int c = 0; c < model::component_count; ++c) {
        const Component& record = model::component_table[c];
        // A closed component also has the edge from its last bead back to the first, so its loop
        // includes the last bead. An open one stops a bead earlier, and with a single bead the
        // loop does not run.
        const int last = record.closed ? record.last_bead : record.last_bead - 1;
        for (int b = record.first_bead; b <= last; ++b) {
            const int next = model::bead_next[b];
            // Both ends must have x at or below -0.5. An edge with x going from -1 to -1 is
            // frozen, one from -1 to 0 is not.
            if (model::bead_positions[b].x <= -0.5 && model::bead_positions[next].x <= -0.5) {
                if (prm::verbose) print_printf("clk efreeze %d\n", b);
                execute_formatted_command("clk efreeze %d", b);
            }
        }
    }
}

// Puts a knot into the engine, from a file when one is named and otherwise from the beads already
// in the scene. The old knot is freed first, so a failed load leaves the engine empty.
void sub_load(const CommandArgs& args) {
    bfacf_target = 0;
    free_knot();
    switch_sphere_style_to_cylinders();
    if (args.count() == 2) {
        // A name without a slash is looked up in the mscl folder, so `clk load abc` reads
        // mscl/abc; a name with a slash is used as given.
        const std::string name =
            std::strchr(args.word(2), '/') ? std::string(args.word(2)) : "mscl/" + std::string(args.word(2));
        if (!load_command_worker(name.c_str())) {
            report_formatted("!couldn't load from file `%s'", name.c_str());
            return;
        }
    }
    clkp = bfacf_input_start_configuration_from_arena();
    if (!clkp) {
        report_message("!couldn't load from arena");
        return;
    }
    // The filter flag is stored in the knot, so a new knot has to be given the current switch;
    // sub_energy does the same for one already loaded.
    clkp->energy_filter = bfacf_energy_switch != 0;
    // Copying back makes the scene show the knot as the engine holds it. Jitter and centring
    // change the scene's beads and so must come after the copy, which would overwrite them.
    copy_lattice_knot_to_link(clkp.get());
    jitter_if_set();
    centre_if_auto();
    bfacf_apply_z(-1, true);
}

void sub_combine(const CommandArgs& args) {
    if (!clkp) {
        report_message("!nothing in the BFACF engine to combine");
        return;
    }
    if (args.count() == 2 && !load_command_worker(args.word(2))) return;
    if (model::component_count < 1) {
        report_message("!nothing in the arena to combine");
        return;
    }
    // The scene is kept as a snapshot, replaced by the lattice knot, and then the snapshot is
    // added to it. The final `bfacf load` has no file name, so it reads the combined scene back
    // into the engine.
    save_snapshot(".combo", false);
    const unsigned char saved = bfacf_auto_centre;
    // Centring during the copy or the load would move one part before the other has joined it. The
    // early returns all lie above this line, so the saved setting is always put back.
    bfacf_auto_centre = 0;
    execute_command_string("bfacf copy");
    load_command_worker("|.combo", LoadMode::combine);
    execute_command_string("bfacf load");
    bfacf_auto_centre = saved;
}

// One attempt of the step loop's bookkeeping while searching; true stops the loop.
bool search_bookkeeping() {
    // Records the smallest length seen and tests the target. With a target of 40 and a knot of 38
    // edges the target becomes 36 and the loop stops, so the next stop needs a knot at least two
    // edges shorter than this one.
    const int e = clkp->edge_count;
    if (e < bfacf_min_possible) bfacf_min_possible = e;
    if (e <= bfacf_target) {
        bfacf_target = e - 2;
        return true;
    }
    return false;
}

void print_move_count(int n) {
    if (prm::verbose >= 2) print_printf("performing %d move%s", n, n == 1 ? "\n" : "s\n");
}

// Runs a batch of moves with the chosen method, then updates the statistics, the scene and the
// plot. The order matters: the user's pre-step line comes first because it may change the knot,
// and the scene is copied once after the batch instead of after each move.
void sub_step(const CommandArgs& args) {
    if (!bfacf_guard()) return;
    if (!bfacf_prestep_command.text.empty()) run_stored_line(bfacf_prestep_command);
    if (!clkp) return;  // the pre-step line may have dropped the knot
    bfacf_refill_if_pending();
    if (bfacf_search) bfacf_minimum_check();
    if (!clkp) return;
    int n = 1;
    // No argument means one move; an argument below 1 means the stored step size. The idle command
    // that sub_run installs is `bfacf step 0`, so a step size changed during a run takes effect at
    // the next idle call.
    if (args.count() >= 2) n = args.integer(2) < 1 ? bfacf_step_size : args.integer(2);
    print_move_count(n);
    CubicLatticeKnot& knot = *clkp;
    const MoveFunction move = pfun_perform_move;
    int made = 0;
    // While searching, the length is tested after each move and the batch can end early. The
    // variable made then holds the moves actually tried, accepted or not, and that number is what
    // iterations grows by.
    if (bfacf_search) {
        while (made < n) {
            move(knot);
            ++made;
            if (search_bookkeeping()) break;
        }
    } else {
        for (; made < n; ++made) move(knot);
    }
    knot.iterations += made;
    bfacf_record_length_window(knot.edge_count);
    copy_lattice_knot_to_link(clkp.get());
    bfacf_push_plot_value();
    if (bfacf_search) bfacf_minimum_check();
    // The knot is tested again because the minimum check and the other calls above come between
    // here and the last test. On reaching the target the run is stopped and the scene is replaced
    // by the snapshot named min.
    if (bfacf_stop_at_target && clkp && bfacf_target_new > 0 && clkp->edge_count <= bfacf_target_new) {
        execute_command_string("bfacf stop");
        execute_command_string("load |min");
        execute_command_string("centre");
        execute_command_string("trans to lattice");
    }
    centre_if_auto();
    jitter_if_set();
    // The pause applies to a run, not to a step typed by hand. The value -0.1 set by sub_init
    // means no pause.
    if (bfacf_is_running && bfacf_nap > 0) pause_seconds(bfacf_nap);
}

// Times a batch for the chosen method. It counts the calls that return true, so the printed rate
// is of moves made, not of attempts. The clock covers the moves alone; copying and centring happen
// after it is read.
void sub_tstep(const CommandArgs& args) {
    if (!bfacf_guard()) return;
    bfacf_refill_if_pending();
    int n = 1;
    if (args.count() >= 2) n = args.integer(2) < 1 ? bfacf_step_size : args.integer(2);
    CubicLatticeKnot& knot = *clkp;
    const MoveFunction move = pfun_perform_move;
    const double start = program_clock_seconds();
    int moves = 0;
    for (int i = 0; i < n; ++i)
        if (move(knot)) ++moves;
    const double seconds = program_clock_seconds() - start;
    // A very short batch can measure zero seconds, and the rate is then given as 0 instead of
    // dividing by it.
    print_printf("%d moves in %s (%.1f moves per second)\n", moves, format_duration(seconds).c_str(),
                 seconds > 0 ? moves / seconds : 0.0);
    copy_lattice_knot_to_link(clkp.get());
    centre_if_auto();
}

// Differs from sub_step in calling perform_move directly, whatever method is chosen, and in using
// the stick check before and after the batch when searching. An argument below 1 makes no moves
// here, as the stored step size is not substituted.
void sub_astep(const CommandArgs& args) {
    bfacf_refill_if_pending();
    if (bfacf_search) bfacf_stick_check();
    if (!bfacf_guard()) return;
    const int n = args.count() >= 2 ? args.integer(2) : 1;
    if (n >= 1) print_move_count(n);
    CubicLatticeKnot& knot = *clkp;
    for (int i = 0; i < n; ++i) {
        perform_move(knot);
        if (bfacf_search && search_bookkeeping()) break;
    }
    bfacf_record_length_window(knot.edge_count);
    copy_lattice_knot_to_link(clkp.get());
    if (bfacf_search) bfacf_stick_check();
    centre_if_auto();
    jitter_if_set();
}

constexpr OptionRow<int> kNapNow[] = {{"now", 1}};

// `nap now` pauses at once for the stored time; a number stores a new time, and zero or a negative
// one turns pausing off.
void sub_nap(const CommandArgs& args) {
    if (args.count() < 2) return;
    if (match_option_row(args.word(2), kNapNow)) {
        if (bfacf_nap > 0) pause_seconds(bfacf_nap);
    } else if (args.is_number(2)) {
        bfacf_nap = args.real(2);
    }
}

void sub_z(const CommandArgs& args) {
    if (args.count() < 2) {
        if (prm::verbose) print_printf("z = %.12f\n", bfacf_z);
        bfacf_apply_z(-1, false);
        return;
    }
    const char* word = args.word(2);
    // A leading c makes the number an offset from 0.2134: `c-0.005` gives 0.2084, and a bare c
    // gives 0.2134 itself, because atof returns 0 when there is no number to read.
    if (word[0] == 'c')
        bfacf_z = 0.2134 + std::atof(word + 1);
    else
        bfacf_z = args.real(2);
    refresh_q_table();
    // A third word limits the new probabilities to the component with that id. The shared bfacf_z
    // has changed in either case.
    bfacf_apply_z(args.count() == 2 ? -1 : args.integer(3), false);
}

void sub_q(const CommandArgs& args) {
    if (args.count() < 2) {
        print_printf("q = %f\n", bfacf_q);
        return;
    }
    bfacf_q = args.real(2);
    refresh_q_table();
}

void sub_zlen(const CommandArgs& args) {
    if (io::last_loaded_file.empty() || io::last_loaded_file == "/dev/null") {
        report_message("!no last knot loaded");
        return;
    }
    // The type is the file's base name without folders, "." turned into "_" (3.1 is 3_1).
    std::string type = io::last_loaded_file;
    const size_t slash = type.find_last_of('/');
    if (slash != std::string::npos) type = type.substr(slash + 1);
    for (char& c : type)
        if (c == '.') c = '_';
    const int length = args.integer(2);
    print_printf("trying to find a z-value for %s at length %d... ", type.c_str(), length);
    double z = 0;
    // On success the z found is applied to all components. On failure the current z is kept and
    // the lengths with known values are listed.
    if (findz(length, type.c_str(), &z)) {
        print_printf("found it!\nsetting z to %.12f\n", z);
        bfacf_z = z;
        bfacf_apply_z(-1, false);
    } else {
        print_printf("couldn't do it!!\n");
        print_printf("this knot has known z-values for the lengths: %s\n",
                     get_known_lengths(type.c_str()).c_str());
    }
}

// Sets the three probabilities directly, in the order -2, 0, +2, without the formula of
// bfacf_apply_z. Since bfacf_z is untouched, the next z command computes them afresh and replaces
// these.
void sub_prob(const CommandArgs& args) {
    bfacf_p_minus2 = args.real(2);
    bfacf_p_zero = args.real(3);
    bfacf_p_plus2 = args.real(4);
    if (clkp)
        for (_comp* c = clkp->first_component; c; c = c->next) {
            // A count of 5 is the sub-word and four arguments; the fourth is the id of the one
            // component to change.
            if (args.count() >= 5 && c->id != args.integer(5)) continue;
            c->z = bfacf_z;
            set_component_probabilities(*c, bfacf_p_minus2, bfacf_p_zero, bfacf_p_plus2);
        }
    redraw_control_panel();
}

void sub_copy() {
    if (!clkp) {
        report_message("!nuthin' loaded in BFACF engine");
        return;
    }
    bfacf_copy_back();
    centre_if_auto();
}

void sub_freeze(const CommandArgs& args, bool freeze) {
    if (!clkp) return;
    if (freeze_component(*clkp, args.integer(2), freeze))
        print_printf(freeze ? "Component #%d frozen\n" : "Component #%d thawed\n", args.integer(2));
}

void sub_efreeze(const CommandArgs& args) {
    IntPoint point;
    // A single argument is a bead number, whose position is rounded to a lattice point, as when
    // sub_mar11 calls this. Otherwise the three coordinates of the edge's start are given.
    if (args.count() == 2) {
        const int b = args.integer(2);
        // The number must be checked before it is used as an index into the bead positions.
        if (b < 0 || b >= model::bead_count) {
            report_formatted_int("!hilarious choice of `%d' for bead number, ignoring", b);
            return;
        }
        int_point_round(point, model::bead_positions[b]);
    } else {
        point = {args.integer(2), args.integer(3), args.integer(4)};
    }
    // With no knot loaded the message is the same as for a point where no edge starts.
    if (!clkp || !freeze_edge_at(*clkp, point))
        report_formatted("!no edge found starting at (%d, %d, %d)", point.x, point.y, point.z);
}

void sub_pxinfo(const CommandArgs& args) {
    if (!bfacf_guard()) return;
    if (args.count() < 2) {
        report_message("!needs a filename");
        return;
    }
    if (secure_mode_refuses("writing the lattice knot's edge dump")) return;
    if (clk_verbose_knot_path_info(*clkp, args.word(2)))
        print_printf("detailed knot path information written to file `%s'\n", args.word(2));
    else
        report_formatted("!couldn't write to file `%s'", args.word(2));
}

void sub_distance(const CommandArgs& args) {
    if (args.count() != 7 || !args.numbers_after(1, 6)) {
        report_message("!requires six coordinate values");
        return;
    }
    if (!clkp) return;
    const IntPoint p{args.integer(2), args.integer(3), args.integer(4)};
    const IntPoint q{args.integer(5), args.integer(6), args.integer(7)};
    const int d = edge_distance_between(*clkp, p, q);
    // The result doubles as a status: -1 means no edge starts at the first point, -2 none at the
    // second, and 1000000000 stands for an infinite distance.
    if (d == -1)
        report_formatted("!no edge starting at (%d, %d, %d)", p.x, p.y, p.z);
    else if (d == -2)
        report_formatted("!no edge starting at (%d, %d, %d)", q.x, q.y, q.z);
    else if (d == 1000000000)
        print_printf("inf\n");
    else
        print_printf("%d\n", d);
}

void sub_check() {
    if (!bfacf_guard()) return;
    if (clk_check_lattice(clkp.get())) {
        print_printf("lattice checks out\n");
        // Sent without arguments, so it reaches the fill_alone row, not one of the other fill
        // forms.
        execute_command_string("bfacf fill");
    } else {
        print_printf("oh oh\n");
    }
}

// Returns null when there is no argument, which lets the switch functions tell a missing word from
// a given one.
const char* switch_word(const CommandArgs& args) { return args.count() >= 2 ? args.word(2) : nullptr; }

void sub_energy(const CommandArgs& args) {
    set_or_show_int_switch(&bfacf_energy_switch, switch_word(args), args.integer(2), "energy filtering");
    // Moves consult the flag held by the knot's own record, so a knot already loaded must be told
    // of the new setting.
    if (clkp) clkp->energy_filter = bfacf_energy_switch != 0;
    if (bfacf_energy_switch) {
        bfacf_initialize_expd();
        print_printf("%s\n", energy_blurt_values().c_str());
    }
}

enum class EnergyName { A, kappa, nu };
constexpr OptionRow<EnergyName> kEnergyNames[] = {
    {"A", EnergyName::A}, {"kappa", EnergyName::kappa}, {"nu", EnergyName::nu}};

// Takes three numbers for A, kappa and nu, or one name and one number to set a single value, or
// nothing to show them. After wrong usage the message is followed by the unchanged values.
void sub_epar(const CommandArgs& args) {
    const int n = args.count();
    if (n == 4 && args.numbers_after(1, 3)) {
        set_energy_A(args.real(2));
        energy_set_kappa(args.real(3));
        energy_set_nu(args.real(4));
    } else if (n == 3 && args.is_number(3) && match_option_row(args.word(2), kEnergyNames)) {
        // The dereference relies on the condition above, which has already matched the same word
        // against the same table.
        switch (*match_option_row(args.word(2), kEnergyNames)) {
            case EnergyName::A: set_energy_A(args.real(3)); break;
            case EnergyName::kappa: energy_set_kappa(args.real(3)); break;
            case EnergyName::nu: energy_set_nu(args.real(3)); break;
        }
    } else if (n != 1) {
        report_message("!incorrect usage of command");
    }
    print_printf("%s\n", energy_blurt_values().c_str());
}

void sub_write() {
    if (!bfacf_guard()) return;
    if (secure_mode_refuses("writing a lattice knot to a sequence")) return;
    // The sequence file is opened elsewhere; this adds the current lattice knot to it and leaves
    // it open.
    if (!io::write_sequence_file) {
        report_message("!no sequence open for writing");
        return;
    }
    if (!write_lattice_knot_cube(io::write_sequence_file, *clkp))
        report_message("!couldn't write the lattice knot");
}

void sub_info() {
    if (!bfacf_guard()) return;
    const CubicLatticeKnot& knot = *clkp;
    print_printf(
        "number of filled lattice sites is %lld, lattice offset is (%d, %d, %d), %s iterations (%" PRId64
        ")\n",
        bfacf_info_filled(knot), knot.origin.x, knot.origin.y, knot.origin.z,
        format_count_kmg(knot.iterations).c_str(), knot.iterations);
    for (const _comp* c = knot.first_component; c; c = c->next)
        print_printf("comp #%d: %d edges, min %d max %d\n", c->id, c->edge_count, c->min_edges, c->max_edges);
}

enum class MethodWord { bfacf, bfacfq, kjc, pivot, move0, bfacfx };
constexpr OptionRow<int> kMethods[] = {{"BFACF", kMethodBFACF, OptionMatch::ignore_case},
                                       {"BFACFq", kMethodBFACFq, OptionMatch::ignore_case},
                                       {"kjc", kMethodKJC, OptionMatch::ignore_case},
                                       {"pivot", kMethodPivot, OptionMatch::ignore_case},
                                       {"move0", kMethodMove0, OptionMatch::ignore_case},
                                       {"move 0 only", kMethodMove0, OptionMatch::ignore_case},
                                       {"BFACFx", kMethodBFACFx, OptionMatch::ignore_case}};

void sub_method(const CommandArgs& args) {
    if (args.count() >= 2) {
        const std::optional<int> method =
            args.option(2, kMethods, "!unknown option `%s', choose from: BFACF  BFACFq  xBFACF  KJC  move0");
        if (!method) return;
        bfacf_method = *method;
        // The pointer follows the number at once, so the next step already uses the new method.
        // The branches below prepare the tables that two of the methods need; if BFACFq finds no
        // knot, the method still stays selected.
        pfun_perform_move = lattice_step_for_method(*method);
        if (*method == kMethodBFACFq) {
            if (clkp)
                init_q_probs(*clkp, 16008, prm::verbose != 0, bfacf_z, bfacf_q);
            else
                report_message("!nothing loaded (init_q_probs)");
        } else if (*method == kMethodBFACFx) {
            if (clkp) init_plattice(*clkp);
        } else if (*method == kMethodPivot) {
            report_message(
                "!pivot algorithm is not fully implemented in this version of Plexorum\n     consider "
                "updating to a "
                "newer version when one becomes available");
        }
    }
    announce_method();
}

// The value takes effect at the next load or step; zero or less turns jitter off, as jitter_if_set
// tests for more than 0.
void sub_jitter(const CommandArgs& args) {
    if (args.is_number(2)) bfacf_jitter = args.real(2);
    print_printf("jitter set to %f\n", bfacf_jitter);
}

bool step_size_in_range(int n) { return n >= 1 && n <= 1000000; }

// Does no moves itself: it installs an idle command that makes one batch per idle call until
// sub_stop removes it. A step size out of range is reported, and the run starts with the old one.
void sub_run(const CommandArgs& args) {
    if (!core::graphics_on) {
        report_message("!option only available in graphics mode");
        return;
    }
    if (!bfacf_guard()) {
        bfacf_is_running = 0;
        return;
    }
    if (args.count() >= 2) {
        if (step_size_in_range(args.integer(2)))
            bfacf_step_size = args.integer(2);
        else
            report_formatted_int("!absurd value of %d for step size", args.integer(2));
    }
    set_idle_command("bfacf step 0", false);
    // The sliders are read again directly: the reset line would also run every reset
    // hook and empty the snapshots (the search's best knot among them).
    redraw_control_panel();
    bfacf_is_running = 1;
    announce_method();
}

void sub_runtolength(const CommandArgs& args) {
    if (!bfacf_guard()) return;
    const int target = args.integer(2);
    // A closed path on the cubic lattice has an even number of edges and at least 4, so other
    // lengths could never be reached.
    if (target < 4 || target % 2 != 0) {
        report_formatted_int("!absurd value of %d for requested length", target);
        return;
    }
    CubicLatticeKnot& knot = *clkp;
    long long calls = 0;
    // The attempt limit ends the loop when the length does not turn up. The knot as it then stands
    // is still copied to the scene, after the failure is reported.
    while (knot.edge_count != target && calls < kRunToLengthAttempts) {
        perform_move(knot);
        ++calls;
    }
    if (knot.edge_count != target) report_formatted_int("!could not reach length %d", target);
    copy_lattice_knot_to_link(clkp.get());
    centre_if_auto();
    if (prm::verbose) print_printf("%lld iterations\n", calls);
}

void sub_nedges(const CommandArgs& args) {
    const int n = args.count();
    if (n != 3 && n != 4) return;
    const int min = args.integer(2), max = args.integer(3);
    // The -1 stands for all components, matching the message printed below.
    if (clkp) clk_set_nedge_limit(*clkp, min, max, n == 4 ? args.integer(4) : -1);
    if (n == 4)
        print_printf("limiting component #%d", args.integer(4));
    else
        print_printf("limiting all components");
    print_printf(" to %d <= nedges <= %d\n", min, max);
    clk_set_edge_limit(min, max);
}

// Undoes sub_run by removing the idle command and clearing the running flag. sub_step also sends
// this command when the target length is reached.
void sub_stop() {
    if (!core::graphics_on) {
        report_message("!option only available in graphics mode");
        return;
    }
    set_idle_command(nullptr, true);
    bfacf_is_running = 0;
    redraw_control_panel();
}

void sub_setstep(const CommandArgs& args) {
    const int n = args.integer(2);
    // A value out of range leaves the old step size, and the line below prints whichever is in
    // force.
    if (step_size_in_range(n))
        bfacf_step_size = n;
    else
        report_formatted_int("!absurd value of %d for step size", n);
    print_printf("step size set to %d\n", bfacf_step_size);
    redraw_control_panel();
}

void sub_test() {
    if (!clkp) {
        report_message("!nuthin' to test!");
        return;
    }
    for (const _comp* c = clkp->first_component; c; c = c->next) {
        print_printf("\n\n\n");
        const _edge* e = c->first_edge;
        // The walk is bounded by edge_count and does not look for a null link at the end.
        for (int i = 0; i < c->edge_count; ++i, e = e->next)
            print_printf("%d:%d: %d %d %d\n", e->pool_index, e->id, e->start.x, e->start.y, e->start.z);
        if (c->next) print_printf("\n\n");
    }
}

void sub_mfunction(const CommandArgs& args) {
    if (args.count() < 3) return;
    const double a = args.real(2), kappa = args.real(3);
    const double nu = args.count() >= 4 ? args.real(4) : -0.26;
    // Combines the parameters into one energy and maps it to z by a cubic in the exponent. With a
    // = 0 and the default nu the energy is 0.26, the cubic gives about 1.598, and z comes out near
    // 0.2023.
    const double e = -a * std::exp(-kappa) - nu;
    const double z = std::exp(-(-439.047 * e * e * e + 342.092 * e * e - 88.442 * e + 9.184));
    energy_set_nu(nu);
    set_energy_A(a);
    energy_set_kappa(kappa);
    // Going through the command applies z to all components and refreshes the q table too. The %f
    // format passes z on with six decimals.
    execute_formatted_command("bfacf z %f", z);
}

void sub_ereport() {
    if (clkp) print_printf("%s", energy_report(*clkp).c_str());
}

constexpr OptionRow<int> kHashInfo[] = {{"info", 1}};

void sub_hash(const CommandArgs& args) {
    if (!match_option_row(args.word(2), kHashInfo)) return;
    // For n = 4 this prints size 16 and mask 15; a mask has the n lowest bits set.
    for (int n = 4; n <= 22; ++n)
        print_printf("hashsize(%d)=%d, hashmask(%d)=%d\n", n, 1 << n, n, (1 << n) - 1);
}

// The first argument is a position in the component list, counted from 0, not the id that sub_z
// compares. The value stored is two more than the one given, so 20 becomes 22; a position past the
// end changes nothing.
void sub_minedges(const CommandArgs& args) {
    if (!clkp) return;
    int position = 0;
    for (_comp* c = clkp->first_component; c; c = c->next, ++position)
        if (position == args.integer(2)) {
            c->min_edges = args.integer(3) + 2;
            return;
        }
}

void sub_prestep(const CommandArgs& args) {
    // The line must arrive as a single word; `none` clears it, and any other count just shows the
    // current setting. sub_step runs the stored line at the start of each batch, those of an idle
    // run included.
    if (args.count() == 2)
        bfacf_prestep_command =
            match_option_row(args.word(2), kNoneWord) ? StoredLine{} : store_command_line(args.word(2));
    if (!bfacf_prestep_command.text.empty())
        print_printf("pre-step command set to `%s'\n", bfacf_prestep_command.text.c_str());
    else
        print_printf("pre-step command not set\n");
}

// Moves the knot within the lattice, whereas the centre sub-word switches automatic centring of
// the scene. The beads are not copied back here.
void sub_recentre() {
    if (!clkp) return;
    recentre_knot_in_lattice(*clkp);
    prm::dirty = 1;
}

}  // namespace

COMMAND_HANDLER(bfacf_command) {
    static bool first_use = true;
    // The lattice is created at 256 per side before the first sub-word is handled, whichever it
    // is. The flag is cleared first, so commands that call this handler again from inside a
    // sub-word do not create it twice.
    if (first_use) {
        first_use = false;
        init_lattice_size(256, 256, 256);
    }
    const std::optional<Sub> sub = resolve_sub_word(args);
    if (!sub) {
        report_formatted("!clk: unknown option `%s'", args.word(1));
        return;
    }
    switch (*sub) {
        case Sub::init: sub_init(args); break;
        case Sub::size: sub_size(args); break;
        case Sub::mar11: sub_mar11(); break;
        case Sub::canload: print_printf(is_position_safe() ? "true\n" : "false\n"); break;
        case Sub::load: sub_load(args); break;
        case Sub::minedges: sub_minedges(args); break;
        case Sub::combine: sub_combine(args); break;
        case Sub::prestep: sub_prestep(args); break;
        case Sub::step: sub_step(args); break;
        case Sub::tstep: sub_tstep(args); break;
        case Sub::ntarget: bfacf_subword_ntarget(args); break;
        case Sub::target: bfacf_subword_target(args); break;
        case Sub::nap: sub_nap(args); break;
        case Sub::z: sub_z(args); break;
        case Sub::q: sub_q(args); break;
        case Sub::zlen: sub_zlen(args); break;
        case Sub::prob: sub_prob(args); break;
        case Sub::copy: sub_copy(); break;
        case Sub::astep: sub_astep(args); break;
        case Sub::freeze: sub_freeze(args, true); break;
        case Sub::thaw: sub_freeze(args, false); break;
        case Sub::efreeze: sub_efreeze(args); break;
        case Sub::pxinfo: sub_pxinfo(args); break;
        case Sub::distance: sub_distance(args); break;
        case Sub::check: sub_check(); break;
        case Sub::centre:
            set_or_show_switch(&bfacf_auto_centre, switch_word(args), args.integer(2), "auto-centering");
            break;
        case Sub::energy: sub_energy(args); break;
        case Sub::epar: sub_epar(args); break;
        case Sub::equilateral:
            set_or_show_switch(&equilateral, switch_word(args), args.integer(2), "equilateral");
            break;
        case Sub::write: sub_write(); break;
        case Sub::search: bfacf_subword_search(args); break;
        case Sub::fill_alone: bfacf_obstacle_fill_alone(args); break;
        case Sub::news: bfacf_subword_news(args); break;
        case Sub::zero_moves: bfacf_obstacle_0moves(args); break;
        case Sub::tube: bfacf_obstacle_tube(args); break;
        case Sub::object: bfacf_obstacle_object(args); break;
        case Sub::fill: bfacf_obstacle_fill(args); break;
        case Sub::image: bfacf_obstacle_image(args); break;
        case Sub::clear: bfacf_obstacle_clear(args); break;
        case Sub::ldslab: bfacf_obstacle_ldslab(args); break;
        case Sub::fitslab: bfacf_obstacle_fitslab(args); break;
        case Sub::info: sub_info(); break;
        case Sub::sphere: bfacf_obstacle_sphere(args); break;
        case Sub::box: bfacf_obstacle_box(args); break;
        case Sub::invert: bfacf_obstacle_invert(args); break;
        case Sub::dilate: bfacf_obstacle_dilate(args); break;
        case Sub::wall: bfacf_obstacle_wall(args); break;
        case Sub::smbox: bfacf_obstacle_smbox(args); break;
        case Sub::squish: bfacf_obstacle_squish(args); break;
        case Sub::curb: bfacf_obstacle_curb(args); break;
        case Sub::latshow: bfacf_subword_latshow(args); break;
        case Sub::show: bfacf_subword_show(args); break;
        case Sub::statistics: bfacf_subword_statistics(args); break;
        case Sub::colour: bfacf_subword_colour(args); break;
        case Sub::length: bfacf_subword_length(args); break;
        case Sub::recentre: sub_recentre(); break;
        case Sub::plot: bfacf_subword_plot(args); break;
        // Reached by zoik and sequence, which are accepted without a message and have no effect.
        case Sub::nothing: break;
        case Sub::method: sub_method(args); break;
        case Sub::jitter: sub_jitter(args); break;
        case Sub::run: sub_run(args); break;
        case Sub::runtolength: sub_runtolength(args); break;
        case Sub::nedges: sub_nedges(args); break;
        case Sub::stop: sub_stop(); break;
        case Sub::setstep: sub_setstep(args); break;
        case Sub::test: sub_test(); break;
        case Sub::tclasp: bfacf_subword_tclasp(args); break;
        case Sub::mfunction: sub_mfunction(args); break;
        case Sub::recombo: bfacf_subword_recombo(args); break;
        case Sub::fcoffset: bfacf_obstacle_fcoffset(args); break;
        case Sub::ereport: sub_ereport(); break;
        case Sub::hash: sub_hash(args); break;
        case Sub::stick: bfacf_subword_stick(args); break;
        case Sub::nsticks: bfacf_subword_nsticks(args); break;
        case Sub::stos: bfacf_subword_stos(args); break;
        case Sub::vtos: bfacf_subword_vtos(args); break;
        case Sub::moves: bfacf_subword_moves(args); break;
    }
}
