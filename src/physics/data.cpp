/*
 * Keeps the latest measured results in tables of slots found by a code letter, and turns a
 * template into rows of text for the console and the data file. The recorders fill the slots;
 * expand_data_template reads them back through put_field and gathers the pieces in a RowWriter.
 * All of this works on file-wide variables, so the order of calls matters: data_open restarts the
 * trial number, the row count and the accumulation count, and a completed expansion clears the
 * accumulation count. With averaging on, a `data +` must follow the recorded values before a row
 * can print their mean.
 */
#include "physics/data.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/strings.h"
#include "core/whole_file.h"
#include "model/bead_store.h"
#include "model/current_link.h"

using namespace physics;

namespace physics {
int data_recording_on = 0;
int data_averaging = 0;
}  // namespace physics

namespace {

// Longest text a d or h slot holds; appending stops before a piece would pass it.
constexpr size_t kCodeTextLimit = 1007;

// ---- the slots

struct DoubleSlot {
    char letter;
    const char* header;
    // The latest result, or the running sum once a `data +` has been counted with averaging on.
    double value;
};

// The last entry, M, takes every letter not listed before it.
DoubleSlot double_slots[] = {
    {'=', "TED", 0},    {'R', "R", 0},          {'V', "V", 0},         {'W', "Space Writhe", 0},
    {'a', "ACN", 0},    {'b', "ABN", 0},        {'e', "Energy", 0},    {'g', "RoG", 0},
    {'l', "Length", 0}, {'q', "EQ Measure", 0}, {'t', "Thickness", 0}, {'M', "Mean length", 0},
};
// Worked out from the table's size, so M has to stay the last entry when letters are added.
constexpr int kSharedDoubleSlot = sizeof double_slots / sizeof double_slots[0] - 1;

// Sums build up as ints, but format_mean takes them as double, so a sum of 7 over 2 prints
// 3.500000.
struct IntSlot {
    char letter;
    const char* header;
    int value;
};

IntSlot int_slots[] = {
    {'D', "Alex ev.", 0},      {'L', "Linking Number", 0},          {'P', "Piercings", 0},
    {'T', "BFACF entropy", 0}, {'U', "Unsigned Linking Number", 0}, {'w', "Writhe", 0},
};

int bfacf_moves[3] = {0, 0, 0};    // B: the indexes -2, 0, +2
int alexander_values[2] = {0, 0};  // E: A and B
int alexander_next = 0;            // the E slot the next write goes to

// Entry (i, j) is at i * n + j. A new matrix replaces the old one even while averaging is on.
std::vector<int> linking_matrix;  // F, n x n
int linking_matrix_size = 0;
// Tells a matrix recorded with n = 0, which prints as nothing, from no matrix at all, which is
// reported.
bool linking_matrix_given = false;

struct TextSlot {
    char letter;
    const char* header;
    std::string text;
    // Set once the allocation message for d or h has been printed, so it appears once per letter;
    // the string manages its own memory.
    bool allocated;
    bool full;  // a piece did not fit: nothing more is appended until cleared
};

TextSlot text_slots[] = {
    {'d', "DT code", "", false, false}, {'h', "HOMFLY", "", false, false}, {'f', "File", "", false, false},
    {'0', "User 0", "", false, false},  {'i', "ID", "", false, false},
};

// The three finders return a pointer into the table itself, so callers write the slot through it;
// null means the letter is not in that table. No letter stands in two tables, so the order in
// which put_field tries them does not matter.
DoubleSlot* find_double_slot(char letter) {
    for (DoubleSlot& s : double_slots)
        if (s.letter == letter) return &s;
    return nullptr;
}
IntSlot* find_int_slot(char letter) {
    for (IntSlot& s : int_slots)
        if (s.letter == letter) return &s;
    return nullptr;
}
TextSlot* find_text_slot(char letter) {
    for (TextSlot& s : text_slots)
        if (s.letter == letter) return &s;
    return nullptr;
}

// ---- the recorder's state

FILE* data_file = nullptr;
std::string data_file_name;
int rows_written = 0;
// The number the # code prints. It goes up after a completed row, not after a header or a failed
// template.
int trial_number = 1;
// Kept apart from the text, so that an empty template still counts as one that was set.
bool has_template = false;
std::string data_template;
// While this is false RowWriter drops what it is given, which lets set_template run a template
// just to check its codes.
bool output_on = true;
// The number of `data +` since the last completed expansion or data_open; means are divided by it.
int accumulation_count = 0;
bool no_newline = false;

// With a count of zero the slots may still hold the last row's sum, so the next value must
// overwrite it. With averaging on, recording 5, `data +`, 7, `data +` leaves 5 + 7 = 12 and a
// count of 2, and the row prints 6.000000.
bool accumulating() { return data_averaging && accumulation_count != 0; }

void store_int(int& slot, int value) {
    if (accumulating())
        slot += value;
    else
        slot = value;
}

// ---- expansion: the pieces of one row, to the console and the file

struct RowWriter {
    std::string console;  // waiting for the console (sent before every report)
    std::string file;     // waiting for the file

