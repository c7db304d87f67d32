/*
 * Computes Dowker or extended Gauss codes of the link's diagram and delivers them to the console,
 * files, text buffers and the data recorder. The dowker and gauss commands share
 * dowker_gauss_command, which either changes a setting or calls compute_code; that opens the
 * optional output file and runs run_code_pass. The pass finds and numbers the crossings, walks
 * their visits component by component, emits the text and frees the crossings. Settings and
 * counters are globals that persist between commands, as do the data files of a series, which
 * collect the codes of later passes until closed. Callers within the program redirect a pass by
 * installing PassSinks for its duration.
 */
#include "physics/codes.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "physics/crossings.h"
#include "physics/data.h"
#include "physics/entangling_settings.h"

using namespace physics;

namespace physics {
// Non-zero selects Dowker codes, 0 extended Gauss codes; it also decides which kind of data files
// open_code_files creates.
int dowker_code_option = 1;
int code_lk_mode = 0;
int code_alphabetic = 0;
// Either 1 or -1: format_dt_number multiplies each Dowker number by it, so -1 flips the signs of
// the whole code.
int dt_code_convention = 1;
int code_max_crossings = kNoCrossingCodeLimit;
int code_no_blank = 0;
// The computed count rises as soon as crossings are found, the written count after the code has
// gone out, so passes stopped by a limit or bad parity show up as the difference.
int codes_computed = 0;
int codes_written = 0;
int codes_bad_parity = 0;
std::string entangling_password;
CrossingLabelSlot crossing_label_slot;
// Set near the end of a pass. run_code_pass_unrecorded clears it first, so a pass that stops early
// gives 0.
int bridge_number = 0;
}  // namespace physics

