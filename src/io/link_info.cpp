/*
 * Reports on the link in memory, edits its names and lists its coordinates. The command handlers
 * at the end choose a path from the first word and pass the work to the helpers above them, while
 * the summary and naming workers take plain arguments and can be called without a command line. A
 * component is an inclusive range of beads, first_bead to last_bead, in one shared position array,
 * so the loops here run up to and including the last bead. Changes of component names set
 * prm::dirty and call the component_names_changed hook, which may be null.
 */
#include "io/link_info.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>

#include "construct/components.h"
#include "construct/graph.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "core/whole_file.h"
#include "io/catalogue.h"
#include "io/format_pattern.h"
#include "io/io.h"
#include "io/knot_file_state.h"
#include "io/save.h"
#include "model/bead_angles.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/vector.h"
#include "physics/data.h"
#include "physics/geometry.h"
#include "physics/link_extent.h"
#include "render/camera.h"
#include "render/colours.h"

using namespace io;

namespace io {
void (*component_names_changed)() = nullptr;
PictureWriter nload_picture_writer = nullptr;
char psout_letter = 'a';
}  // namespace io

namespace {

// The attribute makes the compiler check the arguments against the format, which a plain variadic
// function would not get.
void append_formatted(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void append_formatted(std::string& out, const char* format, ...) {
    // One call adds at most 511 characters: vsnprintf cuts a longer piece and still ends it with a
    // zero. Long reports are therefore put together from several calls.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    out += text;
}

// Call this after the names are stored, since a listener may read them from the component table.
void refresh_component_rows() {
    if (component_names_changed) component_names_changed();
}

// ---- info

// The sub-options of `info -full`, in the order their columns are written.
constexpr const char* kFullColumnLetters = "ibmsvfloLchRr";

void print_full_usage() {
    print_trimmed_line(
        "\nUsage: info -full i|b|m|s|v|c|r|f|l|o|L|R [[componentA] componentB]\n"
        "  outputs information on a per-component basis where\n"
        "    i - component index\n"
        "    b - number of beads\n"
        "    m - centre of mass\n"
        "    s - span (xmin ymin zmin xmax ymax zmax)\n"
        "    v - view coordinates of centre of mass\n"
        "    c - rgb colour\n"
        "    h - hsv colour\n"
        "    r - cylinder radius\n"
        "    f - index of first bead\n"
        "    l - index of last bead\n"
        "    o - open or closed\n"
        "    L - geometric length\n"
        "    R - number of right angle turns\n"
        "  information is written in the order shown above, \n"
        "  not it the order a user specifies on the command line\n");
}

// Beads of component c whose angle between their two edges is a right angle (within a
// tenth of a degree); the end beads of an open component have one edge only.
int count_right_angle_turns(int c) {
    const Component& k = model::component_table[c];
    // An open component with beads 10 to 14 is examined from 11 to 13. With one or two beads the
    // start lies beyond the end, the loop does not run and the result is 0.
    const int first = k.closed ? k.first_bead : k.first_bead + 1;
    const int last = k.closed ? k.last_bead : k.last_bead - 1;
    int turns = 0;
    for (int b = first; b <= last; b++) {
        const double angle = bead_edge_angle(b);
        if (angle >= 89.9 && angle <= 90.1) turns++;
    }
    return turns;
}

// Builds one row for component c. The order of the tests below fixes the column order, so "bi" and
// "ib" give the same row, and a letter given twice adds its columns once. Each column ends in a
// space, which leaves one before the line break. A new column needs its letter in
// kFullColumnLetters too, or print_full_info refuses it.
std::string full_info_line(int c, const char* letters) {
    auto has = [&](char letter) { return std::strchr(letters, letter) != nullptr; };
    const Component& k = model::component_table[c];
    std::string line;
    if (has('i')) append_formatted(line, "%d ", c);
    if (has('b')) append_formatted(line, "%d ", k.last_bead - k.first_bead + 1);
    // Computed without asking for a letter because both the 'm' and the 'v' columns use it.
    Point centre{0, 0, 0};
    compute_component_centroid(centre, c);
    if (has('m')) append_formatted(line, "%f %f %f ", centre.x, centre.y, centre.z);
    if (has('s')) {
        // The extent routine takes the maximum corner first, but the row shows the minimum corner
        // first, as the usage text says.
        Point max_corner{0, 0, 0}, min_corner{0, 0, 0};
        double radius = 0;
        compute_component_extent(max_corner, min_corner, radius, c);
        append_formatted(line, "%f %f %f %f %f %f ", min_corner.x, min_corner.y, min_corner.z, max_corner.x,
                         max_corner.y, max_corner.z);
    }
    if (has('v')) {
        Point window{0, 0, 0};
        project_to_window(window, centre);
        append_formatted(line, "%f %f %f ", window.x, window.y, window.z);
    }
    if (has('f')) append_formatted(line, "%d ", k.first_bead);
    if (has('l')) append_formatted(line, "%d ", k.last_bead);
    if (has('o')) line += k.closed ? "c " : "o ";
    if (has('L')) {
        // The statistics routine fills three results; the column needs the total length alone.
        double ratio = 0, average = 0, total = 0;
        component_edge_length_stats(false, c, ratio, average, total);
        append_formatted(line, "%f ", total);
    }
    if (has('c')) append_formatted(line, "%f %f %f ", k.rgb[0], k.rgb[1], k.rgb[2]);
    if (has('h')) {
        double hue = 0, saturation = 0, value = 0;
        rgb_to_hsv(&hue, &saturation, &value, k.rgb[0], k.rgb[1], k.rgb[2]);
        append_formatted(line, "%f %f %f ", hue, saturation, value);
    }
    if (has('R')) append_formatted(line, "%d ", count_right_angle_turns(c));
    return line + "\n";
}

// `info -full LETTERS [A [B]]`: words and ints are the command's arrays, nargs counts
// the words after the command (so "-full" is one of them).
void print_full_info(CommandWord* words, const int* ints, int nargs) {
    // The count includes "-full" itself: 2 means letters only, 3 adds one component number and 4
    // adds a range.
    if (nargs < 2 || nargs > 4) {
        print_full_usage();
        return;
    }
    const char* letters = words[2];
    // All letters are checked before the first row is printed, so "ibx" gives a report about x and
    // no partial table.
    for (const char* l = letters; *l; l++) {
        if (!std::strchr(kFullColumnLetters, *l)) {
            report_formatted("!unknown option `%c' (3)", *l);
            return;
        }
    }
    // With no number the range is the whole link; `-full ib 2` gives 2 to 2 and `-full ib 1 3`
    // gives 1 to 3. The numbers are not checked against the component count: the loop below runs
    // over existing components and compares, so a number outside the link selects nothing and
    // never indexes the table.
    const int first = nargs >= 3 ? ints[2] : 0;
    const int last = nargs >= 4 ? ints[3] : nargs >= 3 ? first : model::component_count - 1;
    for (int c = 0; c < model::component_count; c++)
        if (c >= first && c <= last) print_output_string(full_info_line(c, letters));
}

void print_span_info() {
    for (int c = 0; c < model::component_count; c++) {
        Point max_corner{0, 0, 0}, min_corner{0, 0, 0};
        double radius = 0;
        compute_component_extent(max_corner, min_corner, radius, c);
        // The eleven columns are the component number, the minimum corner, the maximum corner, the
        // size along x, y and z, and the radius.
        print_printf("%d %f %f %f %f %f %f %f %f %f %f\n", c, min_corner.x, min_corner.y, min_corner.z,
                     max_corner.x, max_corner.y, max_corner.z, max_corner.x - min_corner.x,
                     max_corner.y - min_corner.y, max_corner.z - min_corner.z, radius);
    }
}

// ---- name

bool is_text_word(const char* word) {
    int int_value = 0;
    double real_value = 0;
    // The interpreter's own parser decides, so a word counts as a name exactly when a command
    // would take it as text. The two parsed values are required by the call and dropped here.
    return parse_word_value(word, &int_value, &real_value) == kKindText;
}

void report_not_alphabetic(const char* name) {
    report_formatted("!name `%s' is not alphabetic, please choose another name", name);
}

void clear_all_names() {
    // The link's name is a heap string that is replaced by null, while component names are fixed
    // arrays inside the table and are emptied by zeroing their first character.
    replace_heap_string(&model::knot_name, nullptr);
    for (int c = 0; c < model::component_count; c++) model::component_table[c].name[0] = 0;
    prm::dirty = 1;
    refresh_component_rows();
}

// The link's name from one word: each backslash followed by "n" becomes a line break.
void name_the_link(const char* word) {
    std::string name;
    for (const char* p = word; *p; p++) {
        // Looking at p[1] stays inside the string, because after the last character it finds the
        // terminating zero. A backslash at the end of the word, or before any letter but n, is
        // therefore kept as it is.
        if (p[0] == '\\' && p[1] == 'n') {
            name += '\n';
            p++;
        } else {
            name += *p;
        }
    }
    set_knot_name(name.c_str());
}

void name_one_component(const char* number_word, const char* name) {
    const int c = std::atoi(number_word);
    // Component numbers count from 0, so a link of three components accepts 0, 1 and 2.
    if (c < 0 || c >= model::component_count) {
        report_formatted_int("!bad value (%d) for component number", c);
        return;
    }
    const int length = (int)std::strlen(name);
    // A name of exactly kComponentNameLength characters is accepted. The test comes before
    // anything is stored, so a refused name leaves the old one in place.
    if (length > kComponentNameLength) {
        report_formatted("!name `%s' is too long (%d), maximum length is %d", name, length,
                         kComponentNameLength);
        return;
    }
    // A single dot removes the component's name. It has to be recognised before the two tests
    // below, which apply to real names only.
    const bool clear = std::strcmp(name, ".") == 0;
    if (!clear) {
        if (is_selector_word(name)) {
            report_formatted("!name `%s' is reserved, please choose another name", name);
            return;
        }
        if (!is_text_word(name)) {
            report_not_alphabetic(name);
            return;
        }
    }
    if (clear) {
        model::component_table[c].name[0] = 0;
    } else {
        set_component_name(model::component_table[c], name);
        print_printf("component #%d named `%s'\n", c, model::component_table[c].name);
    }
    // Reached both when a name is set and when it is cleared; the refusals above return earlier
    // and leave the dirty flag alone.
    prm::dirty = 1;
    refresh_component_rows();
}

// `name auto PREFIX`: PREFIX holds at most one integer conversion (or none, and then
// the number follows it); it is never handed to printf as it stands.
void name_components_automatically(const char* prefix) {
    // A plain prefix gets the number appended: "leg" becomes "leg%d" and yields leg0, leg1 and so
    // on, while "c%02d" yields c00, c01. The pattern is the user's text, so it has to be accepted
    // as an integer pattern before any number is formatted with it.
    std::string pattern = prefix;
    if (pattern.find('%') == std::string::npos) pattern += "%d";
    if (!accept_format_pattern(pattern, PatternKind::integer)) return;
    for (int c = 0; c < model::component_count; c++) {
        // A result that is too long is cut to the maximum length here, whereas naming a single
        // component refuses it.
        const std::string name = format_integer_pattern(pattern, c).substr(0, kComponentNameLength);
        // The finished name is tested, not the prefix, because the number can change its kind: the
        // pattern "%d" alone passes the pattern check but gives "0", which is no text word.
        if (!is_text_word(name.c_str())) {
            report_not_alphabetic(name.c_str());
            // Components before c already have their new names and keep them, so the display and
            // the dirty flag must follow. At c equal to 0 nothing has changed yet.
            if (c > 0) {
                refresh_component_rows();
                prm::dirty = 1;
            }
            return;
        }
        set_component_name(model::component_table[c], name.c_str());
        print_printf("component #%d named `%s'\n", c, model::component_table[c].name);
    }
    refresh_component_rows();
    prm::dirty = 1;
}

// ---- coords

void write_coordinate_file(const char* name) {
    FILE* f = nullptr;
    if (!open_whole_file(name, "w", &f)) return;
    for (int c = 0; c < model::component_count; c++) {
        // Components are numbered from 1 in this heading, unlike the numbers that the commands
        // take and print, which start at 0.
        std::fprintf(f, "Component %d of %d:\n", c + 1, model::component_count);
        for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++)
            std::fprintf(f, "%f %f %f\n", model::bead_positions[b].x, model::bead_positions[b].y,
                         model::bead_positions[b].z);
    }
    // The success line waits for the close, because output is buffered and a full disk may show up
    // only when the last bytes are flushed.
    if (close_file_checked(f)) print_printf("data output to file `%s'\n", name);
}

}  // namespace

