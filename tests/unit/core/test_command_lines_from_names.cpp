// Command lines are made of fixed text: a file name, a catalogue entry or any other word
// from outside that is pasted into a line would have its ";" start a second command.
// This test reads every source file under src/ and finds each call of an entry point
// that runs or keeps a command line. A call whose line is fixed text (string literals,
// a choice between literals, a format with numeric conversions only) passes; every
// other call must be one of the documented ones below, with the reason its line is
// safe, and every documented one must still be there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The entry points of the interpreter that run a line, and the one that keeps a line to
// run later.
const char* const kEntryPoints[] = {
    "execute_command_string",
    "execute_formatted_command",
    "execute_command_line",
    "execute_command_line_silently",
    "execute_command_line_securely",
    "repeat_command_line",
    "store_command_line",
};

// A call whose line is not fixed text: the file under src/, the argument text with its
// white space collapsed, how many such calls the file holds, and why the line is safe.
struct PassedOn {
    // Relative to the source tree with forward slashes, because it is compared as text with what
    // generic_string() gives for the scanned file.
    const char* file;
    // Must equal, character for character, what collapse_white_space makes of the call's argument:
    // one blank for each run of white space outside literals, and literals exactly as the source
    // spells them, escapes included. Renaming a local variable in the source therefore needs the
    // same change here.
    const char* argument;
    // Compared for equality, so one more call with the same text in the same file fails the test
    // just as a missing one does.
    int count;
    // For the reader only; the test does not look at it.
    const char* reason;
};

