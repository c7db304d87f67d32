/*
 * Collects lattice knots of one length into classes of NEWS words and keeps them as numbered text
 * files. The engine's knot is reduced to a word, looked up in the shared list of classes and, if
 * new, can start a class at the end of that list. Expansion steps the engine again and again and
 * adds unseen words to the last class, so the order of the list matters. Loading replaces the
 * list, saving writes it out, and the eqclass command dispatches to these operations.
 */
#include "lattice/eqclass.h"

#include <cstdio>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"
#include "lattice/news.h"

using namespace lattice;

namespace lattice {
std::vector<EqClass> eqclasses;
int eqclass_same_limit = 1000;
int eqclass_bfacf_steps = 108;
bool eqclass_achiral = false;
std::string eqclass_directory;
}  // namespace lattice

namespace {

const char* truth(bool b) { return b ? "true\n" : "false\n"; }

bool holds(const EqClass& c, const std::string& word) {
    for (const std::string& m : c.members)
        if (m == word) return true;
    return false;
}

// One line of a class file, cut at its first blank character; false at the end.
bool read_member(FILE* f, std::string& word) {
    word.clear();
    int c;
    // Tells an empty line, which returns true with an empty word, from the end of the file. A last
    // line without a newline is still delivered.
    bool any = false, cut = false;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (c == '\b' || c == '\t' || c == '\r' || c == ' ') cut = true;
        if (!cut) word += (char)c;
    }
    return any;
}

}  // namespace

// The settings and the remembered folder survive, so a later save without a name still goes to the
// folder last loaded.
void lattice::eqclass_init() { eqclasses.clear(); }

// False covers both a failure and a knot already held, so true tells the caller that the last
// class is new and holds just this word.
bool lattice::eqclass_locate(bool create) {
    std::string word;
    if (!news_word_of_knot(word, eqclass_achiral)) {
        report_message("!nothing in BFACF engine");
        return false;
    }
    print_printf("%s is ", word.c_str());
    for (const EqClass& c : eqclasses)
        if (holds(c, word)) {
            print_printf("in eq class #%d\n", c.number);
            return false;
        }
    print_printf("not found in any eq class\n");
    if (!create) return false;
    print_printf("creating new eq class\n");
    EqClass c;
    // Continues from the last class's number: after files 0 to 2 are loaded a new class gets 3,
    // and in an empty list it gets 0.
    c.number = eqclasses.empty() ? 0 : eqclasses.back().number + 1;
    c.length = (int)word.size();
    c.members.push_back(word);
    eqclasses.push_back(std::move(c));
    return true;
}

void lattice::eqclass_expand() {
    if (eqclasses.empty() || eqclasses.back().members.empty()) {
        print_printf("eq class has no knots, nothing to expand\n");
        return;
    }
    int n = eqclass_same_limit;
    // Sampling starts from the member added last; the expansion ends here if that word does not
    // load.
    if (!bfacf_load_news(eqclasses.back().members.back())) return;
    execute_command_string("bfacf method move0");
    print_printf("expanding with same limit of %d, bfacf steps of %d and achiral %s", n, eqclass_bfacf_steps,
                 truth(eqclass_achiral));
    std::string word;
    // n is the number of repeats in a row still allowed. With a limit of 3, two repeats bring it
    // to 1, a new word sets it back to 3, and three more repeats end the loop.
    while (n > 0) {
        execute_formatted_command("bfacf step %d", eqclass_bfacf_steps);
        // the class is looked up afresh: the step's hooks may have run any command
        if (eqclasses.empty()) return;
        EqClass& c = eqclasses.back();
        if (!news_word_of_knot(word, eqclass_achiral)) return;
        if (holds(c, word)) {
            --n;
            continue;
        }
        n = eqclass_same_limit;
        // Keeps the class to one word length even if a hook run by the step has changed the knot.
        if ((int)word.size() != c.length) {
            report_formatted("!bad knot length of %d seen", (int)word.size());
            continue;
        }
        c.members.push_back(word);
    }
}