namespace {

// A caller with a code text buffer gets no code of this many crossings or more.
constexpr int kLargestBufferedCode = 989;
// Two beads of a crossing this close along the link make a local (twist) crossing.
constexpr int kLocalSpan = 7;

// The data files of a series: the codes (Dowker or Gauss), the crossing numbers and
// the orientations (Dowker only), with their names; whether they were opened for Gauss
// codes.
FILE* code_data_file = nullptr;
FILE* crossings_data_file = nullptr;
FILE* orient_data_file = nullptr;
std::string code_data_name, crossings_data_name, orient_data_name;
bool data_files_gauss = false;

// Where one pass sends its results besides the console and the files.
struct PassSinks {
    // Mutes the console output of the code alone; data files that are open still receive it.
    bool quiet = false;                // no console output
    bool no_record = false;            // nothing to the data recorder
    std::string* code_text = nullptr;  // the code text, appended
    std::string* info_text = nullptr;  // the information line, replaced
};
PassSinks sinks;

// Sets the sinks of the passes run while it lives, and puts the previous ones back.
struct ScopedSinks {
    // This initializer runs before the constructor body, so it captures the old sinks before they
    // are replaced. Scopes can therefore nest.
    PassSinks saved = sinks;
    explicit ScopedSinks(const PassSinks& s) { sinks = s; }
    ~ScopedSinks() { sinks = saved; }
};

bool data_files_open() { return code_data_file || crossings_data_file || orient_data_file; }

bool warning_prefix(const char* word, const char* option) {
    return is_abbreviation_warning_short(word, option);
}

// Takes the pointer by reference and nulls it, because data_files_open judges by the pointers
// alone. A null pointer is left as it is.
void close_data_file(FILE*& f) {
    if (f) close_file_checked(f);
    f = nullptr;
}

// One piece of the code: to the command's file, the data file, the console, the code
// text and the recorder.
void emit_code_text(const char* text, FILE* command_file, bool recording) {
    if (command_file) std::fputs(text, command_file);
    if (code_data_file) std::fputs(text, code_data_file);
    if (!sinks.quiet) print_output_text(text);
    if (sinks.code_text) sinks.code_text->append(text);
    if (recording) record_data_text('d', text);
}

// Writes a for the over visit and b for the under visit, then the crossing number and its sign:
// the over visit of crossing 3 with a negative sign gives "a3-".
std::string gauss_element(const CrossingRecord* r, bool over) {
    char text[32];
    std::snprintf(text, sizeof text, "%c%d%c", over ? 'a' : 'b', r->number, r->sign > 0 ? '+' : '-');
    return text;
}

// The crossing labels of the text objects, and with Lk labels the linking / twist /
// writhe split of the crossings between different components.
void make_crossing_labels() {
    const CrossingLabelSlot& slot = crossing_label_slot;
    // Labels need both of these callbacks; the group and total callbacks are optional and are
    // tested where they are used.
    if (!slot.labels_on || !slot.labels_on() || !slot.add_sign_label) return;
    constexpr double kHalfTurn = 3.14159265358979323846;
    if (slot.begin_or_end_group) slot.begin_or_end_group(true);
    // The signs of crossings between different components sum to twice the linking number, so
    // these totals stay doubled and no halving is done here.
    int twice_lk = 0, twice_tw = 0, twice_wr = 0;
    // The bead count of the first component serves as the cycle length for the distances below; 1
    // stands in when there are no components, so the modulo has a non-zero divisor.
    const int cycle = model::component_count > 0 ? component_bead_count(0) : 1;
    for (const CrossingRecord* r = crossing_list_head; r; r = r->next) {
        const double a = r->label_angle;
        // A Dowker label pair shows the two visit numbers of the crossing on opposite sides of it,
        // half a turn apart.
        if (dowker_code_option) {
            slot.add_sign_label(r->sign, r->under_visit, r->x, r->y, a);
            slot.add_sign_label(r->sign, r->over_visit, r->x, r->y, a + kHalfTurn);
        } else if (!code_lk_mode) {
            slot.add_sign_label(r->sign, r->number, r->x, r->y, a);
            slot.add_sign_label(r->sign, r->number, r->x, r->y, a + kHalfTurn);
        } else {
            const int co = find_component_of_bead(r->over_bead), cu = find_component_of_bead(r->under_bead);
            // Crossings of a component with itself do not contribute to the linking number, so
            // they get no label in this mode.
            if (co == cu) continue;
            const int po = r->over_bead - model::component_table[co].first_bead;
            const int pu = r->under_bead - model::component_table[cu].first_bead;
            // Distance around the cycle, taking the shorter way: with a cycle of 100 and positions
            // 2 and 97 the difference 95 becomes 5, which is within kLocalSpan and counts as
            // twist.
            int d = std::abs(po - pu) % cycle;
            if (cycle - d < d) d = cycle - d;
            const bool local = d <= kLocalSpan;
            slot.add_sign_label(r->sign, local ? 1 : 0, r->x, r->y, a);
            slot.add_sign_label(r->sign, local ? 1 : 0, r->x, r->y, a + kHalfTurn);
            twice_lk += r->sign;
            (local ? twice_tw : twice_wr) += r->sign;
        }
    }
    if (code_lk_mode && slot.show_linking_twist_writhe)
        slot.show_linking_twist_writhe(twice_lk, twice_tw, twice_wr);
    if (slot.begin_or_end_group) slot.begin_or_end_group(false);
}

// One visit of the walk and the component whose bead it is on.
struct Visit {
    // Points into the crossing list, so a visit must not be used after free_crossings.
    CrossingRecord* record;
    bool over;
    int component;
};

void collect_visits(std::vector<Visit>& visits) {
    visits.clear();
    // The component index only moves forward, which relies on the walk delivering beads in
    // component order. The loop can advance several steps at once, past components without
    // crossings.
    int c = 0;
    for_each_crossing_visit([&](CrossingRecord* r, bool over) {
        const int bead = over ? r->over_bead : r->under_bead;
        while (c < model::component_count - 1 && bead > model::component_table[c].last_bead) c++;
        visits.push_back({r, over, c});
    });
}

// The file outputs that end every code: the data files, then the command's own file.
void finish_code_files(FILE*& command_file, const char* command_name, bool details) {
    if (code_data_file) std::fputs("\n", code_data_file);
    if (orient_data_file) std::fputs("\n", orient_data_file);
    // The crossing count is read here, and run_code_pass calls this function before it frees the
    // crossings.
    if (crossings_data_file) std::fprintf(crossings_data_file, "%d ", crossing_count);
    if (!command_file) return;
    // With details each element already ended its own line, so no further line break is due.
    if (!details) std::fputs("\n", command_file);
    FILE* f = command_file;
    // The caller's pointer is cleared before closing, so compute_code does not close the same file
    // again. A failed close skips the success message.
    command_file = nullptr;
    if (!close_file_checked(f)) return;
    print_printf("%s code written to file `%s'\n", dowker_code_option ? "Dowker" : "extended Gauss",
                 command_name);
}

// The code pass: the crossings found, numbered along the link and written out.
void run_code_pass(FILE*& command_file, const char* command_name, bool details) {
    const int n = find_crossings();
    codes_computed++;
    // Early returns from here on leave the command's file open; compute_code closes it.
    if (n > code_max_crossings) {
        report_formatted_two_ints("!number of crossings (%d) exceeds maximum allowed (%d)", n,
                                  code_max_crossings);
        free_crossings();
        return;
    }
    // The caller's text stays empty in this case: 988 crossings still produce a code, 989 do not.
    if (sinks.code_text && n >= kLargestBufferedCode) {
        free_crossings();
        return;
    }
    if (dowker_code_option && command_file)
        std::fprintf(command_file, "found %d crossings using `%s' projection\n", n,
                     crossing_projection_name());
    number_crossing_visits();
    // In the diagram of a single closed curve, one visit to a crossing has an odd number and the
    // other an even one. Visits 1 and 4 pass, while 1 and 3 show that the crossings found are
    // inconsistent, so no code is written. With several components this need not hold, so the test
    // is skipped.
    if (model::component_count == 1) {
        bool bad = false;
        for (const CrossingRecord* r = crossing_list_head; r; r = r->next)
            if (same_parity(r->over_visit, r->under_visit)) bad = true;
        if (bad) {
            free_crossings();
            codes_bad_parity++;
            if (prm::duc) {
                execute_command_string("meta -info");
                execute_command_string("save __badknot-parity.k");
            }
            report_message("!xing had bad parity labelling");
            return;
        }
    }
    make_crossing_labels();
    const bool recording = data_recording_on && !sinks.no_record;
    // Marks the start of a code in the recorder, ahead of its elements.
    if (recording) record_data_text('d', "!");
    bridge_number = 0;

    // Without crossings the Gauss code would be an empty line. With code_no_blank set, the data
    // file gets one nominal crossing per component instead, "a1+b1+|a2+b2+" for two components.
    if (!dowker_code_option && n == 0 && code_data_file && data_files_gauss && code_no_blank) {
        std::fputs("a1+b1+", code_data_file);
        for (int k = 1; k < model::component_count; k++)
            std::fprintf(code_data_file, "|a%d+b%d+", k + 1, k + 1);
        finish_code_files(command_file, command_name, details);
        free_crossings();
        return;
    }

    std::vector<Visit> visits;
    collect_visits(visits);
    // Carries on across components, so the inner loop takes just the visits belonging to c. A
    // component without crossings adds an empty piece, but its separator is still written.
    size_t next = 0;
    for (int c = 0; c < model::component_count; c++) {
        if (c > 0) emit_code_text("|", command_file, recording);
        for (int k = 0; next < visits.size() && visits[next].component == c; next++, k++) {
            const Visit& v = visits[next];
            const CrossingRecord* r = v.record;
            // A plain Dowker code lists alternate visits, starting with the first of the
            // component, and prints the number of the partner visit. With visits paired 1-4, 2-5
            // and 3-6, the visits 1, 3 and 5 give 4, 6 and 2. Gauss codes and detailed output keep
            // both visits.
            if (dowker_code_option && !details && k % 2 != 0) continue;
            const int value = v.over ? r->under_visit : r->over_visit;
            const std::string text = dowker_code_option ? format_dt_number(value) : gauss_element(r, v.over);
            emit_code_text(text.c_str(), command_file, recording);
            // One sign per element printed, so the orientation file lines up with the code file
            // entry by entry.
            if (orient_data_file) std::fprintf(orient_data_file, "%d ", r->sign);
            if (details) {
                char line[kFormatBufferSize];
                std::snprintf(line, sizeof line, " %d  %d %d  %f %f  %f %f %f  %f\n", r->sign, r->under_bead,
                              r->over_bead, r->under_t, r->over_t, r->x, r->y, r->height, r->label_angle);
                if (command_file) std::fputs(line, command_file);
                if (!sinks.quiet) print_output_text(line);
            }
        }
    }
    bridge_number = crossing_bridge_number();
    if (!sinks.quiet) {
        print_output_text("\n");
        if (prm::verbose > 1)
            print_printf("Crossing number is %d   Bridge number is %d   (%s-projection)\n", n, bridge_number,
                         crossing_projection_name());
    }
    codes_written++;
    if (sinks.info_text) {
        char line[kFormatBufferSize];
        // A single crossing gets a space in place of the s, which keeps the writhe in the same
        // column for equal digit counts.
        std::snprintf(line, sizeof line, "%d crossing%c   writhe %d", n, n == 1 ? ' ' : 's', diagram_writhe);
        *sinks.info_text = line;
    }
    finish_code_files(command_file, command_name, details);
    free_crossings();
}

// A code computation: with details (and, for the exercise, the password) and into the
// file when one is named.
void compute_code(bool details, bool password, const char* file_name) {
    if (file_name && secure_mode_refuses(password ? "writing the exercise file" : "writing a code file"))
        return;
    // The limits are checked before the file is opened, since opening with "w" would empty an
    // existing file.
    if (!check_crossing_limits()) return;
    FILE* file = nullptr;
    if (file_name) {
        if (!open_file_on_path(file_name, "w", &file)) return;
        // the password is for the owner alone: the file is private before it is written
        if (password && fchmod(fileno(file), S_IRUSR | S_IWUSR) != 0) {
            close_file_checked(file);
            report_formatted("!can't make file `%s' private", file_name);
            return;
        }
        // The Dowker file starts with the bead and component counts, then the password when asked
        // for; the pass adds its line about the projection next.
        if (dowker_code_option) {
            std::fprintf(file, "%d %d\n", model::bead_count, model::component_count);
            if (password) std::fprintf(file, "%s\n", entangling_password_for_files().c_str());
        }
    }
    run_code_pass(file, file_name ? file_name : "", details);
    // Still non-null when the pass returned early; a finished pass has already closed the file and
    // cleared the pointer.
    if (file) close_file_checked(file);
}

enum class CodeMode { gauss, lk_tw_wr };
constexpr OptionRow<CodeMode> kCodeModes[] = {{"gauss", CodeMode::gauss}, {"lktwwr", CodeMode::lk_tw_wr}};

// `compute [gauss|lktwwr]`: the word is null when the line has none; DT codes otherwise.
void set_code_mode(const char* word) {
    // The open files were named and laid out for one kind of code, so the kind stays fixed until
    // they are closed.
    if (data_files_open()) {
        report_message("!operation not allowed whilst writing to data file(s)");
        return;
    }
    const std::optional<CodeMode> mode = word ? match_option_row(word, kCodeModes) : std::nullopt;
    if (mode == CodeMode::gauss) {
        dowker_code_option = 0;
        print_printf("computing extended gauss codes\n");
    } else if (mode == CodeMode::lk_tw_wr) {
        dowker_code_option = 0;
        code_lk_mode = 1;
        print_printf("computing Lk=Tw+Wr\n");
    } else {
        dowker_code_option = 1;
        print_printf("computing DT codes\n");
    }
}

// A value word as a switch: a number (non-zero is on) or on/off/yes/no.
bool switch_value(const char* word, int current) {
    int i = 0;
    double d = 0;
    const signed char kind = parse_word_value(word, &i, &d);
    if (kind == kKindInteger) return i != 0;
    if (kind & kKindReal) return d != 0;
    // A word that is neither an integer nor a real leaves the setting as it was.
    return current != 0;
}

COMMAND_HANDLER(dowker_command) { dowker_gauss_command(args); }

// The option must be 0 before the shared handler runs, because it governs subcommands as well as
// the code itself: `gauss open` thereby opens one Gauss file instead of the three Dowker files.
COMMAND_HANDLER(gauss_command) {
    dowker_code_option = 0;
    dowker_command(words, ints, doubles, kinds, nargs);
    dowker_code_option = 1;
}

}  // namespace

