/*
 * Keeps a second, separate L-system and has the constructor "lsys" rewrite and draw it. The
 * command handler edits the shared state or asks for a number of generations; build_generations
 * records that number, and legacy_lsystem_parameters turns the state into the argument list. When
 * the text is unfit for a command line, the mode number says so and the list leaves it out. The
 * state can also be saved to a file, as commands or as plain rules.
 */
#include "construct/lsystem_legacy.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "construct/external_constructors.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"

using namespace construct;

namespace construct {

LegacyLSystem legacy_lsystem;
long lsystem_identification_number = 314159265;

}  // namespace construct

namespace {

// The slot is the code less 33, so 'F' (70) goes to slot 37. Callers must have checked the range,
// since the index is not tested here.
void set_rule(char c, const std::string& text) { legacy_lsystem.rules[c - 33] = text; }
void set_axiom(const std::string& text) { legacy_lsystem.axiom = text; }
void set_delta(double v) { legacy_lsystem.delta = v; }
void set_alpha(double v) { legacy_lsystem.alpha = v; }
void set_two_pass(bool on) { legacy_lsystem.two_pass = on; }
void set_last_generations(int n) { legacy_lsystem.last_generations = n; }
// This also turns two-pass off and sets the last generation count to 0, so a following `+2` asks
// for 2 generations.
void init_legacy() { legacy_lsystem = LegacyLSystem{}; }

// Whether the L-system travels on the constructor's command line: no "%", "&" or
// backslash, and at most 500 characters.
bool fits_command_line() {
    const LegacyLSystem& l = legacy_lsystem;
    auto bad = [](const std::string& s) { return s.find_first_of("%&\\") != std::string::npos; };
    // The axiom is read without a test, so it must be set before this is called; build_generations
    // sees to that.
    if (bad(*l.axiom)) {
        if (prm::Debug) print_output_text("bad character seen\n");
        return false;
    }
    size_t length = l.axiom->size();
    for (const auto& rule : l.rules) {
        if (!rule) continue;
        if (bad(*rule)) {
            if (prm::Debug) print_output_text("bad character seen\n");
            return false;
        }
        // Each rule counts three characters more than its replacement: an axiom of 10 and one rule
        // of 20 make 33.
        length += rule->size() + 3;
        if (length > 500) return false;
    }
    if (prm::Debug) print_printf("lengths is %d\n", static_cast<int>(length));
    return true;
}

// "%f" writes six decimals, so 60 becomes "60.000000" both in files and in the argument list.
std::string fixed(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", v);
    return text;
}

void print_legacy() {
    const LegacyLSystem& l = legacy_lsystem;
    if (l.axiom)
        print_printf("axiom: %s\n", l.axiom->c_str());
    else
        print_output_text("no axiom set\n");
    print_printf("delta = %f\n", l.delta);
    print_printf("alpha = %f\n", l.alpha);
    for (int k = 0; k < 102; k++)
        if (l.rules[k]) print_printf("rule: %c --> %s\n", k + 33, l.rules[k]->c_str());
}

void save_legacy(const char* word, bool rules_only) {
    const LegacyLSystem& l = legacy_lsystem;
    // The refusals come before the file is opened for writing, so a refused save does not empty an
    // existing file.
    if (secure_mode_refuses(rules_only ? "writing an L-system rules file" : "writing an L-system file"))
        return;
    if (!l.axiom) {
        report_message("!No axiom set");
        return;
    }
    // The text is cut to kWordSlotSize, and the 8 extra bytes leave room for the suffix added
    // afterwards.
    char name[kWordSlotSize + 8];
    std::snprintf(name, kWordSlotSize, "%s", word && *word ? word : "lsys.pxs");
    append_suffix_unless_present(".pxs", name);
    FILE* f = nullptr;
    if (!open_file_on_path(name, "w", &f)) return;
    std::string text;
    if (rules_only) {
        text = *l.axiom + "\n";
    } else {
        // The full form is a list of commands that starts with init, so running it first clears
        // old rules and then sets each value. The rules form has the bare axiom on its first line
        // and lines such as "F F+F" after it.
        text = "lsys init\nlsys axiom " + *l.axiom + "\nlsys delta " + fixed(l.delta) + "\nlsys alpha " +
               fixed(l.alpha) + "\n";
    }
    for (int k = 0; k < 102; k++)
        if (l.rules[k])
            text += std::string(rules_only ? "" : "lsys ") + char(k + 33) + " " + *l.rules[k] + "\n";
    const bool written = std::fputs(text.c_str(), f) >= 0;
    // The close is called first, so the file is closed even when writing failed; the message needs
    // both to succeed.
    if (!close_file_checked(f) || !written) return;
    print_printf("L-system written to file `%s'\n", name);
}

void build_generations(int n) {
    if (!legacy_lsystem.axiom) {
        report_message("!no axiom set");
        return;
    }
    // Recorded before the run, whatever its outcome, as the base for the next signed count.
    set_last_generations(n);
    run_constructor("lsys", legacy_lsystem_parameters(n));
}

enum class LegacyWord { axiom, delta, twopass, alpha, save, rules, init, anewsud };
constexpr OptionRow<LegacyWord> kLegacyWords[] = {
    {"axiom", LegacyWord::axiom}, {"delta", LegacyWord::delta},     {"twopass", LegacyWord::twopass},
    {"alpha", LegacyWord::alpha}, {"save", LegacyWord::save},       {"rules", LegacyWord::rules},
    {"init", LegacyWord::init},   {"anewsud", LegacyWord::anewsud},
};

}  // namespace