// ---- the workers

namespace {
// These rows leave the kind of match at its default, which takes a non-empty prefix of the word as
// well: `name res` resets just as `name reset` does. The dash options further down ask for an
// exact match instead.
constexpr OptionRow<bool> kNameResetWords[] = {{"reset", true}, {"init", true}};
constexpr OptionRow<bool> kShortWord[] = {{"short", true}};
constexpr OptionRow<bool> kNewWord[] = {{"new", true}};
}  // namespace

void info_command_worker(const char* mode, FILE* out, const char* prefix, double* centre_x, double* centre_y,
                         double* radius_out) {
    // The prefix goes through %s in the long form, which must not receive a null pointer.
    if (!prefix) prefix = "";
    const bool short_form = match_option_row(mode, kShortWord).has_value();
    const int beads = model::bead_count;
    Point max_corner{0, 0, 0}, min_corner{0, 0, 0}, centre{0, 0, 0};
    double radius = 0;
    // One call supplies the box, the centre and the radius for the text, the recorded data and the
    // caller's results, so they all describe the same state of the link.
    compute_link_extent(max_corner, min_corner, centre, radius);
    // This is the volume of the axis-parallel box around the link; a flat link gives 0.
    const double volume =
        (max_corner.x - min_corner.x) * (max_corner.y - min_corner.y) * (max_corner.z - min_corner.z);
    if (centre_x) *centre_x = centre.x;
    if (centre_y) *centre_y = centre.y;
    if (radius_out) *radius_out = radius;

    std::string text;
    if (short_form) {
        // The short form is a single line in two parts: these counts end in a space and the extent
        // values appended later bring the line break. One component of 100 beads with nseg 8 and
        // ncur 4 starts it with "1 100 8 400 3200 ", where 400 is 4 * 100 and 3200 is 400 * 8.
        append_formatted(text, "%d %d ", model::component_count, beads);
        append_formatted(text, "%d %d %d ", prm::nsegments, prm::ncurve * beads,
                         prm::ncurve * beads * prm::nsegments);
    } else {
        append_formatted(text, "%s %s, %d beads\n", prefix,
                         format_count_noun(model::component_count, "component").c_str(), beads);
        append_formatted(
            text,
            "%s Number of sections: short direction (nseg) = %d,  long direction (ncur * nbeads) = %d\n",
            prefix, prm::nsegments, prm::ncurve * beads);
        append_formatted(text, "%s Total number of polygons (nseg * ncur * nbeads) = %d.\n", prefix,
                         prm::ncurve * prm::nsegments * beads);
    }
    if (physics::data_recording_on == 1) {
        record_data_value('V', volume);
        record_data_value('R', radius);
    }
    if (short_form)
        append_formatted(text, "%.4g %.4g %.4g %.4g %.4g %.4g %.4g %.4g %.4g %.4g %.4g\n", min_corner.x,
                         max_corner.x, min_corner.y, max_corner.y, min_corner.z, max_corner.z, centre.x,
                         centre.y, centre.z, radius, volume);
    else
        append_formatted(text,
                         "%s Link extent: x (%.4g, %.4g), y (%.4g, %.4g), z (%.4g, %.4g).\n"
                         "%s Centre of mass = (%.4g, %.4g, %.4g), R = %.4g, V = %.4g\n",
                         prefix, min_corner.x, max_corner.x, min_corner.y, max_corner.y, min_corner.z,
                         max_corner.z, prefix, centre.x, centre.y, centre.z, radius, volume);
    if (!out || out == stdout)
        print_output_string(text);
    else
        std::fputs(text.c_str(), out);
}