std::string format_dt_number(int value) {
    // Numeric output ends in a space that separates the entries. In letters, the value is halved
    // and added to the code before "a", and negative values become capitals by clearing bit 0x20:
    // 6 gives "c" and -6 gives "C". Magnitudes above 51 give "?".
    const int v = dt_code_convention * value;
    if (!code_alphabetic) {
        char text[16];
        std::snprintf(text, sizeof text, "%d ", v);
        return text;
    }
    const int magnitude = std::abs(v);
    if (magnitude > 51) return "?";
    char letter = (char)((magnitude / 2) | 0x60);
    if (v < 0) letter = (char)(letter & ~0x20);
    return std::string(1, letter);
}

// The lowest bit of the exclusive or is 0 when both numbers are odd or both even: 3 ^ 5 is 6, same
// parity, while 1 ^ 4 is 5, different.
bool same_parity(int a, int b) { return ((a ^ b) & 1) == 0; }

constexpr OptionRow<bool> kPasswordInfo[] = {{"-pinfo", true}};

void dowker_gauss_command(const CommandArgs& line) {
    const int word_count = line.count();
    const char* word1 = line.word(1);
    const char* word2 = line.word(2);
    // Setting words are tried first and return at once. What remains is a computation, so a lone
    // word matching none of them is taken as a file name further down.
    if (word_count >= 1) {
        if (warning_prefix(word1, "projection")) {
            set_crossing_projection(word_count == 2 ? word2 : nullptr);
            return;
        }
        if (warning_prefix(word1, "open")) {
            const char* names[] = {line.word(2), line.word(3), line.word(4)};
            // The span covers just the names given, at most three, because open_code_files decides
            // by their number.
            open_code_files(std::span<const char* const>(names, (size_t)std::min(word_count - 1, 3)));
            return;
        }
        if (warning_prefix(word1, "close")) {
            close_code_files(true);
            return;
        }
        if (warning_prefix(word1, "convention")) {
            if (word_count >= 2) {
                if (std::strcmp(word2, "+") == 0)
                    dt_code_convention = 1;
                else if (std::strcmp(word2, "-") == 0)
                    dt_code_convention = -1;
                else
                    report_message("!unknown option, choose one of:  +  -");
            }
            print_printf("DT code convention is %s", dt_code_convention > 0 ? "positive\n" : "negative\n");
            return;
        }
        if (warning_prefix(word1, "noblank")) {
            // Without a value the setting is left alone and merely reported; the other value
            // settings here work the same way.
            if (word_count >= 2) code_no_blank = switch_value(word2, code_no_blank) ? 1 : 0;
            print_printf("%swriting blank lines for zero-crossing knots\n", code_no_blank ? "not " : "");
            return;
        }
        if (warning_prefix(word1, "maxxings")) {
            if (word_count >= 2) code_max_crossings = (int)std::strtol(word2, nullptr, 10);
            print_printf("DT/gauss max number of xings is %d\n", code_max_crossings);
            return;
        }
        if (warning_prefix(word1, "compute")) {
            set_code_mode(word_count >= 2 ? word2 : nullptr);
            return;
        }
        if (std::strcmp(word1, "-alpha") == 0) {
            if (word_count >= 2) code_alphabetic = switch_value(word2, code_alphabetic) ? 1 : 0;
            print_printf("showing %s DT codes\n", code_alphabetic ? "alphabetic" : "numeric");
            return;
        }
    }
    // the options of a code computation: details ("-info", "-pinfo"), the diagram only
    // ("-diagram") or a file of the code
    bool details = false, password = false;
    const char* file_name = nullptr;
    if (word_count >= 1) {
        const bool info = warning_prefix(word1, "-info");
        if (info || line.option(1, kPasswordInfo)) {
            details = true;
            password = !info;
            // After an info option the file name is the second word, and it is used when the line
            // has exactly two words.
            if (word_count == 2) file_name = word2;
        } else if (!warning_prefix(word1, "-diagram") && word_count == 1) {
            file_name = word1;
        }
    }
    compute_code(details, password, file_name);
}

