/*
 * Keeps one catalogue entry number and a bit set of operations, and shows their effect by running
 * a command line built from both. Each change runs the whole line again from the loading of the
 * entry, so switching an operation off needs no inverse command. Starting on an entry comes first:
 * until then the entry number is 0, and both showing and writing stop at "nothing to do".
 */
#include "io/catfix.h"

#include <cstring>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "io/save.h"

using namespace io;

namespace io {
int catfix_operations = 0;
int catfix_knot_number = 0;
std::string catfix_command_line;
}  // namespace io

namespace {

struct CatfixOperation {
    char letter;
    int bit;
    const char* command;
};

// The row order is the order of the commands in the built line, whatever order the user typed the
// letters in.
const CatfixOperation kCatfixOperations[] = {
    {'x', kCatfixReflectX, "refl x"},     {'y', kCatfixReflectY, "refl y"},
    {'z', kCatfixReflectZ, "refl z"},     {'s', kCatfixSwap, "swap 0 1"},
    {'0', kCatfixReverse0, "revbeads 0"}, {'1', kCatfixReverse1, "revbeads 1"},
};

void report_unknown_option(const char* word) { report_formatted("!unknown option `%s'", word); }

// Prints the operations and, with an entry chosen, reloads it and applies them.
void show_catfix_result() {
    print_printf("operations = %d\n", catfix_operations);
    if (catfix_knot_number == 0) {
        print_output_text("nothing to do\n");
        return;
    }
    // Stored before it runs, so the line stays readable afterwards even when a command in it
    // fails.
    catfix_command_line = catfix_line(catfix_knot_number, catfix_operations);
    print_output_string(catfix_command_line + "\n");
    // The line is made of numbers and fixed words only.
    execute_command_string(catfix_command_line.c_str());
}

void write_catfix_record() {
    if (secure_mode_refuses("cat fix w")) return;
    if (catfix_knot_number == 0) {
        print_output_text("nothing to do\n");
        return;
    }
    // Padded to three digits: entry 7 goes to "op/007.txt".
    const std::string name = format_string("op/%03d.txt", catfix_knot_number);
    const int operations = catfix_operations;
    const int written = write_file_whole(name.c_str(), false, [operations](FILE* f) {
        return std::fprintf(f, "%d\n", operations) > 0 ? 1 : 0;
    });
    if (!written) {
        report_message("!couldn't open file for write");
        return;
    }
    print_printf("%d written to file %s\n", operations, name.c_str());
}

// `cat fix OP [N]`
constexpr OptionRow<bool> kFixWord[] = {{"fix", true}};
// the letters after the operations' letters, each a whole word
enum class CatfixWord { start, clear, write, unknown };
constexpr OptionRow<CatfixWord> kCatfixWords[] = {{"n", CatfixWord::start, OptionMatch::exact},
                                                  {"r", CatfixWord::clear, OptionMatch::exact},
                                                  {"w", CatfixWord::write, OptionMatch::exact}};

COMMAND_HANDLER(cat_command) {
    if (!args.option(1, kFixWord)) {
        report_unknown_option(args.word(1));
        return;
    }
    cat_fix_command_worker(args.word(2), args.integer(3));
}

}  // namespace

std::string catfix_line(int knot_number, int operations) {
    std::string line = format_string("knot number %d", knot_number);
    // Entry 12 with operations 9 (1 + 8) gives "knot number 12;refl x;swap 0 1;fitto 11".
    for (const CatfixOperation& op : kCatfixOperations)
        if (operations & op.bit) line += std::string(";") + op.command;
    return line + ";fitto 11";
}

void cat_fix_command_worker(const char* op, int n) {
    const char* o = op ? op : "";
    // Only a single character can name an operation; "xy" goes on to the word table and is
    // reported as unknown, as "n", "r" and "w" go on to be found there.
    if (std::strlen(o) == 1) {
        for (const CatfixOperation& operation : kCatfixOperations) {
            if (operation.letter != o[0]) continue;
            // The same letter twice restores the set: "x" turns 5 into 4, and "x" again gives 5.
            catfix_operations ^= operation.bit;
            show_catfix_result();
            return;
        }
    }
    switch (match_option_row(o, kCatfixWords).value_or(CatfixWord::unknown)) {
        case CatfixWord::start:
            // Operations flipped before an entry was chosen are dropped here, so a new entry is
            // first shown without any.
            catfix_operations = 0;
            catfix_knot_number = n;
            show_catfix_result();
            break;
        case CatfixWord::clear:
            // The entry number stays, so the result is the same entry loaded without operations.
            catfix_operations = 0;
            show_catfix_result();
            break;
        case CatfixWord::write: write_catfix_record(); break;
        case CatfixWord::unknown: report_unknown_option(o); break;
    }
}

void register_catfix_commands() { register_command("cat", cat_command); }