    void put(const std::string& text) {
        if (!output_on) return;
        console += text;
        if (data_file) file += text;
    }
    void put_file_only(const std::string& text) {
        if (output_on && data_file) file += text;
    }
    // The fflush passes the text on to the system at once, so a finished row does not sit in the
    // stdio buffer if the program stops.
    void flush() {
        if (!console.empty()) print_output_string(console);
        console.clear();
        if (data_file && !file.empty()) {
            std::fwrite(file.data(), 1, file.size(), data_file);
            std::fflush(data_file);
        }
        file.clear();
    }
    // A report comes after the pieces before it.
    void report(const char* message) {
        flush();
        report_message(message);
    }
};

std::string format_int(int v) { return format_string("%d", v); }
// Fifteen significant digits print 0.1 as 0.1, where seventeen would give 0.10000000000000001.
std::string format_double(double v) { return format_string("%.15g", v); }
// A slot divided by the accumulation count.
std::string format_mean(double sum) { return format_string("%f", sum / accumulation_count); }

// The averaged value of a slot, or false after the report that nothing was recorded.
bool averaged_field_ready(RowWriter& out) {
    // Also keeps format_mean and the B and E codes from dividing by zero.
    if (accumulation_count >= 1) return true;
    out.report("!no data values recorded");
    return false;
}

std::string working_folder() {
    // Given a null buffer, getcwd allocates the text itself, so it is freed here. A failure gives
    // null, which becomes an empty text; free accepts null.
    char* folder = ::getcwd(nullptr, 0);
    std::string text = folder ? folder : "";
    std::free(folder);
    return text;
}

void put_linking_matrix(RowWriter& out) {
    if (!linking_matrix_given) {
        out.report("!no linking numbers available");
        return;
    }
    const int n = linking_matrix_size;
    std::string text;
    for (int i = 0; i < n; i++) {
        for (int j = i; j < n; j++) {
            // The diagonal is printed as stored, the entries above it halved in int division, and
            // those below it are skipped. For n = 2 and the entries 3 4 4 -1 the text is `3 2 -1`.
            const int v = linking_matrix[(size_t)i * n + j];
            if (!text.empty()) text += ' ';
            text += format_int(i == j ? v : v / 2);
        }
    }
    out.put(text);
}

void put_coordinates(RowWriter& out) {
    // Tested first, so that no bead is formatted when the text would be dropped anyway.
    if (!output_on || !data_file) return;
    std::string text;
    text.reserve((size_t)model::bead_count * 48);
    for (int b = 0; b < model::bead_count; b++) {
        const Point& p = model::bead_positions[b];
        text += format_string("%.12f %.12f %.12f ", p.x, p.y, p.z);
    }
    out.put_file_only(text);
}

// One "/" code; false after the report of an unknown code.
bool put_field(RowWriter& out, char code, bool header) {
    // the codes that read the same in both modes
    switch (code) {
        case '/': out.put("/"); return true;
        case ':': out.put(working_folder()); return true;
        case '?': out.put(core::user_name && *core::user_name ? core::user_name : "?"); return true;
        case '@': out.put(format_current_date(false)); return true;
        case '*': out.put(core::host_name && *core::host_name ? core::host_name : "?"); return true;
        default: break;
    }
    // A mean with nothing counted is reported, yet put_field still returns true, so the rest of
    // the row goes on without that field.
    const bool averaged = data_averaging != 0;
    if (DoubleSlot* s = code ? find_double_slot(code) : nullptr) {
        if (header)
            out.put(s->header);
        else if (!averaged)
            out.put(format_double(s->value));
        else if (averaged_field_ready(out))
            out.put(format_mean(s->value));
        return true;
    }
    if (IntSlot* s = code ? find_int_slot(code) : nullptr) {
        if (header)
            out.put(s->header);
        else if (!averaged)
            out.put(format_int(s->value));
        else if (averaged_field_ready(out))
            out.put(format_mean(s->value));
        return true;
    }
    if (TextSlot* s = code ? find_text_slot(code) : nullptr) {
        // Texts are not averaged: the current text is printed in either case, or `?` when it is
        // empty.
        out.put(header ? s->header : s->text.empty() ? "?" : s->text);
        return true;
    }
    switch (code) {
        // The three counts share one divisor; the casts keep the division from dropping the
        // fraction.
        case 'B':
            if (header)
                out.put("BFACF -2 moves, BFACF 0 moves, BFACF +2 moves");
            else if (!averaged)
                out.put(format_string("%d, %d, %d", bfacf_moves[0], bfacf_moves[1], bfacf_moves[2]));
            else if (averaged_field_ready(out))
                out.put(format_string("%f, %f, %f", (double)bfacf_moves[0] / accumulation_count,
                                      (double)bfacf_moves[1] / accumulation_count,
                                      (double)bfacf_moves[2] / accumulation_count));
            return true;
        case 'E':
            if (header)
                out.put("Alex ev. A, Alex ev. B");
            else if (!averaged)
                out.put(format_string("%d, %d", alexander_values[0], alexander_values[1]));
            else if (averaged_field_ready(out))
                out.put(format_string("%f, %f", (double)alexander_values[0] / accumulation_count,
                                      (double)alexander_values[1] / accumulation_count));
            return true;
        case 'F':
            if (header)
                out.put("Linking Numbers");
            else
                put_linking_matrix(out);
            return true;
        // The codes from here on read the program's state at the moment of expansion, so averaging
        // does not touch them.
        case '#': out.put(header ? "Trial" : format_int(trial_number)); return true;
        case '$': out.put(header ? "Time" : format_string("%f", program_clock_now())); return true;
        case 'I': out.put(header ? "iteration" : format_int(prm::iteration)); return true;
        case 'N': out.put(header ? "Nbeads" : format_int(model::bead_count)); return true;
        case 'n':
            out.put(header ? "name" : model::knot_name && *model::knot_name ? model::knot_name : "?");
            return true;
        case 'C':
            if (header)
                out.put("Coords");
            else
                put_coordinates(out);
            return true;
        default: break;
    }
    // a template ending in "/" names no code at all
    out.report(code ? format_string("!unknown data field `%c'", code).c_str() : "!unknown data field `'");
    return false;
}

// When the template ends in a backslash c is zero, which is reported and stops the expansion like
// an unknown letter.
bool put_escape(RowWriter& out, char c) {
    switch (c) {
        case 'n': out.put("\n"); return true;
        case 't': out.put("\t"); return true;
        case '\\': out.put("\\"); return true;
        default: break;
    }
    out.report(c ? format_string("!unknown escaped character `%c'", c).c_str()
                 : "!unknown escaped character `'");
    return false;
}

// ---- the command

void set_template(const char* text) {
    has_template = true;
    data_template = text;
    // The template is tried in header mode with output off, which finds unknown codes without
    // printing and also holds back the report about a missing file. Header mode reads no slot
    // values, so a lack of recorded data cannot make the check fail.
    output_on = false;
    output_on = expand_data_template(1, data_template.c_str());
    if (!output_on) {
        has_template = false;
        data_template.clear();
    }
    if (has_template)
        print_output_string("current data format is `" + data_template + "'\n");
    else
        print_output_text("no data format set\n");
}

// In secure mode every form that writes to the data file, or changes what or where later
// rows write, is refused; the forms that only show a setting remain.
COMMAND_HANDLER(data_command) {
    if (nargs == 0) {
        if (secure_mode_refuses("data")) return;
        // Passing null when no template is set leaves the report to expand_data_template.
        expand_data_template(0, has_template ? data_template.c_str() : nullptr);
        return;
    }
    // In words the first argument is entry 1, but in ints it is entry 0, so the number typed as
    // words[2] is read from ints[1].
    const char* word = words[1];
    enum { kOpen, kClose, kFormat, kHeader, kTrial };
    // The enum names positions in this list, so the two must keep the same order.
    switch (match_option(word, {"open", "close", "format", "header", "trial"})) {
        // data_open makes its own secure mode check, after the form that just shows the file name.
        case kOpen: data_open(nargs >= 2 ? words[2] : nullptr); return;
        case kClose:
            if (secure_mode_refuses("data close")) return;
            data_close();
            return;
        case kFormat:
            if (nargs >= 2) {
                if (secure_mode_refuses("data format")) return;
                set_template(words[2]);
            } else if (has_template) {
                print_output_string("current data format is `" + data_template + "'\n");
            } else {
                print_output_text("no data format set\n");
            }
            return;
        case kHeader:
            if (secure_mode_refuses("data header")) return;
            if (nargs >= 2)
                expand_data_template(1, words[2]);
            else
                expand_data_template(1, has_template ? data_template.c_str() : nullptr);
            return;
        case kTrial:
            if (nargs >= 2 && secure_mode_refuses("data trial")) return;
            data_set_trial(nargs >= 2 ? std::optional<int>(ints[1]) : std::nullopt);
            return;
        default: break;
    }
    if (word[0] == '+') {
        if (secure_mode_refuses("data +")) return;
        // Counted even with averaging off, where it has no effect on how the slots are written.
        accumulation_count++;
        return;
    }
    constexpr OptionRow<bool> kAverage[] = {{"average", true}};
    if (match_option_row(word, kAverage)) {
        if (nargs >= 2) {
            if (secure_mode_refuses("data average")) return;
            data_averaging = ints[1] != 0;
        }
        print_output_text("recording averages: ");
        print_output_text(data_averaging ? "yes\n" : "no\n");
        return;
    }
    if (nargs == 1 && std::strcmp(word, "-n") == 0) {
        if (secure_mode_refuses("data")) return;
        // Raised for this one expansion, so that the next output continues on the same line.
        no_newline = true;
        expand_data_template(0, has_template ? data_template.c_str() : nullptr);
        no_newline = false;
        return;
    }
    if (nargs == 2 && word[0] == '/' && word[1] >= '0' && word[1] <= '9') {
        if (secure_mode_refuses("data /0")) return;
        // The pointer needs no test, since 0 is in text_slots.
        find_text_slot('0')->text = words[2];
        return;
    }
}

}  // namespace

