// The PostScript commands: `psout`, `psoption,psop` and `pspattern,pspat`, the patch
// pattern of psmode 5, and the drawing sets through which the writer records quads.
#include <cstdio>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "export/postscript_options.h"
#include "export/postscript_writer.h"
#include "io/link_info.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"

namespace {

// The patch pattern: psN rows of psM entries (all 0: entering values does not exist),
// with the dimensions it was made for.
std::vector<int> pattern;
int pattern_columns = -1, pattern_rows = -1;

void install_postscript_set() {
    hook_normal = no_point_hook;
    hook_vertex = no_point_hook;
    hook_begin_quads = postscript_begin_quad;
    hook_end_quads = record_postscript_quad;
}

void install_broken_postscript_set() {
    install_postscript_set();
    hook_begin_quads = broken_postscript_begin_quad;
}

COMMAND_HANDLER(psout_command) {
    write_postscript_picture(words[1], nargs >= 2 ? words[2] : "", nargs >= 3 ? words[3] : "", nargs,
                             nargs >= 2 ? doubles[1] : 0.0);
}

// The picture of `nload`: the named file in the default style.
void write_named_picture(const char* file_name) {
    CommandWord name = {};
    std::snprintf(name, sizeof name, "%s", file_name);
    write_postscript_picture(name, "", "", 1, 0.0);
}

COMMAND_HANDLER(pspattern_command) { patch_pattern(nargs >= 1 ? words[1] : nullptr, nargs); }

}  // namespace

void patch_pattern(const char* word, int nargs) {
    if (nargs < 1 || !word) {
        report_message("!Needs an argument.");
        return;
    }
    if (is_abbreviation_of(word, "set") || prm::psM != pattern_columns || prm::psN != pattern_rows) {
        pattern_columns = prm::psM, pattern_rows = prm::psN;
        const long size = pattern_columns > 0 && pattern_rows > 0 ? (long)pattern_columns * pattern_rows : 0;
        pattern.assign(size, 0);
        print_printf("Input pattern %d by %d:\n", prm::psN, prm::psM);
        report_message("!Not implemented yet, filling with zeros.");
    }
    if (is_abbreviation_of(word, "pass")) return;
    print_output_text("\nPatch Pattern:  \n");
    for (int r = 1; r <= prm::psN; r++) {
        print_printf("     row %d: ", r);
        for (int c = 0; c < prm::psM; c++) print_printf("%4d", pattern[(size_t)(r - 1) * prm::psM + c]);
        print_output_text("\n\n");
    }
}

void register_postscript_commands() {
    drawing_function_sets().add("postscript", DrawingFunctionSet{install_postscript_set, true},
                                kSetRankPostscript);
    drawing_function_sets().add("broken-postscript", DrawingFunctionSet{install_broken_postscript_set, true},
                                kSetRankBrokenPostscript);
    nload_picture_writer = write_named_picture;
    register_command("psout", psout_command);
    register_command("psoption,psop", psoption_command);
    register_command("pspattern,pspat", pspattern_command);
}