// The scan and this table are checked against each other both ways: a found call without a row
// fails, and so does a row without a call. Rows with the same file and argument are added
// together, so the order of the rows has no effect on the result.
const PassedOn kPassedOn[] = {
    // Lines the user gave, run or kept as they stand (the mark of secure mode goes with them).
    {"sound/midi.cpp", "line", 1, "the note line of the crossing pattern, built from a number"},
    {"sound/sound_files.cpp", "args.word(2)", 1, "the cycle command of `sound comm' as the user gave it"},
    {"links/notify.cpp", "buff", 2,
     "a received notification's command line from a copy of the same user (in secure mode when a line in "
     "secure mode turned listening on)"},
    {"links/osc.cpp", "line", 2,
     "a line the OSC listener printed (in secure mode unless PLEXORUM_OSC_TRUSTED=1; the listener binds "
     "loopback only)"},
    {"links/shared_memory.cpp", "line", 1, "a line of `shm ppppopen' read from standard input"},
    {"links/shared_memory.cpp", "shared_memory.buffers[k]", 1,
     "a line the -shm parent read from its standard input and posted into the shared page"},
    {"ui/command_buttons.cpp", R"(command ? command : "")", 1, "a button's command line as the user gave it"},
    {"ui/function_keys.cpp", "line", 1, "a function key's line as the user gave it"},
    {"ui/function_keys.cpp", "text", 1, "a function key's line as the user typed it after `func KEY'"},
    {"ui/idle.cpp", "line", 1, "the idle line as the user gave it"},
    {"lattice/bfacf_command.cpp", "args.word(2)", 1, "the lattice pre-step line as the user gave it"},
    {"lattice/lattice_obstacles.cpp", "args.word(3)", 1, "the lattice wall action as the user gave it"},
    {"ui/select.cpp", "args.word(2)", 1, "the select callback command as the user gave it"},
    {"lattice/bfacf_statistics.cpp", "args.word(3)", 2,
     "the lattice search's and the clasp or parallel-site markers' command lines as the user gave them"},
    {"lattice/bfacf_statistics.cpp", "found", 1,
     "the lattice search's found-target command as the user gave it"},
    {"lattice/bfacf_statistics.cpp", "improve", 1,
     "the lattice search's improvement command as the user gave it"},
    {"ui/menus.cpp", R"((std::string("www \"") + address + "\"").c_str())", 1,
     "a menu's web address, one of the program's own settings"},
    {"ui/menus.cpp", "command", 1, "a colour-scheme entry's command as the user gave it"},
    {"ui/menus.cpp", "line", 1, "`panel set' with the page and subpanel numbers of a menu entry"},
    {"ui/sketch.cpp", "(\"cut \" + std::to_string(model::bead_count - 2)).c_str()", 1,
     "`cut' before the last bead of the sketch"},
    {"ui/sketch_page.cpp", "line.c_str()", 1, "`www' with the tutorial address of the program's web site"},
    {"ui/select.cpp", "command", 1, "a selection action's command as the user gave it"},
    {"ui/keyboard.cpp", R"(command ? command : "")", 1, "a key binding as the user gave it"},
    {"ui/line_editor.cpp", "line.c_str()", 1, "the line the user typed"},
    {"ui/txt.cpp", "command", 1, "a text object's command line as the user gave it"},
    {"ui/txt_objects.cpp", "command", 1, "a text object's command line as the user gave it"},
    {"app/exhibit.cpp", "words[2]", 2, "the exhibit's interrupt and restart lines as the user gave them"},
    {"render/knot_drawer.cpp", "words[4]", 1, "the growth command line as the user gave it"},
    {"render/parameter_animation.cpp", "args.word(2)", 1, "the frame command line as the user gave it"},
    {"render/text_strings.cpp", "words[5]", 1, "a text string's command line as the user gave it"},
    {"construct/external_constructors.cpp", "line.c_str()", 1,
     "a constructor program's output line: its command language by design (the program is the user's, found "
     "on "
     "the executable path, and none starts in secure mode)"},
    {"construct/random_knots.cpp", "line.c_str()", 1,
     "the random braid line: \"braid -str N \" and generator letters"},
    {"ui/braids_panel.cpp", "line", 1,
     "the section's own fixed braid lines (\"braid a\", \"braid -cheapo a\", ...)"},
    {"construct/satellites.cpp", "line.c_str()", 1,
     "the per-component loop's fixed lines (save, keep N, load of in-memory files, the satellite's own "
     "word)"},
    {"export/frames.cpp", "args.word(2)", 3, "the frame command, begin and end lines as the user gave them"},
    {"export/movie.cpp", "args.word(3)", 1, "a movie's end line as the user gave it"},
    {"render/view.cpp", "line", 1,
     "a blink line as the user gave it, or \"load \" and a word without blank or \";\""},
    {"render/view.cpp", R"((b.text + ";disp t").c_str())", 1,
     "a kept blink line (run in its own secure mode) and a fixed command"},
    {"core/aliases.cpp", "line.data()", 1, "the user's alias expanded with the words of its call"},
    {"core/conditions.cpp", "command.c_str()", 2, "an `until' or `if' line as the user gave it"},
    {"core/conditions.cpp", "command", 1, "an `until' or `if' line as the user gave it"},
    {"core/conditions.cpp", "nargs >= 3 ? word3 : std::string()", 1, "a hook line as the user gave it"},
    {"core/output.cpp", "line.c_str()", 1, "the command of `record FILE COMMAND' as the user gave it"},
    {"core/parameters.cpp", "message_buffer", 1,
     "\"NAME = t\" or \"NAME = f\" for the parameter word of the user's own line"},
    {"core/timed_commands.cpp", "command", 2, "a timed command line as the user gave it"},
    {"core/typed_history.cpp", "line.c_str()", 1, "a history entry the user typed"},
    {"app/system_info.cpp", "failure_command.c_str()", 1, "the `ifnot' line of the user's `test'"},
    {"core/scripts.cpp", R"(("lua run " + name).c_str())", 1,
     "the user's own `<' name, refused in secure mode before it is run"},
    // Lines of files and programs that are lines by nature.
    {"core/scripts.cpp", "line", 2, "a line of a script file the user runs"},
    {"core/scripts.cpp", "line.c_str()", 2, "a line of a script file the user runs"},
    {"io/knot_file.cpp", "line.c_str()", 1, "a knot file's stored line, run in secure mode"},
    {"links/lua_glue.cpp", "line.c_str()", 3, "a line a Lua chunk hands to the program"},
    {"links/lua_host.cpp", "text.c_str()", 1, "a line a Lua chunk hands to the program"},
    {"links/lua_host.cpp", "trimmed(piece).c_str()", 1, "a line a Lua chunk hands to the program"},
    {"links/lua_host.cpp", "command.c_str()", 1, "a line a Lua chunk hands to the program"},
    {"links/plugins.cpp", "line", 1,
     "a line a loaded plug-in hands to the program (plug-ins are refused in secure mode)"},
    // Lines built from fixed words and numbers only.
    {"model/vector.cpp", "line", 1, "\"line\" and six numbers"},
    {"tangles/fraction_tables.cpp", "line", 1, "\"construct tfold\" and two numbers"},
    {"tangles/reaction_paths.cpp", "line.c_str()", 1,
     "a Ravelspan request: numbers and two paths escaped to one word each (no blank, \";\" or quote)"},
    {"tangles/tsolver_command.cpp", "line.c_str()", 1,
     "fixed words and numbers, the solver's own lines, the lines of the home's own Quorvix-init.pxs, "
     "and texts of strings in quotes with every quote and \";\" taken out"},
    {"physics/stats.cpp", "line", 1, "a fixed list of literal lines"},
    {"construct/helices.cpp", "line.c_str()", 1, "the name \"helix\" and numbers, in quotes"},
    {"dna/looping.cpp", "line", 2,
     "the tube radius lines of the Holliday junction: fixed words and a number"},
    {"dna/looping_display.cpp", "line", 1,
     "the DNA looping page's lines: literal lines, the status label of fixed words in quotes, and "
     "`ldna read' with a zero-filled number"},
    {"dna/bptriads.cpp", "line.c_str()", 1,
     "\"txt 10 a\" and a quoted label of a number and letters and digits only"},
    {"render/component_colours.cpp", "line", 4, "literal lines, or fixed words and numbers"},
    {"render/component_colours.cpp", R"(("block colour " + name).c_str())", 1,
     "a colour name of the colour table in the home's resources"},
    {"render/component_colours.cpp",
     R"(("block create " + name + " at " + place + " size  .4 .4 .4 \n").c_str())", 1,
     "a colour name of the colour table in the home's resources and numbers"},
    {"render/component_colours.cpp", R"((std::string("translate ") + place + " last").c_str())", 1,
     "three numbers"},
    {"render/component_colours.cpp", "action.c_str()", 1,
     "a colour name of the colour table in the home's resources and numbers"},
    {"render/lights.cpp", "line", 1, "\"tess rule\" and a number"},
    {"ui/panel_pages.cpp", "line", 1, "the panel's own fixed lines"},
    {"ui/map_panel.cpp", "o->command", 1, "the map page's own fixed lines"},
    {"ui/map_panel.cpp", "line", 1, "\"map mode\" or \"map heatmap\" and a number"},
    {"ui/txt.cpp", R"("txt c 60 \"%s\"", buffer)", 1, "fixed words and numbers"},
    {"ui/windows.cpp", "line.c_str()", 1, "the screen size's script, named by two numbers"},
    {"app/resources.cpp", R"(("tfunc .02 <&" + name).c_str())", 1,
     "the program's own preference file names (the screen size's by two numbers)"},
    {"app/system_info.cpp", "line.c_str()", 1, "the program's web site and a tutorial page of its own"},
    {"io/catfix.cpp", "catfix_command_line.c_str()", 1, "fixed words and numbers"},
    {"io/link_info.cpp", R"("%s", "twfix")", 1, "a literal word"},
    {"core/timed_commands.cpp", R"(("say \"" + spoken + "\"").c_str())", 1,
     "numbers, kept inside quotes without quotes or backslashes"},
    {"export/export_panel.cpp", "command", 1,
     "an EXPORT page button's exporter word, one of the page's fixed command words"},
    {"export/export_panel.cpp", "line.c_str()", 1,
     "`www` with the product web site and a fixed page name, quoted as one word"},
    {"fourd/fourd_panel.cpp", "line", 1, "the 4D page's six fixed example `button` lines"},
    {"ui/panel_in_view_window.cpp", "line.c_str()", 1,
     "`tfunc .1` with the split-stereo panel script setting, a file name quoted as one word"},
    {"ui/task_pages.cpp", "command", 1,
     "a COMP page button's fixed command line (\"alex -1\", \"homfly\", ...)"},
    {"ui/task_pages.cpp", "line", 1,
     "the CAT page's \"knot cd \\ri[%d/%d] c\" line, built from two numbers and a letter"},
    {"celtic/celtic_command.cpp",
     R"("construct Gridweave %d %s %s %f %f %f %f", kGridweaveToken, args.word(1), args.word(2), args.real(2), args.real(3), args.real(4), args.real(5))",
     1,
     "the outside grid line: a number, two words of letters, digits, \".\", \"_\" and \"-\" only, and "
     "numbers"},
    {"devtools/entangling.cpp", "line.c_str()", 1,
     "\"construct carc\" with the key, numbers and the user's words, refused when they hold \";\", "
     "\"%\", a double quote, \"<\", \">\" or \"|\""},
    {"devtools/fun.cpp", "line", 1, "the demonstration's own fixed lines"},
    {"devtools/test.cpp", "line", 2,
     "the test command's own fixed lines, and trial lines of fixed words and numbers"},
    {"devtools/test.cpp", R"("diagram %s", safe.c_str())", 1,
     "a code of a test file kept to letters, digits, blanks, \"+\" and \"-\""},
    {"devtools/test.cpp", R"((std::string(prefix) + " \"" + text + "\"").c_str())", 1,
     "fixed txt words and a label quoted as one word, with no quote, \";\" or \"%\" left in it"},
};

