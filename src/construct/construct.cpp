#include <cstring>

#include "construct/braids.h"
#include "construct/component_order.h"
#include "construct/cut.h"
#include "construct/join.h"
#include "construct/random_knots.h"
#include "construct/shape_commands.h"
#include "construct/torus.h"
#include "construct/tours.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot.h"
#include "model/pots.h"
#include "model/scene_meta.h"
#include "model/snapshots.h"

namespace {

// the options of `pot`, each a whole word
enum class PotWord { init, add, copy, finish };
constexpr OptionRow<PotWord> kPotWords[] = {
    {"init", PotWord::init, OptionMatch::exact},
    {"add", PotWord::add, OptionMatch::exact},
    {"copy", PotWord::copy, OptionMatch::exact},
    {"finish", PotWord::finish, OptionMatch::exact},
};

// `pot` init | add START END | copy | finish (whole words; any other word does nothing)
COMMAND_HANDLER(pot_command) {
    if (nargs < 1) return;
    const char* word = words[1];
    const std::optional<PotWord> option = match_option_row(word, kPotWords);
    if (option == PotWord::init) {
        potInit();
    } else if (option == PotWord::add) {
        if (nargs < 3) {
            report_message("!needs more arguments");
            return;
        }
        Knot knot;
        scene_to_knot(knot);
        potAdd(knot, words[2], words[3]);
    } else if (option == PotWord::copy) {
        announce_pot_check();
    } else if (option == PotWord::finish) {
        potFinish();
    }
}

// `tsp`
COMMAND_HANDLER(tsp_command) { nearest_neighbour_tour(); }

// `join` W1 [W2]
COMMAND_HANDLER(join_handler) { join_command(args.word(1), args.word(2), args.integer(1), args.integer(2)); }

// `cut` OPTION ...
COMMAND_HANDLER(cut_command) { cut_command_worker(args); }

constexpr OptionRow<ReapWhich> kReapWords[] = {
    {"all", ReapWhich::all, OptionMatch::exact},
    {"open", ReapWhich::open, OptionMatch::exact},
    {"closed", ReapWhich::closed, OptionMatch::exact},
    {"large", ReapWhich::larger_than, OptionMatch::exact},
    {"long", ReapWhich::larger_than, OptionMatch::exact},
    {"small", ReapWhich::smaller_than, OptionMatch::exact},
    {"short", ReapWhich::smaller_than, OptionMatch::exact},
};

// `reap` WORD [N]
COMMAND_HANDLER(reap_command) {
    const std::optional<ReapWhich> which = args.option(1, kReapWords);
    const int n = args.count();
    if (n == 1 && (which == ReapWhich::all || which == ReapWhich::open || which == ReapWhich::closed)) {
        reap_components(*which);
    } else if (n == 2 && (which == ReapWhich::larger_than || which == ReapWhich::smaller_than)) {
        reap_components(*which, args.integer(2));
    } else if (n == 1 && args.kind(1) == kKindInteger) {
        reap_components(ReapWhich::smaller_than, args.integer(1));
    } else if (model::component_count == 0) {
        print_output_text("nothing to reap\n");
    } else {
        // the snapshot is taken before the refusal, as for every form
        take_undo_snapshot();
        report_message("!incorrect usage");
    }
}

constexpr OptionRow<bool> kFunctionWord[] = {{"function", true}};

// `torus,toru` [P [Q [N [R [d [phi [rot]]]]]]] | function K | number K
COMMAND_HANDLER(torus_command) {
    const int n = args.count();
    if (args.option(1, kFunctionWord)) {
        select_torus_profile(args.integer(2));
        return;
    }
    if (n > 7) {
        report_message("!incorrect number of arguments");
        return;
    }
    TorusKnotShape shape;
    if (n >= 1) shape.p = args.integer(1);
    if (n >= 2) shape.q = args.integer(2);
    if (n >= 3) shape.nbeads = args.integer(3);
    if (n >= 4) shape.R = args.real(4);
    if (n >= 5) shape.d = args.real(5);
    if (n >= 6) shape.phi = args.real(6);
    if (n >= 7) shape.rot = args.real(7);
    shape.numbered = n >= 2 && !std::strcmp(args.word(1), "number");
    construct_torus_knot(shape);
}

// `unknot` [N [R [NX NY NZ]]] | N R X Y Z random | N R X Y Z NX NY NZ (X Y Z or grid S K)
COMMAND_HANDLER(unknot_command) {
    // a refused circle leaves the link and its description as they were
    if (construct_unknot_from_arguments(args)) meta_clear(model::scene_meta);
}

// `swap` [A [B]]
COMMAND_HANDLER(swap_command) { swap_components(args); }

// `shift` N [COMP] | F | random | minx|miny|minz|maxx|maxy|maxz [COMP]
COMMAND_HANDLER(shift_command) { shift_bead_numbering(args); }

constexpr OptionRow<bool> kRandomWord[] = {{"random", true}};

// `revbeads,revb` [COMPONENT | random]
COMMAND_HANDLER(revbeads_command) {
    if (args.option(1, kRandomWord)) {
        reverse_components_at_random();
        return;
    }
    if (args.count() >= 1 && args.kind(1) != kKindInteger) {
        report_formatted("!unknown option `%s'", args.word(1));
        return;
    }
    if (args.count() >= 1 && (args.integer(1) < 0 || args.integer(1) >= model::component_count)) {
        if (prm::verbose) report_message("!no component with that number");
        return;
    }
    if (args.count() >= 1)
        reverse_component_beads(args.integer(1));
    else
        reverse_component_beads(std::nullopt);
}

}  // namespace

void register_construct_commands() {
    register_braid_commands();
    register_random_commands();
    register_shape_commands();
    register_command("swap", swap_command);
    register_command("shift", shift_command);
    register_command("torus,toru", torus_command);
    register_command("unknot", unknot_command);
    register_command("join", join_handler);
    register_command("cut", cut_command);
    register_command("reap", reap_command);
    register_command("revbeads,revb", revbeads_command);
    register_command("pot", pot_command);
    register_command("tsp", tsp_command);
}