void open_code_files(std::span<const char* const> names) {
    if (secure_mode_refuses("writing code data files")) return;
    // Closing comes before the counters are reset because the closing summary of the previous
    // series prints them. False keeps it quiet when no files are open.
    close_code_files(false);
    codes_computed = codes_written = codes_bad_parity = 0;
    // Remembered for the pass, which puts the nominal crossings of a code without crossings into
    // files opened for Gauss codes.
    data_files_gauss = !dowker_code_option;
    if (dowker_code_option) {
        // Fewer than three names means the first is a shared stem: "trefoil" gives
        // dowker_trefoil.txt, crossings_trefoil.txt and orient_trefoil.txt.
        if (names.size() < 3) {
            const std::string stem = !names.empty() ? names[0] : "knot";
            code_data_name = "dowker_" + stem;
            crossings_data_name = "crossings_" + stem;
            orient_data_name = "orient_" + stem;
        } else {
            code_data_name = names[0];
            crossings_data_name = names[1];
            orient_data_name = names[2];
        }
        for (std::string* name : {&code_data_name, &crossings_data_name, &orient_data_name})
            if (!ends_with_ignoring_case(".txt", name->c_str())) *name += ".txt";
        const int ok_codes = open_file_on_path(code_data_name.c_str(), "w", &code_data_file);
        const int ok_crossings = open_file_on_path(crossings_data_name.c_str(), "w", &crossings_data_file);
        const int ok_orient = open_file_on_path(orient_data_name.c_str(), "w", &orient_data_file);
        // The three files form one series, so if one fails to open the others are closed again.
        if (!ok_codes || !ok_crossings || !ok_orient) {
            report_message("!Couldn't open one or more output files");
            close_data_file(code_data_file);
            close_data_file(crossings_data_file);
            close_data_file(orient_data_file);
            return;
        }
        print_printf("%s dowker / length / orientation to files `%s' / `%s' / `%s'\n", "writing",
                     code_data_name.c_str(), crossings_data_name.c_str(), orient_data_name.c_str());
        return;
    }
    code_data_name = !names.empty() ? names[0] : "gauss";
    if (!ends_with_ignoring_case(".txt", code_data_name.c_str()) &&
        !ends_with_ignoring_case(".egc", code_data_name.c_str()))
        code_data_name += ".egc";
    if (!open_file_on_path(code_data_name.c_str(), "w", &code_data_file)) {
        report_message("!Couldn't open one or more output files");
        close_data_file(code_data_file);
        return;
    }
    print_printf("%s extended gauss codes to the file `%s'\n", "writing", code_data_name.c_str());
}

