#include "construct/components.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/store_edit.h"
#include "physics/clusters.h"
#include "physics/edge_pairs.h"
#include "physics/gauss_link.h"

namespace {

const char* const kSelectorWords[] = {"all",    "bead", "us-bead", "minaccel", "downto",  "down", "rrob",
                                      "rrobin", "open", "random",  "collapse", "largest", "last", "toggle"};

bool first_word_is_text(const signed char* kinds, int nargs) { return nargs >= 1 && kinds[0] == kKindText; }

// `delete,del,dele` COMPONENT_NAME | POLICY ...
COMMAND_HANDLER(delete_command) {
    if (first_word_is_text(kinds, nargs)) {
        int index;
        switch (find_component_by_name(words[1], &index)) {
            case ComponentLookup::found: delete_beads_by_policy(index, 0, "", 1, 0.0); return;
            case ComponentLookup::not_found: return;
            case ComponentLookup::selector: break;
        }
    }
    delete_beads_by_policy(ints[0], ints[1], words[1], nargs, doubles[1]);
}

// `close` / `open`: all | info | toggle | A to B | N | A B | (list)
COMMAND_HANDLER(close_command) {
    set_components_closed(1, words[1], words[2], ints[0], ints[1], ints[2], nargs);
}
COMMAND_HANDLER(open_command) {
    set_components_closed(0, words[1], words[2], ints[0], ints[1], ints[2], nargs);
}

// `allocate,alloc,all,allo` [beads | comps] N
COMMAND_HANDLER(allocate_command) { allocate_command_backend(words[1], ints[0], ints[1], nargs); }

// The component with the most (most = true) or fewest beads, first on ties.
int component_by_bead_count(bool most) {
    int best = -1;
    for (int c = 0; c < component_count; c++) {
        const int n = component_bead_count(c);
        if (best < 0 || (most ? n > component_bead_count(best) : n < component_bead_count(best))) best = c;
    }
    return best;
}

// `keep` COMPONENT_NUMBER | COMPONENT_NAME | last | longest | shortest
COMMAND_HANDLER(keep_command) {
    if (nargs == 0) {
        print_output_text("Usage:\n");
        print_output_text("       keep COMPONENT_NUMBER\n");
        print_output_text("       keep COMPONENT_NAME\n");
        print_output_text("       keep last\n");
        print_output_text("       keep longest\n");
        print_output_text("       keep shortest\n");
        return;
    }
    if (kinds[0] != kKindText) {
        keep_only_component(ints[0], nargs);
        return;
    }
    int index = -1;
    if (std::strcmp(words[1], "longest") == 0)
        index = component_by_bead_count(true);
    else if (std::strcmp(words[1], "shortest") == 0)
        index = component_by_bead_count(false);
    else if (std::strcmp(words[1], "last") == 0)
        index = component_count - 1;
    else {
        // a selector word names no component here: keeping one at random would
        // delete the others
        if (is_selector_word(words[1])) {
            report_formatted("no component with name `%s'", words[1]);
            return;
        }
        if (find_component_by_name(words[1], &index) != ComponentLookup::found) return;
    }
    keep_only_component(index, 1);
}

// `glue` WORD1 WORD2: bead clusters
COMMAND_HANDLER(glue_command) { glue_command_worker(words[1], words[2], ints[0], ints[1], nargs); }

// `pairs list | nonadj N | dhist [N [SIZE]]`: non-adjacent edge pairs
COMMAND_HANDLER(pairs_command) { pairs_command_worker(words[1], ints[1], nargs, doubles[2]); }

// `liz [FILE]`: the signed Gauss code of the link seen along z, printed and written to
// FILE when one is given.
COMMAND_HANDLER(liz_command) {
    if (nargs >= 1 && secure_mode_refuses("writing a Gauss code file")) return;
    reset_gauss_link();
    for (int c = 0; c < component_count; c++) {
        for (int b = component_table[c].first_bead; b <= component_table[c].last_bead; b++) {
            const Point& p = bead_positions[b];
            add_gauss_link_point(p.x, p.y, p.z);
        }
        end_gauss_link_component();
    }
    std::string code;
    gauss_link_code_text(code);
    reset_gauss_link();
    print_output_string(code + "\n");
    if (nargs < 1) return;
    FILE* f = nullptr;
    if (!open_file_on_path(words[1], "w", &f)) return;
    std::fprintf(f, "%s\n", code.c_str());
    close_file_checked(f);
}

// `split` [redux N | stuck | cylinder B [N] | maxaccel [N] | smaxaccel [N] | UNIT]
COMMAND_HANDLER(split_command) { split_cylinders(words[1], ints[1], ints[2], nargs, doubles[0]); }

// `bead,beadInfo` N: the position of bead N.
COMMAND_HANDLER(bead_command) {
    if (nargs < 1 || kinds[0] == kKindText) {
        report_message("!needs a bead number");
        return;
    }
    const int n = ints[0];
    if (n < 0 || n >= bead_count) {
        report_formatted_int("!no bead with index %d", n);
        return;
    }
    const Point& p = bead_positions[n];
    print_printf("%f %f %f\n", p.x, p.y, p.z);
}

}  // namespace

bool is_selector_word(const char* word) {
    for (const char* s : kSelectorWords)
        if (std::strcmp(word, s) == 0) return true;
    return false;
}

ComponentLookup find_component_by_name(const char* word, int* index) {
    if (is_selector_word(word)) return ComponentLookup::selector;
    for (int c = 0; c < component_count; c++)
        if (component_table[c].name[0] && std::strcmp(component_table[c].name, word) == 0) {
            *index = c;
            return ComponentLookup::found;
        }
    report_formatted("no component with name `%s'", word);
    *index = -1;
    return ComponentLookup::not_found;
}

void register_component_commands() {
    register_command("delete,del,dele", delete_command);
    register_command("close", close_command);
    register_command("open", open_command);
    register_command("allocate,alloc,all,allo", allocate_command);
    register_command("keep", keep_command);
    register_command("glue", glue_command);
    register_command("pairs", pairs_command);
    register_command("split", split_command);
    register_command("liz", liz_command);
    register_command("bead,beadInfo", bead_command);
}