// Reads in binary mode so that the text reaches the scanner byte for byte. A file that cannot be
// opened gives an empty string, the same as an empty file, and so adds no calls.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The end of the literal that opens at `at` (a string or character literal), just past
// its closing quote.
size_t skip_literal(const std::string& s, size_t at) {
    // Remembering which quote opened the literal lets the other kind stand inside it: the
    // apostrophe in "it's" does not end the string.
    const char quote = s[at];
    // A backslash takes the character after it along, so an escaped quote does not close the
    // literal. For "a\"b" at 0, i goes 1, 2, 4, 5 and the result is 6, just past the last quote.
    size_t i = at + 1;
    while (i < s.size() && s[i] != quote) i += s[i] == '\\' ? 2 : 1;
    // Without a closing quote i can end at or beyond the size, so the result is cut to the size.
    // Callers use it as their next index and to work out a length to copy.
    return std::min(i + 1, s.size());
}

// The text without its comments (literals kept, raw strings do not occur in src/).
std::string without_comments(const std::string& s) {
    // Literals are tested for before comment marks, so the two slashes in "a//b" stay text. In the
    // same way a quote inside a comment opens no literal, because the comment is skipped whole.
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '"' || s[i] == '\'') {
            const size_t end = skip_literal(s, i);
            out.append(s, i, end - i);
            i = end;
        } else if (s.compare(i, 2, "//") == 0) {
            // Stops on the newline and not past it, so the newline is copied on the next turn and
            // the words of the two lines stay apart.
            i = s.find('\n', i);
            if (i == std::string::npos) i = s.size();
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i);
            // A block comment that does not end drops the rest of the text.
            i = i == std::string::npos ? s.size() : i + 2;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// Brings an argument to one spelling however the source wraps it, which is what makes it usable as