void close_code_files(bool given) {
    if (!data_files_open()) {
        if (given) report_message("!no data file(s) opened");
        return;
    }
    // Which files were open is noted before closing, since close_data_file nulls the pointers the
    // messages depend on.
    const bool three = code_data_file && crossings_data_file && orient_data_file;
    const bool gauss_only =
        code_data_file && !crossings_data_file && !orient_data_file && !dowker_code_option;
    close_data_file(code_data_file);
    // The crossing counts were written on one line with spaces between them, so the line is ended
    // here.
    if (crossings_data_file) std::fputs("\n", crossings_data_file);
    close_data_file(crossings_data_file);
    close_data_file(orient_data_file);
    if (three)
        print_printf("%s dowker / length / orientation to files `%s' / `%s' / `%s'\n", "wrote",
                     code_data_name.c_str(), crossings_data_name.c_str(), orient_data_name.c_str());
    else if (gauss_only)
        print_printf("%s extended gauss codes to the file `%s'\n", "wrote", code_data_name.c_str());
    // Reported when a limit was in force; the test for a positive count also prevents a division
    // by zero. With 8 of 10 codes written it shows 80.0%.
    if (code_max_crossings != kNoCrossingCodeLimit && codes_computed > 0)
        print_printf("DTC/ECG number of xings limit was %d, wrote %d of %d codes calculated (%.1f%%)\n",
                     code_max_crossings, codes_written, codes_computed,
                     100.0 * codes_written / codes_computed);
    if (codes_bad_parity > 0)
        print_printf("%d of %d codes had bad parity sums (%.3f%%)\n", codes_bad_parity, codes_computed,
                     codes_computed > 0 ? 100.0 * codes_bad_parity / codes_computed : 0.0);
    codes_bad_parity = 0;
}

