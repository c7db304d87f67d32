/*
 * Turns the words of `save` and `osave` into a file name and a format, then hands the writing to a
 * writer run through write_file_whole. save_command deals with the energy gate and the options,
 * save_command_worker resolves the name's prefix and the format, and save_knot_file applies the
 * remaining name rules, the refusals and the write. The format travels between these two in
 * prm::sformat, set for the one call and put back afterwards. Day names loop back: save_knot_file
 * passes them to day_series, which calls save_command_worker with the finished name.
 */
#include "io/save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <span>
#include <vector>

#include "construct/centring.h"
#include "construct/graph.h"
#include "core/files.h"
#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "io/format_pattern.h"
#include "io/io.h"
#include "io/knot_file_state.h"
#include "io/knot_file_writer.h"
#include "io/text_formats.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/scene_meta.h"
#include "model/snapshots.h"
#include "physics/energy.h"
#include "render/view.h"

using namespace io;

namespace io {
std::string coordinate_format = "%.15g";

// Stays set through a save that is refused early; save_knot_file clears it just before it writes.
bool append_next_save = false;
std::string numbered_save_format = "%d.k";
// Moves on only after a successful `*f++`, or by `*++`, `*--` and `*i`; it may go below zero.
int numbered_save_index = 0;
std::string day_prefix;
// 0 stands for the letter a; day_series adds one per attempted save.
int day_counter = 0;
}  // namespace io

// ---------------------------------------------------------------------------
// Patterns

std::string format_integer_pattern(const std::string& pattern, long long value) {
    // Copies the text and converts each integer conversion found on the way. With "%03d.k" and 7,
    // the flag 0, the width 3 and the letter d are stepped over, the conversion becomes "%03lld",
    // and the result is "007.k".
    std::string out;
    for (size_t i = 0; i < pattern.size(); i++) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            i++;
            continue;
        }
        // flags, a width and a precision of at most two digits each, an integer letter
        size_t j = i + 1;
        while (j < pattern.size() && std::strchr("-+ #0", pattern[j]) && pattern[j]) j++;
        // Steps over at most two digits, which bounds the output. In "%100d" the third digit
        // stands where the letter should be, so the text is copied unchanged.
        auto digits = [&](size_t at) {
            size_t k = at;
            while (k < pattern.size() && k < at + 2 && std::isdigit(static_cast<unsigned char>(pattern[k])))
                k++;
            return k;
        };
        j = digits(j);
        if (j < pattern.size() && pattern[j] == '.') j = digits(j + 1);
        // strchr also finds the terminator of its string, so a zero byte in the pattern needs the
        // separate test.
        if (j >= pattern.size() || !std::strchr("diouxX", pattern[j]) || !pattern[j]) {
            // Only the percent sign is copied here; i has not moved, so the following characters
            // go through the loop as ordinary text.
            out += '%';
            continue;
        }
        // The conversion alone, with the widest integer length, is all snprintf sees.
        std::string spec = pattern.substr(i, j - i) + "ll" + pattern[j];
        // Width and precision are at most 99 each, so the longest conversion fits with its sign or
        // base prefix.
        char text[128];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(text, sizeof text, spec.c_str(), value);
#pragma GCC diagnostic pop
        out += text;
        // i now stands on the conversion letter, and the loop's own step moves past it.
        i = j;
    }
    return out;
}

// ---------------------------------------------------------------------------
// The save command