// a key for kPassedOn. Blanks inside literals are part of the command line and are kept.
std::string collapse_white_space(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '"' || s[i] == '\'') {
            const size_t end = skip_literal(s, i);
            out.append(s, i, end - i);
            i = end;
        } else if (std::isspace(static_cast<unsigned char>(s[i]))) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) i++;
            // A run becomes one blank only between two other pieces: an empty out means the run
            // leads the text, and i at the end means it trails it, and both are dropped.
            if (!out.empty() && i < s.size()) out += ' ';
        } else {
            out += s[i++];
        }
    }
    return out;
}

// The argument text of the call whose "(" is at `open`; empty for an unbalanced one.
std::string call_argument(const std::string& s, size_t open) {
    // The bracket at open is itself counted, so depth is 1 inside the call and returns to 0 at the
    // bracket that matches it.
    int depth = 0;
    for (size_t i = open; i < s.size();) {
        if (s[i] == '"' || s[i] == '\'') {
            // Brackets inside a literal are text and must not change depth; a string such as ":)"
            // would otherwise end the argument early.
            i = skip_literal(s, i);
            continue;
        }
        if (s[i] == '(') depth++;
        // The result leaves out both outer brackets. In f(a(b), c) with open at 1, the bracket at
        // 5 only lowers depth to 1, the one at 9 brings it to 0, and the 7 characters from 2 on
        // are returned: a(b), c.
        if (s[i] == ')' && --depth == 0) return s.substr(open + 1, i - open - 1);
        i++;
    }
    // An empty argument counts as fixed neither for a plain entry point nor for the formatted one,
    // so such a call is still reported and does not drop out of sight.
    return "";
}