std::vector<std::string> legacy_lsystem_parameters(int generations) {
    const LegacyLSystem& l = legacy_lsystem;
    // The lowest bit says that the axiom and rules are left out, the next one that Debug is on;
    // two-pass with Debug gives 3. With two-pass on, the fit is not tested at all.
    const int mode = (l.two_pass || !fits_command_line() ? 1 : 0) + (prm::Debug ? 2 : 0);
    std::vector<std::string> p = {std::to_string(mode), std::to_string(lsystem_identification_number),
                                  std::to_string(generations), fixed(l.delta), fixed(l.alpha)};
    // With axiom F, rule F => F+F, 2 generations and default settings, the list is 0, the
    // identification number, 2, 60.000000, 90.000000, F, F, F+F.
    if (mode % 2 == 0) {
        p.push_back(*l.axiom);
        for (int k = 0; k < 102; k++)
            if (l.rules[k]) {
                p.push_back(std::string(1, char(k + 33)));
                p.push_back(*l.rules[k]);
            }
    }
    return p;
}

void legacy_lsystem_command(const CommandArgs& args) {
    const int n = args.count();
    const std::string first = args.word(1);
    // A single character other than a digit names a rule; a single digit is left for the
    // generation count below.
    if (first.size() == 1 && !(first[0] >= '0' && first[0] <= '9')) {
        const unsigned char c = static_cast<unsigned char>(first[0]);
        // The unsigned value makes bytes above 127 compare as large and not as negative. What
        // passes is 33 to 127, which gives slots 0 to 94 of the 102.
        if (c >= 128 || c < 33) {
            report_formatted("!alarming value of `%c' seen for production LHS", c);
            return;
        }
        if (n >= 2) set_rule(static_cast<char>(c), args.word(2));
        if (legacy_lsystem.rules[c - 33])
            print_printf("rule: %c --> %s\n", c, legacy_lsystem.rules[c - 33]->c_str());
        return;
    }
    if (n == 0) {
        print_legacy();
        return;
    }
    // Single characters are kept from the option table, so a lone digit cannot be taken for a
    // keyword.
    const std::optional<LegacyWord> word = first.size() > 1 ? args.option(1, kLegacyWords) : std::nullopt;
    if (word) {
        switch (*word) {
            case LegacyWord::axiom:
                if (n >= 2) set_axiom(args.word(2));
                if (legacy_lsystem.axiom)
                    print_printf("axiom: %s\n", legacy_lsystem.axiom->c_str());
                else
                    print_output_text("no axiom set\n");
                return;
            case LegacyWord::delta:
                if (n >= 2) set_delta(args.real(2));
                print_printf("delta = %f\n", legacy_lsystem.delta);
                return;
            case LegacyWord::twopass:
                if (n <= 2) {
                    // Any word that does not match "on" turns two-pass off.
                    if (n == 2) set_two_pass(option_word_matches(args.word(2), "on", OptionMatch::prefix, 0));
                    print_printf("twopass is %s\n", legacy_lsystem.two_pass ? "on" : "off");
                    return;
                }
                // Too many arguments fall through to the usage message at the end.
                break;
            case LegacyWord::alpha:
                if (n >= 2) set_alpha(args.real(2));
                print_printf("alpha = %f\n", legacy_lsystem.alpha);
                return;
            case LegacyWord::save: save_legacy(args.word(2), false); return;
            case LegacyWord::rules: save_legacy(args.word(2), true); return;
            case LegacyWord::init: init_legacy(); return;
            case LegacyWord::anewsud: legacy_load_news_knot(args.word(2)); return;
        }
    }
    if (n == 1 && first.size() > 1 && (first[0] == '+' || first[0] == '-') &&
        is_all_digits(first.c_str() + 1)) {
        // A signed number is relative to the last count: after 3 generations `+2` builds 5, and
        // `-4` gives -1 and is refused.
        const int m = legacy_lsystem.last_generations + std::atoi(first.c_str());
        if (m < 0) {
            report_formatted_int("!increment would lead to negative number (%d), which would be distressing",
                                 m);
            return;
        }
        build_generations(m);
        return;
    }
    // At most nine digits are accepted, so the largest value, 999999999, fits an int.
    if (n == 1 && is_all_digits(first.c_str()) && first.size() < 10) {
        build_generations(std::atoi(first.c_str()));
        return;
    }
    report_message("!Incorrect (and alarming) usage of command!");
}

void legacy_load_news_knot(const char* file) {
    // Neither the stored L-system nor the last generation count is used or changed here.
    run_constructor("lsys", {"8", std::to_string(lsystem_identification_number), file});
}