void name_command_worker(std::span<const char* const> words) {
    // With no link loaded the call returns silently, even for a word that would name the link.
    if (model::component_count <= 0) return;
    const size_t nargs = words.size();
    // Missing and null words become empty strings, so the comparisons below never see a null
    // pointer.
    const char* first = nargs >= 1 && words[0] ? words[0] : "";
    const char* second = nargs >= 2 && words[1] ? words[1] : "";
    if (nargs == 0) {
        print_printf("%s\n", model::knot_name ? model::knot_name : "knot is not named");
        for (int c = 0; c < model::component_count; c++)
            if (model::component_table[c].name[0])
                print_printf("%d: %s\n", c, model::component_table[c].name);
        return;
    }
    if (nargs == 1) {
        if (match_option_row(first, kNameResetWords))
            clear_all_names();
        else
            name_the_link(first);
        return;
    }
    if (nargs == 2) {
        // Tested before the first word, so `name auto auto` and `name 3 auto` both show the usage
        // and "auto" cannot become a component's name.
        if (std::strcmp(second, "auto") == 0) {
            print_output_text("Usage:\n");
            print_output_text("name auto PREFIX\n");
            print_output_text("where PREFIX can be a simple string, or a string with printf-style format\n");
        } else if (std::strcmp(first, "auto") == 0) {
            name_components_automatically(second);
        } else {
            name_one_component(first, second);
        }
        return;
    }
    print_output_text("usage:\n");
    print_output_text("name KNOT-NAME\n");
    print_output_text("name COMPONENT-NUMBER COMPONENT-NAME\n");
}