// ---- the recorders

void record_data_value(char letter, double value) {
    DoubleSlot* s = find_double_slot(letter);
    // Values under different unlisted letters therefore overwrite one another in M, or add up
    // there while accumulating.
    if (!s) s = &double_slots[kSharedDoubleSlot];
    if (accumulating())
        s->value += value;
    else
        s->value = value;
}

void data_int_slot(char letter, int value, int index) {
    if (IntSlot* s = find_int_slot(letter)) {
        store_int(s->value, value);
        return;
    }
    if (letter == 'B') {
        // index / 2 + 1 turns -2, 0 and 2 into 0, 1 and 2. Without the test an index of 1 would
        // land in the middle slot, as 1 / 2 is 0.
        if (index == -2 || index == 0 || index == 2) store_int(bfacf_moves[index / 2 + 1], value);
        return;
    }
    if (letter == 'E') {
        // Nothing marks a value as A or B, so callers have to write them in turn. While
        // accumulating, the alternation adds each to its own sum.
        store_int(alexander_values[alexander_next], value);
        alexander_next = 1 - alexander_next;
    }
}

void data_int_slot_default(char letter, int value) { data_int_slot(letter, value, 0); }

void record_data_matrix(char letter, const int* values, int n) {
    // Refused input leaves the previous matrix in place. A null pointer is accepted when n is 0.
    if (letter != 'F' || n < 0 || (n > 0 && !values)) return;
    // The product is formed in size_t, so n * n does not overflow an int.
    linking_matrix.assign(values, values + (size_t)n * n);
    linking_matrix_size = n;
    linking_matrix_given = true;
}