void compute_dt_code(std::string& buffer) {
    // Cleared first, as the pass appends; a refused pass therefore leaves the text empty. The
    // current mode applies, so this is a Gauss code while dowker_code_option is 0.
    buffer.clear();
    PassSinks s;
    s.code_text = &buffer;
    ScopedSinks scoped(s);
    compute_code(false, false, nullptr);
}

void compute_dt_code_quietly(char* code_buffer, void* info_buffer) {
    std::string code, info;
    PassSinks s;
    s.quiet = true;
    // Output the caller did not ask for gets a null sink, so the pass skips it.
    s.code_text = code_buffer ? &code : nullptr;
    s.info_text = info_buffer ? &info : nullptr;
    // Silences messages for the pass as well as its console output, then restores the caller's own
    // setting.
    const int saved_silent = prm::silent;
    prm::silent = 1;
    {
        ScopedSinks scoped(s);
        compute_code(false, false, nullptr);
    }
    prm::silent = saved_silent;
    // with Lk labels the view shows the labels, not the code
    if (code_buffer) std::snprintf(code_buffer, kLiveCodeTextSize, "%s", code_lk_mode ? " " : code.c_str());
    // The caller's memory must hold kLiveCrossingInfoSize bytes; longer text is cut and still
    // terminated. The code buffer follows the same rule with its own size.
    if (info_buffer) std::snprintf((char*)info_buffer, kLiveCrossingInfoSize, "%s", info.c_str());
}

int run_code_pass_unrecorded() {
    bridge_number = 0;
    // Starts from the sinks in force, so a pass run inside a quiet one stays quiet.
    PassSinks s = sinks;
    s.no_record = true;
    ScopedSinks scoped(s);
    compute_code(false, false, nullptr);
    return bridge_number;
}

void reset_code_settings() {
    // Restores the kind and look of the codes; the sign convention, the crossing limit and the
    // blank-line setting keep their values.
    dowker_code_option = 1;
    code_lk_mode = 0;
    code_alphabetic = 0;
}

void register_code_commands() {
    register_command("dowker,dtcode", dowker_command);
    register_command("gauss", gauss_command);
}

int set_dowker_code_option(int on) {
    // The old value is returned so a caller can switch the mode for a while and put it back.
    const int previous = dowker_code_option;
    dowker_code_option = on;
    return previous;
}

int set_code_alphabetic(int on) {
    const int previous = code_alphabetic;
    code_alphabetic = on;
    return previous;
}