void set_knot_name(const char* text) { replace_heap_string(&model::knot_name, text); }

// ---- the handlers

// the dash options of `info`, each a whole word
enum class InfoOption { span, full, last };
constexpr OptionRow<InfoOption> kInfoOptions[] = {
    {"-span", InfoOption::span, OptionMatch::exact},
    {"-full", InfoOption::full, OptionMatch::exact},
    {"-last", InfoOption::last, OptionMatch::exact},
};

// `info,information` [short | long [PREFIX]] | -span | -full LETTERS [A [B]] | -last
COMMAND_HANDLER(info_command) {
    // This check comes before the options are looked at, so even `info -last` answers "nothing
    // loaded" when there is no link.
    if (model::component_count <= 0) {
        print_output_text("nothing loaded\n");
        return;
    }
    const char* first = words[1];
    const std::optional<InfoOption> option = match_option_row(first, kInfoOptions);
    // A word without a dash is handed on as the mode of the summary, where anything that does not
    // match "short" gives the long form.
    if (first[0] != '-') {
        info_command_worker(first, stdout, nargs >= 2 ? words[2] : "");
    } else if (option == InfoOption::span) {
        print_span_info();
    } else if (option == InfoOption::full) {
        print_full_info(words, ints, nargs);
    } else if (option == InfoOption::last) {
        if (!last_loaded_file.empty() && last_loaded_file != "/dev/null")
            print_printf("%s\n", last_loaded_file.c_str());
    } else {
        report_formatted("!invalid filename `%s'", first);
    }
}