// The parts of an argument list at its top-level commas.
std::vector<std::string> split_arguments(const std::string& s) {
    // Starts with one empty part so that back() is valid from the first character on. An empty
    // list also gives one empty part, which is why is_fixed_line may read parts[0] without a
    // check.
    std::vector<std::string> parts(1);
    int depth = 0;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '"' || s[i] == '\'') {
            const size_t end = skip_literal(s, i);
            parts.back().append(s, i, end - i);
            i = end;
            continue;
        }
        // One counter serves all three kinds of bracket, so the comma in std::min(a, b) stays
        // within its part.
        if (s[i] == '(' || s[i] == '[' || s[i] == '{') depth++;
        if (s[i] == ')' || s[i] == ']' || s[i] == '}') depth--;
        if (s[i] == ',' && depth == 0)
            parts.emplace_back();
        else
            parts.back() += s[i];
        i++;
    }
    // Besides trimming the blank after a comma, this turns a line break between adjacent literals
    // into a blank, the only white space is_literal accepts.
    for (std::string& p : parts) p = collapse_white_space(p);
    return parts;
}

// One or more adjacent string literals and nothing else.
bool is_literal(const std::string& s) {
    // Only double-quoted text and blanks pass. A character literal, a macro name between strings
    // or a prefix before the quote gives false, so the call then has to be documented.
    size_t i = 0;
    bool any = false;
    while (i < s.size()) {
        if (s[i] == ' ') {
            i++;
        } else if (s[i] == '"') {
            i = skip_literal(s, i);
            any = true;
        } else {
            return false;
        }
    }
    // An empty or blank argument holds no literal and is not fixed text.
    return any;
}

// The text after the top-level `?` or `:` of a choice, or npos.
size_t top_level(const std::string& s, char wanted, size_t from) {
    // Returns the index of the wanted character itself, and the caller adds one to get past it.
    // Only literals are skipped, so a character inside brackets counts too; is_fixed_text then
    // finds a bracket or a name in one of its pieces and answers false.
    for (size_t i = from; i < s.size();) {
        if (s[i] == '"' || s[i] == '\'') {
            i = skip_literal(s, i);
            continue;
        }
        if (s[i] == wanted) return i;
        i++;
    }
    return std::string::npos;
}

// A literal, or a choice COND ? LITERAL : LITERAL.
bool is_fixed_text(const std::string& s) {
    // The condition of a choice is not examined, as only the branches can become the line. Both
    // have to be literals: on ? "load a" : name is refused because of its second branch.
    if (is_literal(s)) return true;
    const size_t question = top_level(s, '?', 0);
    if (question == std::string::npos) return false;
    // The search starts after the question mark, so a colon in the condition, as in a qualified
    // name, is not mistaken for the one between the branches.
    const size_t colon = top_level(s, ':', question + 1);
    // The test against npos has to come first, since the substr calls compute their positions from
    // colon.
    return colon != std::string::npos && is_literal(s.substr(question + 1, colon - question - 1)) &&
           is_literal(s.substr(colon + 1));
}