void record_data_text(char letter, const char* text) {
    TextSlot* s = find_text_slot(letter);
    if (!s || !text) return;
    if (letter != 'd' && letter != 'h') {
        s->text = text;
        return;
    }
    if (!s->allocated) {
        print_output_text(letter == 'd' ? "Allocating space for dowker code\n"
                                        : "Allocating space for HOMFLY poly\n");
        s->allocated = true;
    }
    // Clearing also ends the full state; whatever follows the "!" in this piece is dropped.
    if (text[0] == '!') {
        s->text.clear();
        s->full = false;
        return;
    }
    std::string piece = text;
    if (letter == 'h' && !piece.empty() && piece.back() == '\n') piece.back() = ' ';
    // Once a piece is left out, later ones would make a code with a gap: they wait for
    // the next clearing.
    if (s->full || s->text.size() + piece.size() > kCodeTextLimit) {
        // With 1000 characters held, a piece of 7 still fits, while one of 8 is left out whole and
        // even a later piece of 1 is then refused.
        s->full = true;
        return;
    }
    s->text += piece;
}

bool expand_data_template(int mode, const char* templ) {
    const bool header = mode == 1;
    // A missing file is reported but does not stop the expansion: the console still gets the text.
    if (!data_file && output_on) report_message("!no file open for recording!");
    if (!templ) {
        report_message("!no data format set!");
        return false;
    }
    RowWriter out;
    for (const char* c = templ; *c; c++) {
        if (*c == '/') {
            // The report made before a false return has already flushed the earlier pieces, so
            // leaving here loses none. It also skips the resets below, so the counts, the trial
            // number and the E position stay as they were.
            if (!put_field(out, c[1], header)) return false;
            if (c[1]) c++;
        } else if (*c == '\\') {
            if (!put_escape(out, c[1])) return false;
            // put_escape has refused a zero by now, so this step cannot pass the end of the
            // template.
            c++;
        } else {
            out.put(std::string(1, *c));
        }
    }
    if (!no_newline) out.put("\n");
    out.flush();
    // The next E write goes to A again, even after an odd number of writes.
    alexander_next = 0;
    // The slots keep their contents; the zero count makes the next recorded value replace them. A
    // header comes through here too, so printing one also restarts the average.
    accumulation_count = 0;
    if (!header) {
        trial_number++;
        rows_written++;
    }
    return true;
}