namespace {

// The ten digits and the 26 lowercase letters once each, at indexes 0 to 35; they replace the `?`
// characters of a name.
constexpr char kRandomNameAlphabet[] = "1234567890poiuytrewqasdfghjklmnbvcxz";

// Values of prm::sformat that this code treats specially. kFormatWords writes the same numbers
// out, so a change here must be made there too.
constexpr int kFormatPlain = 3;
constexpr int kFormatOneComponentBraces = 5;
// No word in kFormatWords gives this number; it comes only from a number typed as the format or
// from the setting itself.
constexpr int kFormatObsolete = 11;
constexpr int kFormatHtml = 12;
constexpr int kFormatOneLine = 17;
constexpr int kFormatNewsud = 18;
constexpr int kFormatVect = 19;

// Empty for a link without components, which osave_worker can still write.
const char* knot_or_link_word() {
    return model::component_count == 1 ? "knot" : model::component_count >= 2 ? "link" : "";
}

// The search resumes after the inserted text, so a replacement that contains `what` is not
// replaced again. `what` must not be empty, since an empty string is found at every position.
void replace_all(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// The called function takes the ending first, the reverse of the order here.
bool ends_with(const std::string& text, const char* ending) {
    return ends_with_ignoring_case(ending, text.c_str());
}

// The format the name's ending asks for, or -1.
int format_of_ending(const std::string& name) {
    if (ends_with(name, ".txt")) return kFormatPlain;
    if (ends_with(name, ".vect")) return kFormatVect;
    if (ends_with(name, ".news")) return kFormatNewsud;
    // Without a dot, so a name such as `trefoilnewsud` also selects the format.
    if (ends_with(name, "newsud")) return kFormatNewsud;
    return -1;
}

struct FormatWord {
    const char* word;
    int format;
    bool snap;  // the link moves onto the integer lattice first
};

// Matched in this order, ignoring case: the first word that begins with the given one wins.
const FormatWord kFormatWords[] = {
    {"float", 0, false},    {"LOCF", 0, false},   {"short", 1, false},     {"LOCS", 1, false},
    {"char", 2, false},     {"LOCC", 2, false},   {"LOCI", 4, false},      {"ascii", 3, false},
    {"raw", 3, false},      {"txt", 3, false},    {"int", 6, true},        {"iraw", 6, true},
    {"oascii", 16, false},  {"oraw", 16, false},  {"ming", 5, false},      {"double", 14, false},
    {"LOCD", 14, false},    {"trace", 10, false}, {"newsud", 18, false},   {"html", 12, false},
    {"oneline", 17, false}, {"vect", 19, false},  {"basepair", 22, false}, {"eobj", 20, false},
    {"cube", 21, true},     {"clk", 21, true},    {"qhull", 100, false},
};

// The given word may be any beginning of a table word, so the table's order settles ties: "c"
// gives char (2), while cube needs "cu" and clk needs "cl". A word longer than the table's does
// not match.
const FormatWord* match_format_word(const char* word) {
    const size_t n = std::strlen(word);
    // An empty word begins every table word and would otherwise select the first row.
    if (n == 0) return nullptr;
    for (const FormatWord& f : kFormatWords)
        if (n <= std::strlen(f.word) && strncasecmp(word, f.word, n) == 0) return &f;
    return nullptr;
}

// Accepts a decimal number only when it takes up the whole word and fits an int; on failure *value
// is left alone.
bool parse_integer_word(const char* word, int* value) {
    if (!word || !word[0]) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older error would look like a bad
    // number.
    errno = 0;
    const long v = std::strtol(word, &end, 10);
    if (*end != 0 || errno != 0 || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

void print_usage() {
    print_trimmed_line(
        "\nUsage:\n  save KNOT_FILE\n  save KNOT_FILE FORMAT\n    where FORMAT is one of: txt vect locs locd "
        " "
        "(general knots)\n                            news newsud clk     (lattice knots)\n    all FORMAT "
        "options are case-insenstive\n    for txt vect news and newsud, you can also save in that\n    "
        "format "
        "by specifying it as the file name extension:\n  save KNOT_FILE.FORMAT\n                          ");
}

void announce_next_numbered_save() {
    print_output_string("next save will be to file `" +
                        format_integer_pattern(numbered_save_format, numbered_save_index) + "'\n");
}

// The numbered series, for names of "*" and a character other than l, s and t. Returns
// 1 with *name replaced when a save follows, 0 when the series command is complete.
int numbered_series(std::string* name, const char* second, int count, bool* save_follows) {
    *save_follows = false;
    // A reference, not a copy: once *name is replaced, n shows the new text too, so that branch
    // returns at once.
    const std::string& n = *name;
    // the settings choose the name of the user's next numbered save
    const bool setting = count == 2 || n == "*++" || n == "*--";
    if (setting && secure_mode_refuses("setting the numbered save series")) return 0;
    if (count == 1) {
        if (n == "*++") {
            numbered_save_index++;
        } else if (n == "*--") {
            numbered_save_index--;
        } else if (n == "*f?") {
        } else if (n == "*f" || n == "*f++") {
            *name = format_integer_pattern(numbered_save_format, numbered_save_index);
            *save_follows = true;
            // The index is not moved here for `*f++`; save_command_worker does it after the save
            // succeeds, so a failed save keeps its number.
            return 1;
        } else {
            report_message("!unknown option");
            return 0;
        }
    } else if (count == 2) {
        if (n == "*f") {
            // The pattern is checked before it is stored, and a refused one leaves the old pattern
            // in force.
            if (!accept_format_pattern(second, PatternKind::integer)) return 0;
            numbered_save_format = second;
        } else if (n == "*i") {
            int index = 0;
            if (!parse_integer_word(second, &index)) {
                report_formatted("!bad index `%s'", second);
                return 0;
            }
            numbered_save_index = index;
            print_printf("index set to %d\n", numbered_save_index);
        } else {
            report_message("!unknown option");
            return 0;
        }
    } else {
        report_message("!bad usage of command");
    }
    // Setting and query commands end here with *save_follows still false, which is what makes the
    // caller stop without saving, even though 1 is returned.
    announce_next_numbered_save();
    return 1;
}

// The letters of a day-series counter: a..z, then aa, ab, ... zz (counter 701).
constexpr int kLastDayCounter = 26 * 26 + 25;
// Counter 25 gives z, 26 gives aa (96 + 1 and 'a' + 0) and 701 gives zz (96 + 26 and 'a' + 25). A
// larger counter would run past z, so day_series checks kLastDayCounter first.
std::string day_letters(int e) {
    std::string letters;
    if (e < 26) {
        letters += static_cast<char>('a' + e);
    } else {
        letters += static_cast<char>(96 + e / 26);
        letters += static_cast<char>('a' + e % 26);
    }
    return letters;
}

// Today as the day series names it: 15 December 2026 gives 15dec26.
std::string date_prefix() {
    // The day has no leading zero and the month is the locale's abbreviation; in an English locale
    // 5 March 2026 gives 5mar26.
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char month[16] = "";
    std::strftime(month, sizeof month, "%b", &parts);
    char year[8];
    std::snprintf(year, sizeof year, "%02d", (parts.tm_year + 1900) % 100);
    std::string prefix = std::to_string(parts.tm_mday) + month + year;
    for (char& c : prefix) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return prefix;
}

bool is_lower_letter(char c) { return c >= 'a' && c <= 'z'; }

// Names of "/" and at most eight more characters.
void day_series(const std::string& name) {
    // `/?` shows the last day name, `/.TEXT` sets the prefix, one or two lowercase letters set the
    // counter, and `/` alone saves. Anything else is reported as unknown.
    if (name == "/?") {
        print_output_string(last_day_save + "\n");
        return;
    }
    const bool sets_prefix = name.compare(0, 2, "/.") == 0;
    const bool sets_counter = (name.size() == 2 && is_lower_letter(name[1])) ||
                              (name.size() == 3 && is_lower_letter(name[1]) && is_lower_letter(name[2]));
    // the settings choose the name of the user's next day save
    if ((sets_prefix || sets_counter) && secure_mode_refuses("setting the day series")) return;
    if (sets_prefix) {
        // `/.` with nothing after it keeps the current prefix.
        if (name.size() > 2) day_prefix = name.substr(2);
        return;
    }
    if (name.size() == 2 && sets_counter) {
        // The letter names the last save used up, so the next one follows it: `/a` sets 1, which
        // is b, and `/z` sets 26, which is aa.
        day_counter = name[1] - 96;
        return;
    }
    if (sets_counter) {
        // Two letters work the same way: `/ab` gives 26 * 97 - 2592 + 98 = 28, which is ac. `/zz`
        // gives 702, one past the last counter, so the next `/` finds no name left.
        day_counter = 26 * name[1] - 2592 + name[2];
        return;
    }
    if (name != "/") {
        report_formatted("unknown usage `%s'", name.c_str());
        return;
    }
    if (secure_mode_refuses("saving knot files")) return;
    // Made once and then kept, so a session that runs past midnight goes on with the first day's
    // date until `/.` changes it.
    if (day_prefix.empty()) day_prefix = date_prefix();
    if (day_counter > kLastDayCounter) {
        report_formatted("!no day names left after `%szz'", day_prefix.c_str());
        return;
    }
    // noclobber is forced on for this one save. There must be no return between here and the line
    // that restores the user's value.
    const int saved_noclobber = prm::noclobber;
    prm::noclobber = 1;
    // Put into the scene's list ahead of the save, so that a format with META sections can carry
    // it.
    meta_set(model::scene_meta, "Creation Date", format_utc_timestamp());
    const std::string day_name = day_prefix + day_letters(day_counter);
    day_load_prefix = day_prefix;
    const std::string file = day_name + ".k";
    if (save_command_worker({file.c_str()})) last_day_save = day_name;
    // Moves on after a failed save too, so the next `/` tries a new name instead of the same one.
    day_counter++;
    prm::noclobber = saved_noclobber;
}

// recent_save_next is the slot to fill next in a ring of ten, so the newest name is in the slot
// before it and the eleventh save overwrites the oldest.
void remember_saved_file(const std::string& name) {
    set_last_save_seconds(program_clock_seconds());
    last_saved_file = name;
    recent_save_names[recent_save_next] = name;
    recent_save_next = (recent_save_next + 1) % 10;
}

void print_recent_saves() {
    std::string line;
    for (int k = 0; k < 10; k++) {
        // Counts back from the newest. The remainder of a negative number is negative in C++,
        // hence the added 10: with recent_save_next 2 and k 4, -3 becomes slot 7.
        const std::string& saved = recent_save_names[((recent_save_next - 1 - k) % 10 + 10) % 10];
        if (saved.empty()) continue;
        line += std::to_string(k) + "|" + saved + " ";
    }
    print_output_string(line + "\n");
}

// Little-endian bytes of a value as the machine holds it.
template <typename T>
void put_raw(FILE* f, const T& value) {
    std::fwrite(&value, sizeof value, 1, f);
}

}  // namespace

int save_knot_file(const char* given, bool snap_first) {
    std::string name = given ? given : "";
    // Length decides between a day-series name and an absolute path: `/tmp/ab.k` has nine
    // characters and goes to day_series, `/tmp/abc.k` has ten and is a file.
    if (!name.empty() && name[0] == '/' && name.size() <= 9) {
        day_series(name);
        return 1;
    }
    if (core::graph_mode) return osave_worker(name.c_str());
    if (model::component_count <= 0) {
        report_message("!nothing to save");
        return 0;
    }
    if (name == "*" || name == "*l") {
        if (last_loaded_file.empty()) {
            report_message("!no last file loaded, not saving");
            return 0;
        }
        name = last_loaded_file;
    } else if (name == "*s") {
        if (last_saved_file.empty()) {
            report_message("!no last file saved, not saving");
            return 0;
        }
        name = last_saved_file;
    } else if (name == "*t") {
        // The program clock becomes the name: 125.4 seconds round to 125 and give `02m05s`, with
        // no ending added.
        const long long seconds = std::llround(program_clock_seconds());
        char text[48];
        std::snprintf(text, sizeof text, "%02lldm%02llds", seconds / 60, seconds % 60);
        name = text;
    }
    for (char& c : name)
        if (c == '?') c = kRandomNameAlphabet[random_integer(0, 36)];
    if (model::bead_count < prm::savlow || model::bead_count > prm::savhigh) {
        if (prm::verbose)
            print_printf("number of beads (%d) outside of range [%d, %d], not saving\n", model::bead_count,
                         prm::savlow, prm::savhigh);
        return 0;
    }
    const int format = prm::sformat;
    if (format == kFormatObsolete) {
        report_message("sformat 11 is obsolete, use something like `save |tmp'");
        return 0;
    }
    // Only the first `\#` is replaced: with 120 beads `knot\#.k` becomes `knot120.k`.
    const size_t number_sign = name.find("\\#");
    if (number_sign != std::string::npos) name.replace(number_sign, 2, std::to_string(model::bead_count));
    if (format == kFormatHtml && !ends_with(name, ".html")) name += ".html";

    // What cannot be written is refused before anything is made.
    const bool text = is_text_format(format);
    if ((format == kFormatOneComponentBraces || format == kFormatOneLine) && model::component_count != 1) {
        report_message("!must be a one component knot");
        return 0;
    }
    // Text formats and NEWSUD have writers of their own; any other number must be one the
    // sectioned writer knows.
    if (!text && format != kFormatNewsud && !sectioned_format_is_available(format)) {
        report_formatted_int("!bad value (%d) for save format", format);
        return 0;
    }
    if (secure_mode_refuses("saving knot files")) return 0;

    // Moves the beads of the link itself, so it waits until every check above has passed; a
    // refused save leaves the link where it was.
    if (snap_first) snap_link_to_lattice();
    // Taken and cleared before the write, so the flag serves one attempt, whether or not that
    // attempt succeeds.
    const bool append = append_next_save;
    append_next_save = false;
    int written = 0;
    if (text)
        written = write_file_whole(name.c_str(), append, [](FILE* f) { return write_text_knot(f); });
    else if (format == kFormatNewsud)
        written = write_file_whole(name.c_str(), append, [](FILE* f) { return write_newsud(f); });
    else
        written =
            write_file_whole(name.c_str(), append, [format](FILE* f) { return write_knot_file(f, format); });
    // A failed write leaves the last saved name and the ring of recent names unchanged.
    if (!written) return 0;

    remember_saved_file(name);
    if (prm::verbose) {
        const char* as = text ? " as plain text" : format == kFormatNewsud ? " as NEWSUD" : "";
        print_printf("%s saved to `%s'%s\n", knot_or_link_word(), name.c_str(), as);
    }
    if (prm::verbose >= 2) print_recent_saves();
    return 1;
}

int save_command_worker(std::span<const char* const> words, bool format_by_name) {
    const int count = static_cast<int>(words.size());
    const char* first = count >= 1 ? words[0] : nullptr;
    const char* format_word = count >= 2 ? words[1] : nullptr;
    if (count <= 0 || !first) {
        print_usage();
        return 0;
    }
    std::string name = first;
    if (name.empty()) {
        report_message("!no file name given");
        return 0;
    }
    // `&` stands for the preferences folder: `&a.k` becomes `a.k` inside it.
    if (name[0] == '&') {
        if (core::preferences_folder.empty()) {
            report_message("!prefences folder not set");
            return 0;
        }
        if (name.size() == 1) {
            report_message("!no file name given");
            return 0;
        }
        name = core::preferences_folder + "/" + name.substr(1);
    }
    // The second character decides: `*f`, `*i`, `*++` and the like belong to the numbered series,
    // while `*`, `*l`, `*s` and `*t` go on to save_knot_file.
    if (name.size() >= 2 && name[0] == '*' && !std::strchr("lst", name[1])) {
        bool save_follows = false;
        if (!numbered_series(&name, format_word, count, &save_follows) || !save_follows) return 0;
        // The generated name skips the rules below: its `!` is not replaced and its ending does
        // not choose a format, so prm::sformat applies as it stands.
        const int saved = save_knot_file(name.c_str());
        // Compares the word as given, because name already holds the generated file name.
        if (saved && std::strcmp(first, "*f++") == 0) numbered_save_index++;
        announce_next_numbered_save();
        return saved;
    }
    // Tested before the rule for a leading dot, which would otherwise take `.name` as a snapshot
    // called `name`.
    if (name == ".name") {
        if (!model::knot_name || !model::knot_name[0]) {
            report_message("!knot is not named");
            return 0;
        }
        // the name comes with the file: it names a file here, never a folder elsewhere
        if (!is_plain_file_name(model::knot_name)) {
            report_formatted("!knot name `%s' is not a plain file name, nothing saved", model::knot_name);
            return 0;
        }
        name = std::string(model::knot_name) + ".k";
    } else if (std::strchr("-|\\.", name[0]) && name.compare(0, 2, "..") != 0) {
        return save_named_snapshot(name.c_str() + 1) ? 1 : 0;
    }
    replace_all(name, "!", std::to_string(model::bead_count));

    // The setting is the weakest choice, the name's ending overrides it and a format word
    // overrides both: `save a.txt vect` writes format 19.
    int format = prm::sformat;
    const int by_ending = format_of_ending(name);
    if (by_ending >= 0) format = by_ending;
    bool snap_first = false;
    if (count >= 2 && format_word) {
        int number = 0;
        if (!format_by_name && parse_integer_word(format_word, &number)) {
            format = number;
        } else if (const FormatWord* match = match_format_word(format_word)) {
            format = match->format;
            // Snapping comes with the word, not with the number: `save a int` moves the link onto
            // the lattice first, `save a 6` does not.
            snap_first = match->snap;
        } else {
            report_message("!unknown option, nothing saved");
            return 0;
        }
    }
    if (prm::verbose >= 2 && format != prm::sformat)
        print_printf("using save format %d instead of default specified by `sformat' (%d)\n", format,
                     prm::sformat);
    // save_knot_file reads its format from the setting, so the chosen one is lent to it for this
    // call and the user's value is put back whatever the result.
    const int saved_format = prm::sformat;
    prm::sformat = format;
    const int result = save_knot_file(name.c_str(), snap_first);
    prm::sformat = saved_format;
    return result;
}

int save_command_worker(std::initializer_list<const char*> words, bool format_by_name) {
    // The list's storage lasts until the call ends, which is as long as the span is used.
    return save_command_worker(std::span<const char* const>(words.begin(), words.size()), format_by_name);
}

int osave_worker(const char* given) {
    if (!given || !given[0]) {
        report_message("!Needs an argument.");
        return 0;
    }
    std::string name = given;
    const size_t percent = name.find('%');
    // A lone percent sign at the end of the name is not treated as a pattern. Otherwise the
    // iteration number is filled in: `m%d` at iteration 500 gives `m500`.
    if (percent != std::string::npos && percent + 1 < name.size()) {
        if (!accept_format_pattern(name, PatternKind::integer)) return 0;
        name = format_integer_pattern(name, prm::iteration);
    }
    if (secure_mode_refuses("writing a memory image")) return 0;
    bool view_written = false;
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        if (core::graph_mode) return save_graph_file(f, name.c_str());
        if (prm::str_vm) {
            // An eight-byte tag, its two zero bytes included, then the 16 matrix values; without
            // str_vm the image starts directly with the component count.
            std::fwrite("View-M\0\0", 1, 8, f);
            for (int i = 0; i < 16; i++) put_raw(f, render::view_rotation_matrix[i]);
            // Only noted here, so that the message appears once the whole file has been written.
            view_written = true;
        }
        // The casts fix both counts at four bytes. The order is the component count, the first and
        // last bead of each component, the bead count, all previous links, all next links, then
        // the coordinates.
        put_raw(f, static_cast<int32_t>(model::component_count));
        for (int c = 0; c < model::component_count; c++) {
            put_raw(f, model::component_table[c].first_bead);
            put_raw(f, model::component_table[c].last_bead);
        }
        put_raw(f, static_cast<int32_t>(model::bead_count));
        std::fwrite(model::bead_prev, sizeof(int32_t), static_cast<size_t>(model::bead_count), f);
        std::fwrite(model::bead_next, sizeof(int32_t), static_cast<size_t>(model::bead_count), f);
        for (int b = 0; b < model::bead_count; b++) {
            put_raw(f, model::bead_positions[b].x);
            put_raw(f, model::bead_positions[b].y);
            put_raw(f, model::bead_positions[b].z);
        }
        return 1;
    });
    if (!written) return 0;
    if (view_written) print_output_text("\nView matrix saved.\n\n");
    if (prm::verbose) print_printf("%s saved to `%s'.\n", knot_or_link_word(), name.c_str());
    return 1;
}

// The words of the line from word k on.
static std::vector<const char*> words_from(const CommandArgs& args, int k) {
    std::vector<const char*> words;
    // Word numbers start at 1 and args.count() is itself a valid one, hence the inclusive bound.
    for (; k <= args.count(); k++) words.push_back(args.word(k));
    return words;
}
static void (*record_beaten_action)() = nullptr;
void set_record_beaten_action(void (*action)()) { record_beaten_action = action; }

COMMAND_HANDLER(save_command) {
    if (prm::savimprove != 0) {
        if (prm::savimprove != 2) {
            report_formatted_int("!unknown value of %d for savimprove", prm::savimprove);
            return;
        }
        const double energy = physics::current_energy_function ? physics::current_energy_function() : 0.0;
        // Written as a negated comparison so that an energy that is not a number is refused as
        // well.
        if (!(energy < prm::savenergy)) {
            print_printf("knot energy of %f not less than maximum of %f, not saving\n", energy,
                         prm::savenergy);
            return;
        }
        print_printf("knot energy is %f\n", energy);
        print_printf("changing `savenergy' from %f to %f\n", prm::savenergy, energy);
        // The record changes before the name and format are examined, so it stands even if the
        // save below is then refused.
        prm::savenergy = energy;
        if (record_beaten_action) record_beaten_action();
    }
    if (nargs >= 1 && std::strcmp(words[1], "-a") == 0) {
        // refused before the flag is set: it would make the user's next save append
        if (secure_mode_refuses("saving knot files")) return;
        // Passing true below means the word after the file name is looked up only as a format
        // name, so a number there is not accepted.
        append_next_save = true;
        save_command_worker(words_from(args, 2), true);
        return;
    }
    if (nargs >= 1 && std::strcmp(words[1], "-c") == 0) {
        if (nargs >= 2) {
            if (secure_mode_refuses("setting the coordinate format")) return;
            // Cut before the check, so the text that is checked is exactly the text that is
            // stored.
            const std::string format = std::string(words[2]).substr(0, 11);
            if (accept_format_pattern(format, PatternKind::real)) coordinate_format = format;
        }
        // Also reached when no format was given or the given one was refused, and then shows the
        // format still in force.
        print_printf("coordinate output format set to `%s'\n", coordinate_format.c_str());
        return;
    }
    save_command_worker(words_from(args, 1));
}

COMMAND_HANDLER(osave_command) { osave_worker(nargs >= 1 ? words[1] : nullptr); }