// A literal format whose conversions are all numeric: numbers cannot hold a ";".
bool is_numeric_format(const std::string& format) {
    // The scan below reads the format as the source spells it, quotes included. A format held in a
    // variable cannot be judged and is refused here.
    if (!is_literal(format)) return false;
    for (size_t i = 0; i < format.size(); i++) {
        if (format[i] != '%') continue;
        // j passes over flags, width, precision and length letters to reach the conversion letter:
        // in %.20s it skips ".20" and stops at "s", which is then refused.
        size_t j = i + 1;
        while (j < format.size() &&
               std::string("-+ #0123456789.*hlLqjzt").find(format[j]) != std::string::npos)
            j++;
        if (j >= format.size()) return false;
        // %% prints a percent sign and takes no argument. Moving i to the second sign keeps it
        // from being read as the start of another conversion, as in "map mode %d%%".
        if (format[j] == '%') {
            i = j;
            continue;
        }
        // The list holds integer and floating conversions only. %s could bring in a whole command
        // and %c a single ";", so both make the format unfixed.
        if (std::string("diouxXeEfFgGaA").find(format[j]) == std::string::npos) return false;
        i = j;
    }
    return true;
}

// Takes the raw argument text of a call and applies the rule that fits the entry point;
// unfixed_calls and the test of the classification both go through it.
bool is_fixed_line(const std::string& entry, const std::string& argument) {
    const std::vector<std::string> parts = split_arguments(argument);
    // Only the format is judged: once its conversions are all numeric, the arguments after it can
    // add nothing but numbers to the line.
    if (entry == "execute_formatted_command") return is_numeric_format(parts[0]);
    // A plain entry point must have exactly one argument to pass; a call with a second one has to
    // be documented even when the first is a literal.
    return parts.size() == 1 && is_fixed_text(parts[0]);
}

// The cast matters because isalnum is undefined for negative values, which a plain char can have
// for bytes outside ASCII.
bool is_identifier_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Every call of an entry point in the text whose line is not fixed: its argument text.
// Declarations and definitions (a type name before the entry point) are no calls.
std::vector<std::pair<std::string, std::string>> unfixed_calls(const std::string& text) {
    // Expects text that has been through without_comments, as a call named in a comment would be
    // reported too. The pairs come out grouped by entry point in the order of kEntryPoints, and
    // within each by position.
    std::vector<std::pair<std::string, std::string>> found;
    for (const char* entry : kEntryPoints) {
        const std::string name = entry;
        for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            const size_t end = at + name.size();
            // A name that is only the tail of a longer identifier is passed over, and so is one
            // that ends the text, where no bracket can follow.
            if ((at > 0 && is_identifier_char(text[at - 1])) || end >= text.size()) continue;
            size_t open = end;
            while (open < text.size() && text[open] == ' ') open++;
            // Needing a bracket here drops mentions that are no calls, such as a function's
            // address. It also keeps execute_command_line from matching inside
            // execute_command_line_silently, where an underscore follows.
            if (open >= text.size() || text[open] != '(') continue;
            // Walks back over blanks and then over one identifier to get the word before the name.
            // In a call such as return execute_command_string(line) that word is "return", and the
            // call is kept.
            size_t word_end = at;
            while (word_end > 0 && text[word_end - 1] == ' ') word_end--;
            size_t word_start = word_end;
            while (word_start > 0 && is_identifier_char(text[word_start - 1])) word_start--;
            const std::string before = text.substr(word_start, word_end - word_start);
            // These are the return types that mark a declaration or definition. An entry point
            // declared with another type directly before its name would be taken for a call until
            // that type is added here.
            if (before == "int" || before == "void" || before == "StoredLine") continue;
            const std::string argument = call_argument(text, open);
            // The raw text is classified, as split_arguments collapses each part itself, but the
            // collapsed text is stored so that it can match a row of kPassedOn.
            if (!is_fixed_line(name, argument)) found.emplace_back(name, collapse_white_space(argument));
        }
    }
    return found;
}

