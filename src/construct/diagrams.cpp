/*
 * Turns a Dowker code into a knot by running an external constructor. The code comes from words,
 * from a string of letters or from the loaded knot, and diagram_command brings it into one list
 * for build_diagram, which puts the stored settings in front and calls run_constructor. The
 * refine, relax and align words only change or show those settings, so a change takes effect at
 * the next build.
 */
#include "construct/diagrams.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "construct/external_constructors.h"
#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "physics/codes.h"
#include "physics/crossings.h"

using namespace construct;

namespace construct {

// Starts at 2, the smallest value the refine word accepts.
int diagram_refine_level = 2;
bool diagram_relax = false;
bool diagram_align = false;
bool diagram_credit_shown = false;
long diagram_access_number = 271828182;

}  // namespace construct

// The machine name completes the constructor's name, so an aarch64 system runs "diagram-aarch64".
// If uname fails, x86_64 is assumed.
std::string diagram_architecture() {
    struct utsname name;
    if (uname(&name) != 0) return "x86_64";
    return name.machine;
}

// The k-th letter of the alphabet stands for 2k and a capital makes it negative: "bca" gives 4 6
// 2, and a B gives -4. Fewer than three letters are refused. After a bad character numbers may
// hold part of the code, so use it only when the result is true.
bool dt_numbers_from_letters(const std::string& letters, std::vector<std::string>& numbers) {
    if (letters.size() <= 2) {
        report_formatted("DT code `%s' is too short", letters.c_str());
        return false;
    }
    numbers.clear();
    for (const char c : letters) {
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
        if (!lower && !upper) {
            char text[2] = {c, '\0'};
            report_formatted("!bad value of `%s' in DT code", text);
            return false;
        }
        const int value = 2 * ((lower ? c - 'a' : c - 'A') + 1);
        numbers.push_back(std::to_string(upper ? -value : value));
    }
    return true;
}

bool build_diagram(const std::vector<std::string>& code_words) {
    // Relax adds 1 and align adds 2, so both together give 3. The constructor gets its arguments
    // by position: access number, mode, refine level, then the code. With the default settings
    // "bca" makes the last five 0 2 4 6 2.
    const int mode = (diagram_relax ? 1 : 0) + 2 * (diagram_align ? 1 : 0);
    std::vector<std::string> parameters = {std::to_string(diagram_access_number), std::to_string(mode),
                                           std::to_string(diagram_refine_level)};
    parameters.insert(parameters.end(), code_words.begin(), code_words.end());
    const std::string name = "diagram-" + diagram_architecture();
    if (prm::Debug) {
        std::string line = "construct " + name;
        for (const std::string& p : parameters) line += " " + p;
        std::printf("comment: >>> %s <<<\n", line.c_str());
    }
    // the constructor's command lines run with the crossing module in its Dowker mode
    const int previous_mode = set_dowker_code_option(1);
    const bool ok = run_constructor(name, parameters);
    // Restored after failure as well as success, since the option outlasts this call.
    set_dowker_code_option(previous_mode);
    return ok;
}

namespace {

void set_refine_level(int level) { diagram_refine_level = level; }
void set_relax(bool on) { diagram_relax = on; }
void set_align(bool on) { diagram_align = on; }
void mark_credit_shown() { diagram_credit_shown = true; }

// The DT code of the current knot, as words.
bool current_knot_code(std::vector<std::string>& words) {
    // These checks come first because entry 0 of the table may be read only when a component
    // exists, and the code is taken from a single closed one.
    if (model::component_count == 0) {
        report_message("!nothing loaded");
        return false;
    }
    if (model::component_count > 1) {
        report_message("!only works for proper knots");
        return false;
    }
    if (!model::component_table[0].closed) {
        report_message("!component must be closed");
        return false;
    }
    std::vector<char> code(kLiveCodeTextSize + 1, '\0');
    // The option is set to 0 just for this computation and then put back, so the command leaves
    // the user's setting as it was.
    const int letters = set_code_alphabetic(0);
    compute_dt_code_quietly(code.data(), nullptr);
    set_code_alphabetic(letters);
    words.clear();
    // split at every blank; empty pieces carry no number and are dropped
    std::string word;
    for (const char* c = code.data(); *c; c++) {
        if (*c == ' ' || *c == '\n') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += *c;
        }
    }
    // A last number with no blank after it is still waiting here.
    if (!word.empty()) words.push_back(word);
    return true;
}

// `diagram,diag` CODE... | LETTERS | . | refine [N] | relax [0|1] | align [0|1]
COMMAND_HANDLER(diagram_command) {
    // The flag is set only when the text is printed, so a quiet start still shows it once verbose
    // is turned on.
    if (prm::verbose && !diagram_credit_shown) {
        print_output_text(
            "Diagrams are drawn by Plexorum's diagram constructor: from the DT code\n"
            "it derives the planar diagram, places a start polygon on it as the knot\n"
            "catalogue's drawings do, and hands the link back as a knot file.\n"
            "(\"diagram refine N\", \"diagram relax 1\" and \"diagram align 1\" set how.)\n");
        mark_credit_shown();
    }
    const int n = args.count();
    if (n == 0) {
        print_output_text(
            "Usage: diagram DOWKER_CODE\n       for example one of\n       diagram 4 6 2\n       diagram "
            "bca\n"
            "       for the trefoil\n       or\n       diagram .\n       to use the currently loaded knot\n");
        return;
    }
    const std::string first = args.word(1);
    if (first == "refine") {
        if (n >= 2) {
            // A value of 1 or less leaves the stored level unchanged; without a value the command
            // just prints the level.
            if (args.integer(2) <= 1) {
                report_message("!Absurd value for refinement, ignoring request...");
                return;
            }
            set_refine_level(args.integer(2));
        }
        print_printf("refine level set to %d\n", diagram_refine_level);
        return;
    }
    if (first == "relax" || first == "align") {
        const bool relax = first == "relax";
        // Any non-zero integer switches the setting on; without a value only its state is printed.
        if (n >= 2) (relax ? set_relax : set_align)(args.integer(2) != 0);
        const bool on = relax ? diagram_relax : diagram_align;
        print_printf("%s %s\n", relax ? "relaxing" : "aligning", on ? "on" : "off");
        return;
    }
    std::vector<std::string> code;
    // A lone word that is not a number is read as letters, or as the loaded knot if it is a dot.
    // Several words, or one number, are passed on unconverted.
    if (n == 1 && (first == "." || !args.is_number(1))) {
        if (first == ".") {
            if (!current_knot_code(code)) return;
        } else if (!dt_numbers_from_letters(first, code)) {
            return;
        }
        // Shows the code as the equivalent command in numbers, so "diagram bca" prints "diagram 4
        // 6 2".
        if (prm::verbose > 1) {
            std::string line = "diagram";
            for (const std::string& w : code) line += " " + w;
            print_printf("%s\n", line.c_str());
        }
    } else {
        for (int k = 1; k <= n; k++) code.emplace_back(args.word(k));
    }
    build_diagram(code);
}

}  // namespace

void register_diagram_commands() { register_command("diagram,diag", diagram_command); }