void data_open(const char* name) {
    if (!name || !*name) {
        if (data_file)
            print_output_string("data currently being written to file `" + data_file_name + "'\n");
        else
            print_output_text("no data file currently opened\n");
        return;
    }
    if (secure_mode_refuses("data open")) return;
    // The old file is closed before the new one is opened, so if the opening fails no file is open
    // and recording is off.
    if (data_file) data_close();
    FILE* f = nullptr;
    if (!open_whole_file(name, "w", &f)) return;
    data_file = f;
    data_file_name = name;
    print_output_string("data will be written to file `" + data_file_name + "'\n");
    data_recording_on = 1;
    trial_number = 1;
    rows_written = 0;
    accumulation_count = 0;
}

void data_close() {
    if (!data_file) {
        print_output_text("no data file currently opened\n");
        return;
    }
    const bool closed = close_file_checked(data_file);
    // Cleared whether or not the close succeeded, because a stream must not be used after fclose.
    data_file = nullptr;
    if (closed) {
        std::string line =
            format_string("%d", rows_written) + " data records written to file `" + data_file_name + "'";
        if (data_averaging) line += " (averages)";
        print_output_string(line + "\n");
    }
    // Cleared after the message above, which still needs the name.
    data_file_name.clear();
    data_recording_on = 0;
}

void data_set_trial(std::optional<int> n) {
    if (n) trial_number = *n;
    print_printf("next data trial number is %d\n", trial_number);
}

void register_data_commands() { register_command("data", data_command); }

void reset_data_averaging() { data_averaging = 0; }
