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

// `pot` init | add START END | copy | finish (whole words; any other word does nothing)
COMMAND_HANDLER(pot_command) {
    if (nargs < 1) return;
    const char* word = words[1];
    if (std::strcmp(word, "init") == 0) {
        potInit();
    } else if (std::strcmp(word, "add") == 0) {
        if (nargs < 3) {
            report_message("!needs more arguments");
            return;
        }
        Knot knot;
        scene_to_knot(knot);
        potAdd(knot, words[2], words[3]);
    } else if (std::strcmp(word, "copy") == 0) {
        announce_pot_check();
    } else if (std::strcmp(word, "finish") == 0) {
        potFinish();
    }
}

// `tsp`
COMMAND_HANDLER(tsp_command) { nearest_neighbour_tour(); }

// `join` W1 [W2]
COMMAND_HANDLER(join_handler) { join_command(words[1], words[2], ints[0], ints[1], nargs); }

// `cut` OPTION ...
COMMAND_HANDLER(cut_command) { cut_command_worker(args); }

// `reap` WORD [N]
COMMAND_HANDLER(reap_command) { reap_components(words[1], ints[0], ints[1], kinds[0], nargs); }

// `torus,toru` [P [Q [N [R [d [phi [rot]]]]]]] | function K | number K
COMMAND_HANDLER(torus_command) {
    construct_torus_knot(words[1], ints[0], ints[1], ints[2], nargs, doubles[3], doubles[4], doubles[5],
                         doubles[6]);
}

// `unknot` [N [R [NX NY NZ]]] | N R X Y Z random | N R X Y Z NX NY NZ (X Y Z or grid S K)
COMMAND_HANDLER(unknot_command) {
    // a refused circle leaves the link and its description as they were
    if (construct_unknot_from_arguments(words, ints, doubles, nargs)) meta_clear(scene_meta);
}

// `swap` [A [B]]
COMMAND_HANDLER(swap_command) { swap_components(words, ints, doubles, kinds, nargs); }

// `shift` N [COMP] | F | random | minx|miny|minz|maxx|maxy|maxz [COMP]
COMMAND_HANDLER(shift_command) {
    shift_bead_numbering(ints[0], kinds[0], ints[1], words[1], nargs, doubles[0]);
}

// `revbeads,revb` [COMPONENT | random]
COMMAND_HANDLER(revbeads_command) {
    const bool random = nargs >= 1 && is_abbreviation_of(words[1], "random");
    if (nargs >= 1 && !random && kinds[0] != kKindInteger) {
        report_formatted("!unknown option `%s'", words[1]);
        return;
    }
    if (nargs >= 1 && !random && (ints[0] < 0 || ints[0] >= component_count)) {
        if (prm::verbose) report_message("!no component with that number");
        return;
    }
    reverse_component_beads(words[1], ints[0], nargs);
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