int lattice::eqclass_load(const std::string& directory) {
    eqclasses.clear();
    // Stored before any file is opened, so a later save without a name uses this folder even if no
    // class was read from it.
    eqclass_directory = directory;
    for (int number = 0;; ++number) {
        const std::string path = directory + "/" + std::to_string(number) + ".news";
        FILE* f = open_regular_file(path, "r", kTextFileSizeLimit);
        // The first number whose file does not open ends the load: with 0, 1 and 3 present, only 0
        // and 1 are read.
        if (!f) break;
        EqClass c;
        c.number = number;
        std::string word;
        while (read_member(f, word)) {
            // The first word fixes the length for the file; later words of another length are
            // reported and skipped, and the load goes on.
            if (c.members.empty()) {
                c.length = (int)word.size();
            } else if ((int)word.size() != c.length) {
                report_formatted("!bad knot length of %d seen", (int)word.size());
                continue;
            }
            c.members.push_back(word);
        }
        std::fclose(f);
        print_printf("eq class #%d of knot length %d and ", c.number, c.length);
        print_printf("%d members\n", (int)c.members.size());
        eqclasses.push_back(std::move(c));
    }
    print_printf("read %d equivalence classes from directory %s\n", (int)eqclasses.size(), directory.c_str());
    return (int)eqclasses.size();
}

bool lattice::eqclass_save(const std::string& directory) {
    if (eqclasses.empty()) {
        report_message("!nothing to save");
        return false;
    }
    for (const EqClass& c : eqclasses) {
        const std::string path = directory + "/" + std::to_string(c.number) + ".news";
        FILE* f = nullptr;
        quiet_next_open_failure();
        if (!open_file_on_path(path.c_str(), "w", &f) || !f) {
            report_formatted("!can't open file %s for write", path.c_str());
            return false;
        }
        for (const std::string& m : c.members) std::fprintf(f, "%s\n", m.c_str());
        // Checked at closing because buffered text may reach the disk only then. A failure ends
        // the save, with the classes before it already written.
        if (!close_file_checked(f)) return false;
    }
    print_printf("%d equivalence classes saved to directory %s\n", (int)eqclasses.size(), directory.c_str());
    return true;
}

namespace {

enum class EqWord { init, settings, load, save, expand, locate, locexp, list, total };
constexpr OptionRow<EqWord> kEqWords[] = {
    {"init", EqWord::init},     {"settings", EqWord::settings}, {"load", EqWord::load},
    {"save", EqWord::save},     {"expand", EqWord::expand},     {"locate", EqWord::locate},
    {"locexp", EqWord::locexp}, {"list", EqWord::list},         {"total", EqWord::total},
};

// `eqclass WORD ...'
COMMAND_HANDLER(eqclass_command) {
    const std::optional<EqWord> w = args.option(1, kEqWords);
    if (!w) return;
    switch (*w) {
        case EqWord::init: eqclass_init(); return;
        case EqWord::settings:
            // Without the three numbers the settings stay as they are and are just printed.
            if (args.numbers_after(1, 3)) {
                eqclass_same_limit = args.integer(2);
                eqclass_bfacf_steps = args.integer(3);
                eqclass_achiral = args.integer(4) != 0;
            }
            print_printf("same limit is %d, bfacf steps is %d, achiral is %s", eqclass_same_limit,
                         eqclass_bfacf_steps, truth(eqclass_achiral));
            return;
        case EqWord::load: eqclass_load(args.count() >= 2 ? args.word(2) : "eqclass"); return;
        case EqWord::save:
            if (secure_mode_refuses("writing equivalence classes")) return;
            // The folder named in the command comes first, then the one last loaded, then
            // "eqclass".
            eqclass_save(args.count() >= 2           ? std::string(args.word(2))
                         : eqclass_directory.empty() ? std::string("eqclass")
                                                     : eqclass_directory);
            return;
        case EqWord::expand: eqclass_expand(); return;
        case EqWord::locate: eqclass_locate(args.integer(2) != 0); return;
        case EqWord::locexp:
            // Expansion grows the last class, which is sure to be this knot's only when it was
            // just created; a knot that some class already holds starts no expansion.
            if (eqclass_locate(true)) eqclass_expand();
            return;
        case EqWord::list:
            if (eqclasses.empty()) {
                report_message("!nothing to list");
                return;
            }
            for (const EqClass& c : eqclasses) {
                print_printf("eq class #%d (%d members of knot length %d):\n", c.number,
                             (int)c.members.size(), c.length);
                if (args.integer(2) != 0)
                    for (const std::string& m : c.members) print_printf("%s\n", m.c_str());
            }
            return;
        case EqWord::total: {
            long long total = 0;
            for (const EqClass& c : eqclasses) total += (long long)c.members.size();
            print_printf("%lld knots total in %d eq classes\t\n", total, (int)eqclasses.size());
            return;
        }
    }
}

}  // namespace

void register_eqclass_commands() { register_command("eqclass", eqclass_command); }