// `name` [KNOT-NAME | reset | COMPONENT-NUMBER COMPONENT-NAME | auto PREFIX]
COMMAND_HANDLER(name_command) {
    const char* given[kMaxArguments];
    // Word 0 is the command itself, so the words move down by one place: word 1 becomes given[0].
    // The span covers exactly the words that were given.
    for (int k = 1; k <= args.count(); k++) given[k - 1] = args.word(k);
    name_command_worker(std::span<const char* const>(given, (size_t)args.count()));
}

// the options of `coords`, each a whole word
enum class CoordsOption { first, last, ends, cofm };
constexpr OptionRow<CoordsOption> kCoordsOptions[] = {
    {"-first", CoordsOption::first, OptionMatch::exact},
    {"-last", CoordsOption::last, OptionMatch::exact},
    {"-ends", CoordsOption::ends, OptionMatch::exact},
    {"-cofm", CoordsOption::cofm, OptionMatch::exact},
};

// `coords` -first | -last | -ends | -cofm | FILE
COMMAND_HANDLER(coords_command) {
    const char* first = words[1];
    const std::optional<CoordsOption> option = match_option_row(first, kCoordsOptions);
    // With -ends both flags are false and each component prints two lines, first bead then last.
    // With -first the second print is skipped, with -last the first one.
    const bool first_bead = option == CoordsOption::first, last_bead = option == CoordsOption::last;
    if (first_bead || last_bead || option == CoordsOption::ends) {
        for (int c = 0; c < model::component_count; c++) {
            if (!last_bead) print_point_line(model::bead_positions[model::component_table[c].first_bead]);
            if (!first_bead) print_point_line(model::bead_positions[model::component_table[c].last_bead]);
        }
        return;
    }
    if (nargs < 1 || first[0] == '\0') {
        print_output_text("usage:\n");
        print_output_text("coords -first | -last | -ends | -cofm\n");
        print_output_text("coords FILE\n");
        return;
    }
    if (option == CoordsOption::cofm) {
        for (int c = 0; c < model::component_count; c++) {
            Point centre{0, 0, 0};
            compute_component_centroid(centre, c);
            print_point_line(centre);
        }
        return;
    }
    // A file name has to begin with a letter or a digit, so a mistyped option such as "-frist" is
    // refused and does not create a file of that name. The cast is needed because isalnum is
    // undefined for negative values other than EOF, which a plain char above 127 can have.
    if (!std::isalnum((unsigned char)first[0])) {
        const char character[2] = {first[0], 0};
        report_formatted("illegal character `%s' in file name", character);
        return;
    }
    // Asked before the branch so that it covers both writers below.
    if (secure_mode_refuses("writing a coordinate file")) return;
    if (core::graph_mode)
        print_graph_adjacency(first, true);
    else
        write_coordinate_file(first);
}