// The path comes from a macro that the build has to define as a string or path.
const std::filesystem::path kSourceTree = PLEXORUM_SOURCE_TREE;

TEST(CommandLinesFromNames, EveryLineBuiltAtRunTimeIsDocumented) {
    // (file, argument) -> calls found
    std::map<std::pair<std::string, std::string>, int> found;
    // Throws when the directory does not exist, which GoogleTest reports as a failure of this
    // test.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSourceTree)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        // This relative form is the one the rows of kPassedOn use, so the result does not depend
        // on where the tree lies or on the platform's separator.
        const std::string file = entry.path().lexically_relative(kSourceTree).generic_string();
        // The interpreter's own entry points call each other with the lines they are given.
        if (file == "core/interpreter.cpp") continue;
        // Comments are removed before the search, so calls quoted in them are not counted.
        for (const auto& call : unfixed_calls(without_comments(read_file(entry.path()))))
            found[{file, call.second}]++;
    }
    // Stops here when nothing was found, since the last loop would otherwise report every
    // documented row as gone.
    ASSERT_FALSE(found.empty()) << "no source files under " << kSourceTree;
    std::map<std::pair<std::string, std::string>, int> documented;
    // Adding instead of assigning lets two rows share a file and argument, each with its own
    // reason.
    for (const PassedOn& p : kPassedOn) documented[{p.file, p.argument}] += p.count;
    for (const auto& [where, count] : found) {
        const auto it = documented.find(where);
        // The left side guards it->second when there is no row. With two documented calls on buff
        // in links/notify.cpp, a third makes count 3 and fails.
        EXPECT_TRUE(it != documented.end() && it->second == count)
            << "src/" << where.first << ": " << count << " call(s) run a line built at run time from `"
            << where.second << "'; pass names to their reader as arguments, or document the call here";
    }
    // Looks only for rows whose call has disappeared. A count that merely differs is left to the
    // loop above, so it is reported once.
    for (const auto& [where, count] : documented)
        EXPECT_TRUE(found.count(where))
            << "documented call no longer in src/" << where.first << ": `" << where.second << "'";
}

// The classification itself, on the forms the source holds.
TEST(CommandLinesFromNames, TellsFixedLinesFromBuiltOnes) {
    // Each text is what stands between the brackets of a call, written as a raw string so that its
    // quotes reach the classifier as they would from a source file. The entry point is part of the
    // case because it decides which rule applies.
    struct Case {
        const char* entry;
        const char* text;
        bool fixed;
    } const cases[] = {
        {"execute_command_string", R"("load |Vxqm")", true},
        {"execute_command_string", R"(on ? "spec +sphere" : "spec -sphere")", true},
        {"execute_formatted_command", R"("tfunc %f blink 0 rep %f", a, b)", true},
        {"execute_formatted_command", R"("map mode %d%%", kind)", true},
        {"execute_command_string", R"(("newsud " + name).c_str())", false},
        {"execute_command_string", "line", false},
        {"execute_formatted_command", R"("load %s", name)", false},
        {"execute_formatted_command", R"("load %.20s", name)", false},
        {"execute_command_string", R"(on ? "load a" : name)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_fixed_line(c.entry, c.text), c.fixed);
    }
    // Holds a declaration, which must be ignored, and a call with a blank before its bracket, a
    // blank after it and a line break inside the argument.
    const std::string text =
        "int execute_command_string(const char* line);\n"
        "void f() { execute_command_string ( (\"lua do x \"\n + name).c_str()); }\n";
    const auto calls = unfixed_calls(without_comments(text));
    // An ASSERT, because the next line reads calls[0].
    ASSERT_EQ(calls.size(), 1u);
    // The leading blank is gone and the newline with its blank has become one blank, while the
    // blank at the end of the literal "lua do x " is kept.
    EXPECT_EQ(calls[0].second, R"(("lua do x " + name).c_str())");
}

}  // namespace
