// The PostScript commands: `psout`, `pdfout`, `psoption,psop` and `pspattern,pspat`, the patch
// pattern of psmode 5, and the drawing sets through which the writer records quads.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "export/postscript_options.h"
#include "export/postscript_writer.h"
#include "io/link_info.h"
#include "links/lua_engine.h"
#include "model/bead_store.h"
#include "render/drawing_functions.h"
#include "render/drawing_hooks.h"
#include "render/drawing_styles.h"

using namespace exports;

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
    PictureOptions options{args.word(2), args.word(3), std::nullopt};
    if (nargs >= 2) options.second_number = args.real(2);
    write_postscript_picture(words[1], options);
}

// The picture of `nload`: the named file in the default style.
void write_named_picture(const char* file_name) {
    CommandWord name = {};
    std::snprintf(name, sizeof name, "%s", file_name);
    write_postscript_picture(name, PictureOptions{});
}

std::string eps2pdf_converter_path = "not set";

// `pdfout [NAME]`, `pdfout -path [PATH]`: the view as a PDF, made by the script
// PX-eps2pdf from an EPS picture. The names reach the script as Lua strings set
// through the engine, never as Lua source; the script starts the converter with an
// argument vector. Success is said only when the script ran, the converter exited 0 and
// the PDF is there.
COMMAND_HANDLER(pdfout_command) {
    if (nargs >= 1 && std::strcmp(words[1], "-path") == 0) {
        if (nargs == 2) {
            if (secure_mode_refuses("setting the PDF converter")) return;
            eps2pdf_converter_path = words[2];
        } else {
            print_printf("path is `%s'\n", eps2pdf_converter_path.c_str());
        }
        return;
    }
    if (model::bead_count == 0) {
        print_output_text("nothing to output\n");
        return;
    }
    if (secure_mode_refuses("writing a PDF file")) return;
    std::string pdf = nargs >= 1 ? words[1] : "knot.pdf";
    if (!ends_with_ignoring_case(".pdf", pdf.c_str())) pdf += ".pdf";
    LuaVM& vm = ensure_default_lua_vm();
    set_lua_global_string(vm, "eps2pdfConverter", eps2pdf_converter_path);
    // The converter writes a new file beside the PDF, which replaces an older PDF only
    // once the converter has made it: a failed conversion leaves the older one as it was.
    const std::string converted_file = make_file_beside(pdf);
    if (converted_file.empty()) return;
    set_lua_global_string(vm, "eps2pdfFilename", pdf);
    set_lua_global_string(vm, "eps2pdfOutput", converted_file);
    pdf_conversion_running = 1;
    const bool ran = run_own_lua_file(&vm, "PX-eps2pdf");
    pdf_conversion_running = 0;
    long long status = -1;
    const bool converted = ran && get_lua_global_integer(vm, "eps2pdfStatus", &status) && status == 0;
    if (!converted) std::remove(converted_file.c_str());
    if (!converted || !put_file_in_place(converted_file, pdf)) {
        const std::string converter =
            eps2pdf_converter_path == "not set" ? std::string("gs") : eps2pdf_converter_path;
        report_formatted("!the converter `%s' did not write `%s'", converter.c_str(), pdf.c_str());
        return;
    }
    print_printf("PDF written to `%s'.\n", pdf.c_str());
}

enum class PatternWord { set, pass };
constexpr OptionRow<PatternWord> kPatternWords[] = {{"set", PatternWord::set}, {"pass", PatternWord::pass}};

COMMAND_HANDLER(pspattern_command) {
    if (!args.require(1, "!Needs an argument.")) return;
    patch_pattern(args.word(1));
}

}  // namespace

void patch_pattern(const char* word) {
    const std::optional<PatternWord> option = match_option_row(word, kPatternWords);
    if (option == PatternWord::set || prm::psM != pattern_columns || prm::psN != pattern_rows) {
        pattern_columns = prm::psM, pattern_rows = prm::psN;
        const long size = pattern_columns > 0 && pattern_rows > 0 ? (long)pattern_columns * pattern_rows : 0;
        pattern.assign(size, 0);
        print_printf("Input pattern %d by %d:\n", prm::psN, prm::psM);
        report_message("!Not implemented yet, filling with zeros.");
    }
    if (option == PatternWord::pass) return;
    print_output_text("\nPatch Pattern:  \n");
    for (int r = 1; r <= prm::psN; r++) {
        print_printf("     row %d: ", r);
        for (int c = 0; c < prm::psM; c++) print_printf("%4d", pattern[(size_t)(r - 1) * prm::psM + c]);
        print_output_text("\n\n");
    }
}

void register_postscript_commands() {
    drawing_function_sets().enter("postscript", DrawingFunctionSet{install_postscript_set, true},
                                  kSetRankPostscript);
    drawing_function_sets().enter("broken-postscript",
                                  DrawingFunctionSet{install_broken_postscript_set, true},
                                  kSetRankBrokenPostscript);
    io::nload_picture_writer = write_named_picture;
    register_command("psout", psout_command);
    register_command("pdfout", pdfout_command);
    register_command("psoption,psop", psoption_command);
    register_command("pspattern,pspat", pspattern_command);
}