// `ca` FILE: lists the bytes of FILE that are not 7-bit ASCII.
COMMAND_HANDLER(ca_command) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(words[1], "rb", kTextFileSizeLimit, &f)) return;
    int found = 0, position = 0;
    // c is an int so that EOF stays distinct from the byte 255. The position advances in the loop
    // header and so counts skipped bytes too: it is zero-based inside the loop and equals the file
    // length afterwards. For the bytes 97, 195, 98 the command reports 195 at position 1 and then
    // "1 of 3 found".
    for (int c; (c = std::fgetc(f)) != EOF; position++) {
        if (c < 128) continue;
        char line[80];
        std::snprintf(line, sizeof line, "non-ascii character %d found at position %d\n", c, position);
        write_text(stdout, line);
        found++;
    }
    std::fclose(f);
    print_printf("%d of %d found\n", found, position);
}

// `nload` [new | N1 [N2 [N3]]]: withdrawn; what is left sets the catalogue name label and
// writes a picture to a file named by one letter.
COMMAND_HANDLER(nload_command) {
    if (args.option(1, kNewWord)) {
        psout_letter = 'a';
        return;
    }
    report_message("!command has been removed");
    execute_formatted_command("%s", "twfix");
    set_catalogue_name_label(ints[0], ints[1], ints[2], nargs);
    // The label has been set by now, so a refusal or a missing writer suppresses the picture
    // alone, and the letter does not advance.
    if (secure_mode_refuses("writing a picture") || !nload_picture_writer) return;
    // The letter and a terminating zero form the whole file name.
    const char file_name[2] = {psout_letter, 0};
    nload_picture_writer(file_name);
    psout_letter++;
}
