/*
 * Runs the experiments and checks behind the `test' command. The handler looks up the first word
 * in a table, and one switch then does the work or calls a helper. Many tests act on the current
 * link, through the bead store or by running command lines, so they can replace the scene. Some
 * state outlives a command: the data file, the diagram file, the waste counters and the
 * interpolation knots. The diagram check keeps itself going, as its idle command comes back
 * through this handler once a line. Functions of other layers arrive through the install calls and
 * are tested for null before use.
 */
#include "devtools/test.h"

#include <GL/freeglut.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "construct/construction_room.h"
#include "construct/graph.h"
#include "construct/reshaping.h"
#include "core/commands.h"
#include "core/exhibit.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/stopwatch.h"
#include "core/strings.h"
#include "core/utilities.h"
#include "devtools/rational_crossings.h"
#include "devtools/test_readers.h"
#include "devtools/test_services.h"
#include "io/knot_object_file.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot.h"
#include "model/knot_ops.h"
#include "model/pots.h"
#include "model/segment.h"
#include "model/store_edit.h"
#include "model/vector.h"
#include "model/workspace.h"
#include "physics/codes.h"
#include "physics/crossing_list.h"
#include "physics/crossings.h"
#include "physics/forces.h"
#include "physics/geometry.h"
#include "physics/link_extent.h"
#include "physics/relaxation.h"
#include "physics/utility_sphere.h"
#include "physics/writhe.h"
#include "render/camera.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/filled_projection.h"
#include "render/image_readers.h"
#include "render/transform.h"
#include "render/view.h"
#include "ui/idle.h"
#include "ui/platform.h"
#include "ui/select.h"
#include "ui/windows.h"

using namespace devtools;

namespace devtools {
std::string test_bknot_path = "test-knot.bk";
std::string test_save_path = "test-save.k";
std::string test_lzw_path = "test-lzw.lzwe";
std::string test_png_path = "test-image.png";
FILE* test_data_file = nullptr;
std::string test_data_name;
// The number in the first column of the data file; it starts at 0 with each file opened and runs
// on over several runs into the same file.
int test_data_rows = 0;
int test_data_nsegs = 100;
double test_data_radius = 10.0;
int test_data_views = 500;
FILE* diagram_test_file = nullptr;
int diagram_test_pass = 0;
int diagram_test_fail = 0;
double waste_bills = 100;
double waste_value = 100;
// Steps counted since the last `reset'. It decides when the scripts of test_waste run and when
// there is an earlier time to work out a rate from.
int waste_step = 0;
double waste_total = 0;
double waste_time = 0;
// The bead that `raw' writes to, from 0 to 21; it moves on after a z coordinate.
int raw_test_counter = 0;
int record_test_counter = 0;
}  // namespace devtools

namespace {

// These are filled by the install functions at the end. A test that needs one checks the function
// pointer first and then reports, prints zeros or does nothing when it is null.
TangleTestServices tangle_services;
DnaTestServices dna_services;
SoundTestServices sound_services;
LinksTestServices links_services;
ExportTestServices export_services;

// What run_test switches on. Several words of the table may share a value, and `nothing' is for
// words that are accepted and do no work.
enum class T {
    select,
    drag,
    nothing,
    mdspan,
    rgb,
    grid,
    cofm,
    tween,
    bknot,
    save,
    lzw,
    png,
    contour,
    explode,
    cell,
    rotate,
    data,
    elec,
    falloff,
    pelec,
    parmod,
    tess,
    glut,
    explode3,
    ackermann,
    eee,
    pmech,
    format,
    time,
    bezier,
    fan,
    cone,
    quorvix,
    temp,
    nxings,
    depth,
    diagram,
    env,
    sphere,
    xing,
    file,
    scale,
    link,
    tanmag,
    yikes,
    record,
    par3,
    openal,
    intfex,
    if2,
    local,
    lnknum,
    midpoint,
    clkembed,
    unproject,
    project,
    tetra,
    freeglut,
    pitch,
    rays,
    raw,
    view,
    cursor,
    mac,
    incr,
    bug,
    pam,
    mrc,
    gpos,
    rrr,
    psize,
    dir,
    waste,
    load,
    tp,
};
constexpr OptionMatch E = OptionMatch::exact;
// Rows marked E need the whole word. Where two words share a value, as pmech with amech and parmod
// with paradjust, the handler looks at the typed word again to tell them apart.
constexpr OptionRow<T> kTests[] = {
    {"select", T::select},
    {"drag", T::drag, E},
    {"reg", T::nothing, E},
    {"triad", T::nothing, E},
    {"int", T::nothing, E},
    {"mdspan", T::mdspan, E},
    {"rgb", T::rgb, E},
    {"grid", T::grid, E},
    {"cofm", T::cofm, E},
    {"tween", T::tween, E},
    {"bknot", T::bknot, E},
    {"save", T::save, E},
    {"lzw", T::lzw, E},
    {"png", T::png, E},
    {"contour", T::contour, E},
    {"explode", T::explode, E},
    {"cell", T::cell},
    {"rotate", T::rotate},
    {"data", T::data},
    {"elec", T::elec},
    {"falloff", T::falloff},
    {"pelec", T::pelec},
    {"parmod", T::parmod},
    {"paradjust", T::parmod},
    {"tess", T::tess},
    {"glut", T::glut},
    {"explode3", T::explode3},
    {"ackermann", T::ackermann, E},
    {"fs", T::nothing},
    {"sbd", T::nothing},
    {"eee", T::eee},
    {"pmech", T::pmech},
    {"amech", T::pmech},
    {"format", T::format},
    {"time", T::time},
    {"bezier", T::bezier},
    {"fan", T::fan},
    {"cone", T::cone},
    {"quorvix", T::quorvix, E},
    {"temp", T::temp},
    {"nxings", T::nxings},
    {"depth", T::depth},
    {"diagram", T::diagram},
    {"env", T::env},
    {"sphere", T::sphere},
    {"xing", T::xing, E},
    {"lfl", T::nothing, E},
    {"file", T::file, E},
    {"scale", T::scale},
    {"link", T::link, E},
    {"tanmag", T::tanmag},
    {"yikes", T::yikes, E},
    {"9.48", T::record},
    {"par3", T::par3, E},
    {"openal", T::openal, E},
    {"intfex", T::intfex, E},
    {"if2", T::if2},
    {"local", T::local},
    {"lnknum", T::lnknum},
    {"midpoint", T::midpoint},
    {"icos", T::nothing},
    {"clkembed", T::clkembed},
    {"unproject", T::unproject},
    {"project", T::project},
    {"tetra", T::tetra},
    {"freeglut", T::freeglut},
    {"pitch", T::pitch},
    {"rays", T::rays},
    {"raw", T::raw},
    {"view", T::view},
    {"cursor", T::cursor},
    {"mac", T::mac},
    {"incr", T::incr},
    {"bug", T::bug},
    {"pam", T::pam},
    {"mrc", T::mrc},
    {"gpos", T::gpos},
    {"rrr", T::rrr},
    {"649", T::nothing},
    {"psize", T::psize},
    {"osc", T::nothing},
    {"dir", T::dir},
    {"waste", T::waste},
    {"load", T::load},
    {"tp", T::tp, E},
};

void run(const char* line) { execute_command_string(line); }

// ---- explode

void print_explosion(const std::string& delimiter, const std::string& text) {
    // The marks around each piece make an empty one visible: "a1+b1+|b2+a2+" split at "|" prints
    // >a1+b1+< and >b2+a2+<.
    print_printf("%s :", text.c_str());
    for (const std::string& piece : split_string(delimiter, text)) print_printf(" >%s<", piece.c_str());
    print_printf("\n");
}

// ---- data collection

void print_data_parameters() {
    print_printf("Nsegs = %d, Radius = %.2f, Views = %d\n\t", test_data_nsegs, test_data_radius,
                 test_data_views);
}

// The first nine command lines of every trial run are echoed to standard error.
int decoded_lines = 0;
void test_decode_line(const char* line) {
    // The count is never set back, so the nine lines are those since the program started, not
    // those of each run.
    if (decoded_lines++ < 9) std::fprintf(stderr, "%s\n", line);
    execute_command_string(line);
}

// Adds one row to the data file for each trial: it makes a new unknot, jitters it, fits it to the
// sphere and measures it. The columns are the row number, total length, average crossings, average
// bridge number, and then the three settings that were used. The current scene is replaced.
void test_data_trials(int trials) {
    if (!test_data_file) {
        report_message("!Data file not opened.");
        return;
    }
    if (trials < 1 || trials > 10000) {
        report_formatted_int("!Absurd value of %d for number of trials.", trials);
        return;
    }
    print_printf("Doing %d trials with parameters ", trials);
    print_data_parameters();
    // Kept quiet during the trials, as each one runs several commands; the old value must be put
    // back after the loop.
    const int saved_verbose = prm::verbose;
    prm::verbose = 0;
    char line[128];
    for (int t = 0; t < trials; t++) {
        std::snprintf(line, sizeof line, "unknot %d", test_data_nsegs);
        test_decode_line(line);
        test_decode_line("jitter 1.0e19");
        std::snprintf(line, sizeof line, "fitto sphere %f", test_data_radius);
        test_decode_line(line);
        if (core::graphics_on) test_decode_line("disp t");
        double ratio = 0, average = 0, total = 0;
        component_edge_length_stats(false, 0, ratio, average, total);
        const double crossings = average_projection_crossings(test_data_views, false);
        const double bridges = average_bridge_number(test_data_views, 0);
        std::fprintf(test_data_file, "%d, %f, %f, %f, %d, %f, %d\n", test_data_rows++, total, crossings,
                     bridges, test_data_nsegs, test_data_radius, test_data_views);
        print_percentage(t + 1, trials);
    }
    prm::verbose = saved_verbose;
    // The file stays open for further runs, so the rows are pushed out now instead of waiting in
    // the stream's buffer.
    std::fflush(test_data_file);
}

void test_data(const CommandArgs& args) {
    // The number of words picks the action: none prints the settings, one is `close' or the name
    // of a new file, two are `run' and a count, and three set segments, radius and views.
    const int k = args.count() - 1;  // the words after `data'
    if (k <= 0) {
        print_data_parameters();
        return;
    }
    if (k == 1) {
        if (std::strcmp(args.word(2), "close") == 0) {
            if (!test_data_file) {
                report_message("!no data file opened");
                return;
            }
            close_file_checked(test_data_file);
            test_data_file = nullptr;
            print_printf("Data file `%s' closed.\n", test_data_name.c_str());
            return;
        }
        // One file at a time: opening another here would drop the open stream with its rows not
        // yet closed.
        if (test_data_file) {
            report_message("!You must do a `test data close' first!");
            return;
        }
        if (secure_mode_refuses("writing a data file")) return;
        const std::string name = std::string(args.word(2)) + ".csv";
        FILE* file = nullptr;
        // along the write path (the working folder first), honouring noclobber
        quiet_next_open_failure();
        if (!open_file_on_path(name.c_str(), "w", &file)) {
            report_formatted("!Can't open file `%s' for output!", name.c_str());
            return;
        }
        // The globals change once the file is open, so a failed open leaves no name or stream
        // behind. The row count starts again with the file.
        test_data_file = file;
        test_data_name = name;
        test_data_rows = 0;
        print_printf("File `%s' opened to receive data!\n", name.c_str());
        print_data_parameters();
        return;
    }
    if (k == 2 && std::strcmp(args.word(2), "run") == 0) {
        test_data_trials(args.integer(3));
        return;
    }
    if (k == 3) {
        test_data_nsegs = args.integer(2);
        test_data_radius = args.real(3);
        test_data_views = args.integer(4);
        print_data_parameters();
        return;
    }
    report_message("!bad use of `test data'");
}

// ---- diagram harness

// Runs the command lines of PREFIX followed by the text as one quoted word.
void show_text(const char* prefix, const std::string& label) {
    // The dropped characters would end the quoted word, start another command or be expanded, so a
    // label can't be more than text: `a;b' is shown as `ab'.
    std::string text;
    for (char c : label)
        if (c != '"' && c != ';' && c != '%' && c != '\\') text += c;
    execute_command_string((std::string(prefix) + " \"" + text + "\"").c_str());
}

void stop_diagram_test() {
    if (diagram_test_file) std::fclose(diagram_test_file);
    diagram_test_file = nullptr;
    set_idle_command(nullptr, false);
}

// Checks one line of the test file for each call: it builds the diagram from the target code,
// computes the code of the result, compares the two, and shows both with the running counts. It
// takes itself off as the idle command at the end of the file or at a bad line.
void test_diagram_idle() {
    if (!diagram_test_file) {
        set_idle_command(nullptr, false);
        return;
    }
    char line[222];
    if (!std::fgets(line, sizeof line, diagram_test_file)) {
        stop_diagram_test();
        return;
    }
    int first = 0, second = 0;
    std::string target;
    if (!parse_diagram_test_line(line, first, second, target)) {
        report_message("!bad input");
        stop_diagram_test();
        return;
    }
    // the objects of the previous line go
    run("txt delete all");
    execute_formatted_command("txt right;txt font 4;txt c -40 %d", first);
    execute_formatted_command("txt left;txt font 3;txt c -45 %d", second);
    // the codes are letters and digits: nothing of them reaches the interpreter otherwise
    std::string safe;
    for (char c : target)
        if (std::isalnum((unsigned char)c) || c == ' ' || c == '-' || c == '+') safe += c;
    execute_formatted_command("diagram %s", safe.c_str());
    // Both buffers are zeroed and sized by the constants that go with the code computation, which
    // is handed bare pointers and no lengths.
    std::vector<char> buffer(kLiveCodeTextSize, 0);
    std::vector<char> info(kLiveCrossingInfoSize * 4, 0);
    compute_dt_code_quietly(buffer.data(), info.data());
    const std::string result = collapse_blanks(buffer.data());
    const bool safe_position = is_position_safe();
    // The comparison is with the filtered text, the one the diagram command was given. A matching
    // code is not enough: the position must pass its own check as well, or the line counts as
    // failed and goes to standard error.
    if (result == safe && safe_position) {
        diagram_test_pass++;
    } else {
        diagram_test_fail++;
        std::fprintf(stderr, "\n%d %d: safe is %d\n%s\n%s\n\n", first, second, safe_position ? 1 : 0,
                     safe.c_str(), result.c_str());
    }
    show_text("txt centre;txt font 4;txt c 30", result);
    run("txt centre;txt font 3;txt c 45 result");
    show_text("txt centre;txt font 4;txt c 60", safe);
    run("txt centre;txt font 3;txt c 75 target");
    execute_formatted_command("txt left;txt font 3;txt 10 90 \"%d pass\"", diagram_test_pass);
    execute_formatted_command("txt right;txt font 3;txt -10 90 \"%d fail\"", diagram_test_fail);
    run("disp t");
}

void test_diagram(const CommandArgs& args) {
    // The word that the idle command below passes; it leads to the next line of the open file
    // instead of opening a file of that name.
    if (std::strcmp(args.word(2), ".next") == 0) {
        test_diagram_idle();
        return;
    }
    if (!core::graphics_on) {
        report_message("!nuthin' yet");
        return;
    }
    // The old file goes before the new one is opened. If that open fails, an idle command still
    // set finds no file at its next call and removes itself.
    if (diagram_test_file) std::fclose(diagram_test_file);
    diagram_test_file = nullptr;
    FILE* file = nullptr;
    if (!open_regular_file_on_path(args.word(2), "r", kTextFileSizeLimit, &file)) return;
    diagram_test_file = file;
    diagram_test_pass = diagram_test_fail = 0;
    run("<init-diagram-test.pxs");
    set_idle_command("test diagram .next", false);
}

// ---- EOBJ cell

void test_cell(const char* word, int slices) {
    if (secure_mode_refuses("writing an EOBJ file")) return;
    std::string name = word;
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".eobj") != 0) name += ".eobj";
    FILE* file = nullptr;
    if (!open_file_on_path(name.c_str(), "w", &file)) return;
    const int components = model::component_count;
    // Despite its name this is the number of components in one slice; the number of slices is m
    // below.
    if (slices < 1) slices = 1;
    print_printf("components per slice is %d\n", slices);
    std::fprintf(file, "# cell\n%d\n", model::bead_count);
    for (int i = 0; i < model::bead_count; i++) {
        const Point& p = model::bead_positions[i];
        std::fprintf(file, "%f %f %f\n", p.x, p.y, p.z);
    }
    for (int c = 0; c < components; c++) {
        std::fprintf(file, "s");
        for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++)
            std::fprintf(file, " %d", b);
        std::fprintf(file, "\n");
    }
    const int m = components / slices;
    print_printf("number of slices is %d\n", m);
    // The grid needs a whole number of slices: 7 components at 2 a slice give m = 3, and 2 x 3 is
    // not 7, so it is refused. The points and the component lines are in the file by then, and it
    // is still closed below.
    if (components > 0 && slices * m == components) {
        // The index arithmetic takes the size of component 0 for all of them and expects their
        // beads to follow one another in the store.
        const int b = model::component_table[0].last_bead - model::component_table[0].first_bead + 1;
        for (int slice = 0; slice < m; slice++) {
            // Within a slice, lines join the beads of equal place in its components. With 2
            // components a slice of 10 beads each, bead 3 is joined to bead 13.
            const int first = model::component_table[slice * slices].first_bead;
            for (int j = first; j < first + b; j++) {
                std::fprintf(file, "s");
                for (int k = 0; k < slices; k++) std::fprintf(file, " %d", j + k * b);
                std::fprintf(file, "\n");
            }
        }
        // Between slices, lines join equal places of successive slices. With 2 components a slice,
        // 10 beads each and 3 slices, bead 3 is joined to 23 and 43.
        for (int i = 0; i < slices * b; i++) {
            std::fprintf(file, "s");
            for (int k = 0; k < m; k++) std::fprintf(file, " %d", i + k * slices * b);
            std::fprintf(file, "\n");
        }
    } else {
        report_message("!does not computer, panicking1");
    }
    close_file_checked(file);
}

// ---- the tetrahedron of the Sun and three planets

void tetra() {
    FILE* file = nullptr;
    if (!open_regular_file_on_path("loc", "r", kTextFileSizeLimit, &file)) return;
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    std::fclose(file);
    SkyPosition bodies[3];
    if (!parse_loc_text(text, bodies)) {
        report_message("!bad `loc' file");
        return;
    }
    static const char* const kNames[3] = {"Mercury:", "Venus:", "Mars:"};
    Point points[3];
    for (int i = 0; i < 3; i++) {
        const SkyPosition& s = bodies[i];
        const double ra = right_ascension_degrees(s), dec = declination_degrees(s);
        print_printf("%s\n", kNames[i]);
        print_printf("RA: %.0fh%.0fm%.1fs (%f)   DEC: %.0fd%.0fm%.1fs (%f)   DIST: %.8f\n", s.ra_h, s.ra_m,
                     s.ra_s, ra, s.dec_d, s.dec_m, s.dec_s, dec, s.distance);
        // Right ascension is the angle about the z axis and theta the angle down from it, so a
        // declination of 90 degrees puts the body on the axis.
        const double phi = ra * M_PI / 180, theta = (90 - dec) * M_PI / 180;
        print_printf("phi = %f, theta = %f\n\n", phi, theta);
        points[i] = {s.distance * std::sin(theta) * std::cos(phi),
                     s.distance * std::sin(theta) * std::sin(phi), s.distance * std::cos(theta)};
    }
    const Point &a = points[0], &b = points[1], &c = points[2];
    // The fourth corner is the origin, so the volume is a sixth of the determinant of the three
    // positions, whatever its sign. Three bodies at distance 1 along the axes would give 0.166667.
    const double det =
        a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    print_printf("%f cubic AU\n", std::fabs(det) / 6);
}

// ---- waste

void set_waste_lines(const char* a, const char* b, const char* c) {
    show_text("txt centre;txt c -60", a);
    show_text("txt centre;txt c -90", b);
    show_text("txt centre;txt c -120", c);
}

// `clear', `nbills' and `value' set one thing and return. Every other word, `reset' included,
// counts as a step: it adds value x bills to the total, redraws the three lines and notes the
// time.
void test_waste(const CommandArgs& args) {
    const char* word = args.word(2);
    const double now = program_clock_seconds();
    if (std::strcmp(word, "reset") == 0) {
        waste_step = 0;
        waste_total = 0;
    } else if (std::strcmp(word, "clear") == 0) {
        waste_total = 0;
        return;
    } else if (std::strcmp(word, "nbills") == 0) {
        waste_bills = args.real(3);
        return;
    } else if (std::strcmp(word, "value") == 0) {
        waste_value = args.real(3);
        return;
    } else {
        // Tied to the step count before this step is added, so each of these runs once after a
        // reset, at the third and the sixth step.
        if (waste_step == 2) run("txt on");
        if (waste_step == 5) run("<waste-clear.pxs");
    }
    waste_total += waste_value * waste_bills;
    // The first two steps after a reset show blank lines. With 100 bills of 100, the third is the
    // first to show a total, 30,000.
    if (waste_total > 0 && waste_step > 1) {
        // The rate is this step's amount over the time since the last one; two steps at the same
        // clock reading give 0, printed as "forever". With 10,000 in half a second the rate is
        // 20,000, and from 30,000 the billion takes 999,970,000 / 20,000 = 49,998.5 seconds.
        const double rate = now > waste_time ? waste_value * waste_bills / (now - waste_time) : 0;
        const std::string spent = format_with_commas(waste_total);
        char first[200], third[200];
        std::snprintf(first, sizeof first, "Congratulations!  You've wasted $%s of the public's funds!",
                      spent.c_str());
        const std::string period = rate > 0 ? format_duration((1e9 - waste_total) / rate) : "forever";
        std::snprintf(third, sizeof third, "ONE BILLION DOLLARS in about %s!", period.c_str());
        set_waste_lines(first, "Spending at this rate, you will successfully waste", third);
    } else {
        set_waste_lines(" ", " ", " ");
    }
    waste_step++;
    waste_time = now;
}

// ---- file tests

void test_lzw() {
    if (secure_mode_refuses("writing a test file")) return;
    // The reader belongs to the tangle layer and may not be installed. Each way this test can fail
    // after the secure mode check gives the same message.
    if (!tangle_services.read_lzwe) {
        report_message("!major failure!");
        return;
    }
    const std::optional<std::vector<uint8_t>> bytes =
        tangle_services.read_lzwe(test_lzw_path, prm::verbose > 1);
    if (!bytes) {
        report_message("!major failure!");
        return;
    }
    FILE* out = nullptr;
    if (!open_file_on_path("c-test.dat", "wb", &out)) {
        report_message("!major failure!");
        return;
    }
    // The test for empty data keeps fwrite from being called with the data pointer of an empty
    // vector, which may be null.
    if (!bytes->empty()) std::fwrite(bytes->data(), 1, bytes->size(), out);
    close_file_checked(out);
}

// This system writes no PNG of its own.
int save_png_to_file(bitmap_t*, FILE*) {
    report_message("!option not supported");
    return 0;
}

void test_png() {
    print_printf("sizes: %d %d\n", 4, 8);
    if (secure_mode_refuses("writing a test file")) return;
    bitmap_t image;
    image.width = image.height = 777;
    std::vector<uint8_t> pixels((size_t)image.width * image.height * 3, 0);
    image.pixels = pixels.data();
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            uint8_t* p = pixel_at(image, x, y);
            // Red grows with x and green with y, and blue stays 0. The last column gives 256 x 776
            // / 777 = 255 in whole numbers, so the value fits a byte.
            p[0] = (uint8_t)(256 * x / 777);
            p[1] = (uint8_t)(256 * y / 777);
        }
    FILE* file = nullptr;
    if (!open_file_on_path(test_png_path.c_str(), "wb", &file)) return;
    save_png_to_file(&image, file);
    close_file_checked(file);
}

// ---- folder listing

void list_folder(const char* name) {
    DIR* dir = opendir(name);
    if (!dir) {
        // Copied at once, since the print that follows may change errno before it is turned into
        // text.
        const int error = errno;
        std::fprintf(stderr, "no directory `%s'\n", name);
        std::fprintf(stderr, "opendir: %s\n", std::strerror(error));
        return;
    }
    print_printf("Directory stream is now open");
    int count = 0;
    // Counts what readdir returns, so folders and the entries "." and ".." are in the total where
    // they are listed.
    while (const dirent* entry = readdir(dir)) {
        print_printf(" %s", entry->d_name);
        count++;
    }
    print_printf("\n\nreaddir() found a total of %i files\n", count);
    if (closedir(dir) != 0)
        std::fprintf(stderr, "closedir: %s\n", std::strerror(errno));
    else
        print_printf("\nDirectory stream is now closed");
}

// ---- link

void test_link(int length) {
    // Steps the two-component link with bfacf until both components have about the wanted number
    // of beads. It gives up after kTestLinkRounds rounds, as the steps are random and may not get
    // there.
    if (model::component_count < 2) {
        report_message("!test link needs two components");
        return;
    }
    auto size = [](int c) {
        return model::component_table[c].last_bead - model::component_table[c].first_bead + 1;
    };
    // Close enough is within 4 beads either way: for a length of 100, both of the first two
    // components must have 96 to 104.
    auto reached = [&]() {
        if (model::component_count < 2) return false;
        for (int c = 0; c < 2; c++)
            if (size(c) < length - 4 || size(c) > length + 4) return false;
        return true;
    };
    int rounds = 0;
    while (!reached()) {
        if (rounds >= kTestLinkRounds) {
            report_formatted_int("!could not reach length %d", length);
            return;
        }
        // a step that reports (nothing loaded in the engine) ends the run there
        const int saved_panic = prm::panic;
        // Cleared so that a panic set by this step can be told from an older one. After a panic
        // the flag is left set for the caller; otherwise the old value goes back.
        prm::panic = 0;
        run("bfacf step 25000");
        rounds++;
        if (prm::panic) return;
        prm::panic = saved_panic;
    }
    print_printf("did %d iterations, %d trials\n", rounds, rounds * 25000);
}

// ---- the separation record test

void test_record() {
    if (model::bead_count > 11 || model::component_count != 2) return;
    Point max_corner, min_corner, centre_a, centre_b;
    double radius_a = 0, radius_b = 0;
    // Each `keep' deletes the other component, so the link is saved first and loaded again between
    // the two measurements. After the test component 1 is left as the scene.
    run("save |tmp");
    run("keep 0");
    compute_link_extent(max_corner, min_corner, centre_a, radius_a);
    run("load |tmp");
    run("keep 1");
    compute_link_extent(max_corner, min_corner, centre_b, radius_b);
    // Two enclosing spheres that do not overlap mean that the components lie apart; such a link is
    // passed to `~record' under the next number.
    if (point_distance(centre_a, centre_b) >= radius_a + radius_b)
        execute_formatted_command("~record %d", record_test_counter++);
}

int component_size(int c) {
    return model::component_table[c].last_bead - model::component_table[c].first_bead + 1;
}

// The direction of the edge from a bead to its next one, at length 1.
void unit_edge(Point& out, int bead) {
    point_subtract(out, model::bead_positions[model::bead_next[bead]], model::bead_positions[bead]);
    point_unit(out, out);
}

// Kept from one `fan' to the next: the first segment picks them and the later ones start at the
// same base and turn about the same axis.
Point fan_base, fan_axis;

// Adds one segment of a fan. With an empty link it picks a base on the utility sphere and a random
// axis, and the first segment runs along that axis. Later calls find components and add directions
// taken from the axis and a random angle.
void test_fan(double aperture) {
    Point a, b, direction;
    if (model::component_count == 0) {
        point_random_unit(fan_base);
        point_scale(fan_base, fan_base, utility_sphere_radius);
        point_random_unit(fan_axis);
        direction = fan_axis;
        point_add(fan_base, fan_base, utility_sphere_centre);
    } else {
        Point ref;
        point_random_unit(ref);
        // Half the opening to either side: 60 gives angles from -30 to 30 degrees, turned into
        // radians.
        const double angle = random_uniform(-aperture / 2, aperture / 2) * M_PI / 180;
        perpendicular_at_angle(direction, fan_axis, ref, angle);
    }
    a = fan_base;
    point_add(b, a, direction);
    test_new_comp(a, b);
}

void test_cone(double aperture) {
    Point direction, a, b;
    random_direction_in_cone(direction, aperture * M_PI / 180);
    a = utility_sphere_centre;
    // All segments of the cone start at the top of the utility sphere, the highest point in z.
    a.z += utility_sphere_radius;
    point_add(b, a, direction);
    test_new_comp(a, b);
}

void internal_file_test(const CommandArgs& args) {
    // The first letter alone picks the action, and a word with any other letter does nothing
    // without a report.
    switch (args.word(2)[0]) {
        case 'c': close_internal_file_named(args.word(3)); break;
        case 'e': run_internal_file(args.word(3)); break;
        case 'o': create_internal_file(args.word(3)); break;
        case 'p': append_line_to_internal_file_named(args.word(3), args.word(4)); break;
        default: break;
    }
}

void test_parameter_adjust(const CommandArgs& args) {
    double* parameters[10] = {&prm::par0, &prm::par1, &prm::par2, &prm::par3, &prm::par4,
                              &prm::par5, &prm::par6, &prm::par7, &prm::par8, &prm::par9};
    const int k = args.integer(2);
    // A number outside 1 to 9 falls back to par0 instead of reading beyond the table.
    double& value = *parameters[k >= 1 && k <= 9 ? k : 0];
    const int n = args.count();
    // The fourth letter tells `parmod' from `paradjust'; the length is tested first, so that a
    // shorter word is not read past its end.
    if (std::strlen(args.word(1)) >= 4 && args.word(1)[3] == 'm') {
        const double w4 = args.real(4);
        // Adds and wraps: with value 3, a step of 2 and a modulus of 4, the sum 3 + 2 + 4 = 9
        // becomes 1. A modulus of 0 leaves the value as it is.
        value = w4 != 0 ? floor_modulo(std::round(value) + args.real(3) + w4, w4) : value;
    } else {
        // Scales, adds and then divides, in that order: value 2 with 3, 4 and 5 becomes (2 x 3 +
        // 4) / 5 = 2. The divisor may be left out, and 0 is passed over.
        value = value * args.real(3) + args.real(4);
        if (n > 4 && args.real(5) != 0) value /= args.real(5);
    }
}

// ---- knots of the interpolation test and the binary knot files

Knot& tween_knot(int which) {
    // Built at the first call and kept until the program ends, so the ends of an interpolation
    // last from one command to the next.
    static Knot knots[3];  // a, b and the result
    return knots[which];
}

// `a' and `b' store the current scene as the two ends. Anything else is read as the place between
// them, and the interpolated knot becomes the scene.
void test_tween(const CommandArgs& args) {
    const int n = args.count();
    if (n == 2 && std::strcmp(args.word(2), "a") == 0) {
        tween_knot(0) = Knot();
        scene_to_knot(tween_knot(0));
        tween_knot(2) = tween_knot(0);
        return;
    }
    if (n == 2 && std::strcmp(args.word(2), "b") == 0) {
        tween_knot(1) = Knot();
        scene_to_knot(tween_knot(1));
        return;
    }
    double t = args.real(2);
    // Two whole numbers are a fraction, which suits a loop that counts frames: `1 4' gives 0.25. A
    // second number of 0 leaves t as the first number.
    if (n == 3 && (args.kind(2) & kKindInteger) && (args.kind(3) & kKindInteger) && args.integer(3) != 0)
        t = (double)args.integer(2) / args.integer(3);
    print_printf("interpolating by %.3f\n", t);
    // the result keeps the configuration of A and takes the points in between
    const Knot a = tween_knot(0), b = tween_knot(1);
    Knot result = a;
    // Ends that cannot be interpolated leave the scene and the last result untouched.
    if (!interpolate_knots(result, a, b, t)) return;
    tween_knot(2) = result;
    knot_to_scene(tween_knot(2));
    prm::dirty = 1;
}

// The pots of a grid: the link's open components joined where their ends meet.
void test_grid() {
    if (model::component_count == 0) run("load div.k");
    for (const char* line : {"mode cb", "vscale = .666", "bradius = .12", "cradius = .1", "label-mode = 3",
                             "show labels grid orient"})
        run(line);
    Knot knot;
    scene_to_knot(knot);
    knot.name = "Zevezo";
    build_pots_from_knot(knot);
}

void test_bknot() {
    FILE* file = nullptr;
    if (!open_regular_file_on_path_quietly(test_bknot_path.c_str(), "rb", kKnotFileSizeLimit, &file)) return;
    Knot knot;
    const bool ok = read_knot_object_file(file, knot);
    // Closed before the result is looked at, so that a failed read does not leave the file open.
    // The scene changes after a good read only.
    std::fclose(file);
    if (!ok) {
        report_formatted("!can't read the binary knot `%s'", test_bknot_path.c_str());
        return;
    }
    knot_to_scene(knot);
    prm::dirty = 1;
}

void test_save() {
    if (secure_mode_refuses("saving knot files")) return;
    // The scene is replaced here and deleted again once it has been copied into the knot, so the
    // test leaves an empty one.
    run("load brunnian4.k");
    run("open 2");
    run("open 0");
    Knot knot;
    scene_to_knot(knot);
    run("delete all");
    print_printf("number of filaments is %d\n", (int)knot.filaments.size());
    knot.name = "Pluto";
    knot.meta_map["type"] = "dwarf planet";
    knot.meta_map["orbital period"] = "247.94 years";
    knot.meta_map["perihelion"] = "29.658 AU";
    knot.meta_map["aphelion"] = "49.305 AU";
    knot.meta_map["discovered"] = "February 18, 1930";
    FILE* file = nullptr;
    if (!open_file_on_path(test_save_path.c_str(), "wb", &file)) return;
    write_knot_object_file(file, knot, 1);
    close_file_checked(file);
}

// ---- force laws: f(1) / f(2) between two beads one and two units apart

void test_force_ratio(void (*force)(int, int, Point&), bool mechanical) {
    // Replaces the scene by a fresh knot and places its first two beads by hand on the x axis, so
    // that f.x carries the whole force.
    run("knot");
    run("ago 2");
    if (model::bead_count < 2) return;
    model::bead_positions[0] = {0, 0, 0};
    Point f;
    model::bead_positions[1] = {1, 0, 0};
    force(0, 1, f);
    const double f1 = f.x;
    model::bead_positions[1] = {2, 0, 0};
    force(0, 1, f);
    const double f2 = f.x;
    // The quotient is turned round for the springs, whose force grows with distance, so both kinds
    // print a positive power. A force falling as 1/r^2 gives f1/f2 = 4 and power 2; one growing as
    // r gives f2/f1 = 2 and power 1.
    const double ratio = mechanical ? (f1 != 0 ? f2 / f1 : 0) : (f2 != 0 ? f1 / f2 : 0);
    const double power = std::log2(std::fabs(ratio));
    print_printf("f1 / f2 = %f, log_2 (%f) = %f, %f\n", ratio, ratio, power, std::pow(2.0, power));
}

// Turns a place in the unit square into a steady turn of the view. Words 2 and 3 are measured from
// the middle 0.5, word 4 scales them, and word 5 is the radius of a still zone: 0.9 0.5 100 10
// gives x = 40, y = 0, r = 30, so 30 about j and 0 about i.
void test_rotate(const CommandArgs& args) {
    const double x = (args.real(2) - 0.5) * args.real(4), y = (args.real(3) - 0.5) * args.real(4);
    const double r = std::hypot(x, y) - args.real(5), angle = std::atan2(y, x);
    if (r <= 0) return;
    rotate_view_by_axis("j", 2, r * std::cos(angle));
    rotate_view_by_axis("i", 2, r * std::sin(angle));
}

void test_pam(const char* name) {
    int width = 0, height = 0;
    uint32_t* pixels = load_pam(name, 0, 1.0, &width, &height);
    if (!pixels) {
        report_message("!test failed");
        return;
    }
    print_printf("good load of PAM of size %dx%d\n", width, height);
    // The pixels belong to this caller once loaded and must go back through free, not delete.
    std::free(pixels);
}

// ---- the view window's projection

// The viewport's centre and half its smaller side, in window pixels.
void viewport_frame(double& cx, double& cy, double& half) {
    // The four numbers are left, bottom, width and height. A viewport of 800 x 600 at 0, 0 gives
    // the centre 400, 300 and a half side of 300.
    const int* v = render::saved_viewport;
    cx = v[0] + v[2] / 2.0;
    cy = v[1] + v[3] / 2.0;
    half = std::min(v[2], v[3]) / 2.0;
}

void test_project() {
    refresh_view_matrices();
    for (int i = 0; i < model::bead_count; i++) {
        Point w;
        project_to_window(w, model::bead_positions[i]);
        print_printf("(%f, %f, %f)  ", w.x, w.y, w.z);
    }
    print_printf("\n");
}

// Reads each bead as a place in the window, x and y from -1 to 1 across the smaller side and z as
// the depth, and moves it to the point of space seen there. The bead positions are overwritten.
void test_unproject() {
    refresh_view_matrices();
    double cx, cy, half;
    viewport_frame(cx, cy, half);
    for (int i = 0; i < model::bead_count; i++) {
        const Point& p = model::bead_positions[i];
        // Taken as a copy before the call below writes, because p refers to the very bead that is
        // replaced.
        const Point window{cx + p.x * half, cy + p.y * half, p.z};
        unproject_from_window(model::bead_positions[i], window);
    }
    prm::dirty = 1;
}

void test_depth() {
    constexpr int kBeads = 201;
    mark_view_matrices_stale();
    refresh_view_matrices();
    // Space is reserved before anything is deleted, so a refusal leaves the scene as it was.
    if (!reserve_construction_space(kBeads, 1, true)) return;
    run("delete all");
    double cx, cy, half;
    viewport_frame(cx, cy, half);
    for (int k = 0; k < kBeads; k++) {
        Point p;
        unproject_from_window(p, Point{cx, cy, k / 200.0});
        // Plots the depth curve of the view as a chain of beads: window depths 0 to 1 in steps of
        // 1/200 run along x from -10 to 10, and the z found for each is its height. The beads are
        // written beyond the current count and join the link with add_component_from_new_beads.
        model::bead_positions[model::bead_count + k] = Point{(k - 100) / 10.0, p.z, 0};
    }
    add_component_from_new_beads(kBeads, 0);
    run("fitto npy 10.0");
}

// The view rotation between two frames, each given by its first two axes.
void test_view_interpolation(const CommandArgs& args) {
    // Three words make one axis: words 2 to 7 give the first frame, 8 to 13 the second. Word 14 is
    // the place between them, divided by word 15 when that is not 0, so `3 4' at the end means
    // 0.75.
    auto axis = [&](int k) { return Point{args.real(k), args.real(k + 1), args.real(k + 2)}; };
    Matrix4 from, to, view;
    matrix4_from_axes(from.data(), axis(2), axis(5));
    matrix4_from_axes(to.data(), axis(8), axis(11));
    double t = args.real(14);
    if (args.real(15) != 0) t /= args.real(15);
    if (prm::verbose > 1) print_printf("Interpolating orientation matrix by %f\n", t);
    interpolate_frame_matrix(view, from, to, t);
    set_view_rotation_matrix(view);
    view_rotation_changed();
}

// ---- the electrostatic term: its cost, and the alternative form against it

void test_elec_timing() {
    // The printed time is for ten calls together, not for one.
    const double start = program_clock_seconds();
    for (int i = 0; i < 10; i++) add_elec_forces();
    print_printf("%d ms\n", (int)std::lround((program_clock_seconds() - start) * 1000));
}

void test_falloff() {
    if (model::bead_count < 1) return;
    // The velocities serve as a place to keep the first set of forces while the second is
    // computed, so the link's own velocities are lost. The forces must start from zero because
    // both calls add to them.
    for (int i = 0; i < model::bead_count; i++) model::bead_velocities[i] = model::bead_forces[i] = Point{};
    add_aelec_forces();
    for (int i = 0; i < model::bead_count; i++) {
        model::bead_velocities[i] = model::bead_forces[i];
        model::bead_forces[i] = Point{};
    }
    add_elec_forces();
    double low = 0, high = 0;
    int low_bead = -1, high_bead = -1;
    for (int i = 0; i < model::bead_count; i++) {
        const double f = point_length(model::bead_forces[i]);
        // A bead without force in the second form has no ratio and is passed over. If that holds
        // for all of them, bead -1 is printed for both ends.
        if (f == 0) continue;
        const double ratio = point_length(model::bead_velocities[i]) / f;
        if (low_bead < 0 || ratio < low) low = ratio, low_bead = i;
        if (high_bead < 0 || ratio > high) high = ratio, high_bead = i;
    }
    print_printf("min = %f for bead %d, max = %f for bead %d.\n", low, low_bead, high, high_bead);
}

// DNA arcs of 66 edges between two random points, their lengths growing by the factor
// from base / spread up to base x spread.
void test_bezier(double base, double spread, double factor) {
    // Written as negated comparisons so that a value that is not a number is refused too. A factor
    // of 1 or less would keep the lengths from growing towards the end of the loop.
    if (!(base > 0) || !(spread >= 1) || !(factor > 1)) {
        report_message("!test bezier needs a length, a spread of at least 1 and a factor above 1");
        return;
    }
    if (!dna_services.create_arc) {
        report_message("!the DNA arcs are not available");
        return;
    }
    run("delete all");
    const Point p0{random_uniform(-2, 2), random_uniform(-2, 2), random_uniform(-2, 2)};
    const Point p3{random_uniform(-2, 2), random_uniform(-2, 2), random_uniform(-2, 2)};
    Point t0, t3;
    point_random_unit(t0);
    point_random_unit(t3);
    // a length the arc cannot reach (shorter than the chord) makes no arc
    int tries = 0;
    // The upper end is not included: base 10, spread 2 and factor 1.5 give 5, 7.5, 11.25 and
    // 16.875, and the next, 25.3, stops the loop. The second limit holds the count when the factor
    // is close to 1.
    for (double h = base / spread; h < base * spread && tries < kTestBezierArcs; h *= factor, tries++)
        dna_services.create_arc(p0, t0, p3, t3, 66, h);
    // Done once after all arcs, as the new components need their neighbours and colours before the
    // next drawing.
    rebuild_neighbour_arrays();
    spread_component_hues();
    prm::dirty = 1;
}

// Select mode with the component-select tool, and the `drag' parameter with it.
void test_drag(bool on) {
    if (on) {
        if (core::graphics_on) enter_component_select_mode();
        prm::drag = 1;
        print_printf("drag on\n");
        return;
    }
    // The mouse callback exists with graphics only, while the command and the parameter are
    // changed either way.
    if (core::graphics_on) platform_set_passive_motion_callback(nullptr);
    run("select off");
    prm::drag = 0;
    print_printf("drag off\n");
}

// Does the work of one test. Word 1 is the name of the test itself, so its arguments start at word
// 2 and n is one more than their number.
void run_test(T option, const CommandArgs& args) {
    // the words after `test', the option's own among them
    const int n = args.count();
    switch (option) {
        case T::nothing: return;
        case T::cofm: {
            // records of four numbers passed by value and back
            const auto a = return_first_two(0, 0, 3, 4), b = return_first_two(0, 0, 22, 11);
            for (int pass = 0; pass < 2; pass++) {
                print_labelled_quad("va", a.first, a.second, 3, 4);
                print_labelled_quad("vb", b.first, b.second, 22, 11);
            }
            return;
        }
        case T::tween: test_tween(args); return;
        case T::grid: test_grid(); return;
        case T::elec: test_elec_timing(); return;
        case T::falloff: test_falloff(); return;
        case T::view: test_view_interpolation(args); return;
        case T::rays: show_rays_from_triad_file(); return;
        case T::project:
            if (core::graphics_on) test_project();
            return;
        case T::unproject:
            if (core::graphics_on) test_unproject();
            return;
        case T::depth:
            if (core::graphics_on) test_depth();
            return;
        case T::env: {
            int major = 0, minor = 0;
            // With no service installed both numbers stay 0 and "0.0" is printed.
            if (links_services.environment) links_services.environment(&major, &minor);
            print_printf("%d.%d\n", major, minor);
            return;
        }
        case T::mrc: {
            // with no name the map of the original experiment
            const char* name = n <= 1 ? "3DBrdU1aFPS1_2Xbl3_Z125.mrc" : args.word(2);
            int nx = 0, ny = 0, nz = 0;
            if (export_services.read_mrc && export_services.read_mrc(name, &nx, &ny, &nz))
                print_printf("good load of MRC of size %dx%dx%d\n", nx, ny, nz);
            else
                report_message("!test failed");
            return;
        }
        case T::xing: {
            double x = 0, y = 0;
            crossing_info(1, -1, &x, &y, nullptr);
            return;
        }
        case T::select:
            if (core::graphics_on)
                platform_set_passive_motion_callback(args.integer(2) ? mouse_move_select : nullptr);
            print_printf(args.integer(2) ? "select on\n" : "select off\n");
            return;
        case T::time: {
            const double global = program_clock_seconds() * 1000;
            // Two clocks started at different moments are compared, so what matters is whether the
            // difference stays constant between calls. Without graphics the second counts as 0.
            const int glut = core::graphics_on ? glutGet(GLUT_ELAPSED_TIME) : 0;
            print_printf("global %.0f, glut %d, diff %.0f\n", global, glut, global - glut);
            return;
        }
        case T::bknot: test_bknot(); return;
        case T::save: test_save(); return;
        case T::contour: run_workspace_operation("from"); return;
        case T::rotate: test_rotate(args); return;
        case T::pelec: test_force_ratio(coulomb_repulsion_force, false); return;
        case T::pmech:
            // `pmech' and `amech' share this case, and the first letter picks the force law.
            test_force_ratio(args.word(1)[0] == 'a' ? anharmonic_spring_force : hooke_spring_force, true);
            return;
        case T::cursor: print_pointer_position(); return;
        case T::pam: test_pam(args.word(2)); return;
        case T::mdspan: print_printf("not implemented (%d)\n", 202002); return;
        case T::rgb: {
            double h, s, v, r, g, b;
            // A round trip: the second line should repeat the three numbers given, up to rounding
            // and the limits of the two conversions.
            rgb_to_hsv(&h, &s, &v, args.real(2), args.real(3), args.real(4));
            print_printf("%f %f %f\n", h, s, v);
            hsv_to_rgb(&r, &g, &b, h, s, v);
            print_printf("%f %f %f\n", r, g, b);
            return;
        }
        case T::lzw: test_lzw(); return;
        case T::png: test_png(); return;
        case T::explode:
            // A delimiter and a text given by the user are split once; with any other number of
            // words the built-in samples run, the bare delimiter among them.
            if (n == 3) {
                print_explosion(args.word(2), args.word(3));
            } else {
                for (const char* sample :
                     {"|", "a1+b1+|b2+a2+", "a1+b1+|", "b1-a2-b3-a4-b5+a6+|b2-a3-b7+a5+b6+a8+|a1-b8+a7+b4-"})
                    print_explosion("|", sample);
            }
            return;
        case T::cell: test_cell(args.word(2), args.integer(3)); return;
        case T::data: test_data(args); return;
        case T::parmod: test_parameter_adjust(args); return;
        case T::tess: set_tessellation_mode(args.integer(2)); return;
        case T::glut:
            print_printf("this version of Plexorum uses ");
            print_printf("GLUT\n");
            return;
        case T::explode3: test_word_explosion(); return;
        case T::ackermann:
            print_printf("Ackermann (%d, %d) is %lld\n", args.integer(2), args.integer(3),
                         ackermann(args.integer(2), args.integer(3)));
            return;
        case T::eee: print_printf(has_short_extension(args.word(2)) ? "YES\n" : "NO\n"); return;
        case T::format:
            for (double x = 1.08; x < 1.4e9; x *= 1.4)
                print_printf("%f  %s\n", x, format_with_commas(x).c_str());
            return;
        case T::fan: test_fan(args.real(2)); return;
        case T::cone: test_cone(args.real(2)); return;
        case T::quorvix: {
            if (!tangle_services.zoo_fractions) {
                report_message("!the tangle zoo is not available");
                return;
            }
            bool ok = false;
            std::string error;
            const auto fractions = tangle_services.zoo_fractions(args.integer(2), args.integer(3), ok, error);
            if (!ok) {
                report_formatted("!%s", error.c_str());
                return;
            }
            for (const auto& [p, q] : fractions) print_printf("%d %d\n", p, q);
            return;
        }
        case T::temp:
            for (int a = 0; a <= 180; a += 10) {
                const double c = std::cos(a * M_PI / 180);
                // The first angle returns a itself. The second shows the effect of averaging the
                // cosine with 1: 90 degrees becomes acos(0.5) = 60, and 180 becomes 90.
                print_printf("%d  %f %f\n", a, std::acos(c) * 180 / M_PI,
                             std::acos((1 + c) / 2) * 180 / M_PI);
            }
            return;
        case T::nxings: {
            int p = args.integer(2), q = args.integer(3);
            if (p == 0 && q == 0) {
                report_message("!Nxings (0, 0) called");
                return;
            }
            // The fraction is reduced before it reaches the tangle command: 6/4 has the divisor 2
            // and becomes 3/2, for which 3 is printed. The test for 0/0 comes first, as such a
            // pair has no greatest divisor to divide by.
            const int d = std::abs(greatest_common_divisor(p, q));
            if (d > 1) {
                p /= d;
                q /= d;
            }
            execute_formatted_command("tangle (%d/%d)", p, q);
            print_printf("%d/%d:  nxings is %d\n", p, q, Nxings(p, q));
            return;
        }
        case T::diagram: test_diagram(args); return;
        case T::sphere:
            if (model::bead_count < 5) return;
            for (int i = 4; i < model::bead_count; i++) {
                // Read afresh in each round, so from the second round on the four points include
                // beads this loop has already moved. A negative result of the call leaves the bead
                // where it is.
                const Point p[4] = {model::bead_positions[i - 4], model::bead_positions[i - 3],
                                    model::bead_positions[i - 2], model::bead_positions[i - 1]};
                Point centre;
                double radius;
                if (circumsphere_of_four_points(centre, radius, p) >= 0) model::bead_positions[i] = centre;
            }
            prm::locdirty = prm::dirty = 1;
            return;
        case T::file: internal_file_test(args); return;
        case T::scale:
            prm::vscale *= args.real(2);
            prm::dirty = 1;
            return;
        case T::link: test_link(args.integer(2)); return;
        case T::tanmag: prm::tanmag *= args.real(2); return;
        case T::yikes:
            for (int c = 0; c < model::component_count; c++)
                if (component_size(c) <= 3) run("exit f");
            return;
        case T::record: test_record(); return;
        case T::par3: prm::par3 *= args.real(2); return;
        case T::openal:
            if (sound_services.report_oal_option_retired) sound_services.report_oal_option_retired();
            return;
        case T::intfex: {
            // Writes four command lines into an internal file, closes it and then runs it by name.
            // The file keeps its name afterwards, which is how `if2' asks for it again.
            const uint32_t id = create_internal_file("wombat");
            for (const char* line : {"knot", "cut span x 0", "cut span y 0", "sradius = 0.3"})
                append_line_to_internal_file(id, line);
            close_internal_file(id);
            run_internal_file("wombat");
            return;
        }
        case T::if2: run_internal_file("wombat"); return;
        case T::lnknum: compute_pairwise_writhe_table(); return;
        case T::midpoint: {
            Point a, b;
            if (!bead_point_at_parameter(a, args.real(2)) || !bead_point_at_parameter(b, args.real(3)))
                return;
            print_printf("%f %f %f\n", (a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
            return;
        }
        case T::tetra: tetra(); return;
        case T::freeglut: print_printf("oldglut\n"); return;
        case T::pitch: {
            run("keep 0");
            if (model::component_count != 1) {
                report_message("!can't do it");
                return;
            }
            const int beads = model::bead_count;
            run("dupl");
            // The copy must have doubled the count exactly; if it did not, the index beads + i
            // below would not point at the copy of bead i.
            if (model::bead_count != 2 * beads) return;
            const double slope = std::tan(args.real(2) * M_PI / 180);
            for (int i = 0; i < beads; i++) {
                const double edge =
                    point_distance(model::bead_positions[i], model::bead_positions[model::bead_next[i]]);
                // Each bead of the copy is lowered in proportion to the edge that starts at its
                // original: at 45 degrees an edge of length 1 lowers it by 1.
                model::bead_positions[beads + i].z = model::bead_positions[i].z - edge * slope;
            }
            run("shift -1 1");
            return;
        }
        case T::raw: {
            if (model::bead_count < 1) return;
            const int c = args.integer(2);
            if (c < 0 || c > 2) return;
            // Up to 22 beads are used in turn, and a shorter link wraps round within its own
            // count.
            Point& p = model::bead_positions[raw_test_counter % 22 % model::bead_count];
            // Maps 0 to 1 onto -10 to 10, so 0.75 becomes 5.
            const double v = (args.real(3) - 0.5) * 20;
            (c == 0 ? p.x : c == 1 ? p.y : p.z) = v;
            // The bead changes after z, so a caller sends x, y and z in that order to fill one
            // bead.
            if (c == 2) raw_test_counter = (raw_test_counter + 1) % 22;
            return;
        }
        case T::mac:
            print_printf("started from command line: ");
            print_printf(core::started_from_command_line ? "yes\n" : "no\n");
            print_printf("start directory: %s\n", core::start_folder.c_str());
            return;
        case T::incr:
            for (int c = 0; c < model::component_count; c++) {
                Point a, b, d;
                compute_component_centroid(a, c);
                // The last component is followed by the first, so the printed steps go once round
                // the whole cycle. A single component gives zeros.
                compute_component_centroid(b, (c + 1) % model::component_count);
                point_subtract(d, b, a);
                print_printf("%d %f %f %f\n", c, d.x, d.y, d.z);
            }
            return;
        case T::gpos:
            for (int i = 0; i < model::bead_count; i++)
                for (int j = i + 1; j < model::bead_count; j++) {
                    Point a, b;
                    unit_edge(a, i);
                    unit_edge(b, j);
                    // Rounding can push the product of two unit vectors slightly past 1, and acos
                    // would then give no number for parallel edges.
                    const double dot = std::max(-1.0, std::min(1.0, point_dot(a, b)));
                    print_printf("%d %d %.15f\n", i, j, std::acos(dot) * 180 / M_PI);
                }
            return;
        case T::rrr:
            for (int i = 0; i < model::bead_count; i++) {
                Point& p = model::bead_positions[i];
                p.x = random_gaussian();
                p.y = random_gaussian();
                p.z = random_gaussian();
            }
            prm::dirty = 1;
            return;
        case T::psize:
            print_printf("pointer size is %d bits\n", 64);
            print_printf("sizeof FilamentC is %d bytes\n", 128);
            return;
        case T::dir: list_folder(n > 1 ? args.word(2) : "."); return;
        case T::waste: test_waste(args); return;
        case T::load: load_graph_file(args.word(2)); return;
        case T::tp: print_parsed_time_fields(args.word(2)); return;
        case T::local:
            // Shows the sign of a remainder for negative numbers: -5 % 2 is -1, which is why
            // is_local adds n before its second remainder.
            for (int i = -5; i < 5; i++) print_printf("%d:%d ", i, i % 2);
            print_printf("\n");
            // Prints for each of 14 places on a ring those within 4 steps of it: the row of 0
            // holds 0 to 4 and 10 to 13.
            for (int i = 0; i < 14; i++) {
                print_printf("%d: ", i);
                for (int j = 0; j < 14; j++)
                    if (is_local(i, j, 14, 4)) print_printf("%d ", j);
                print_printf("\n");
            }
            return;
        case T::clkembed:
            report_message("!obsolete test, use `embed clk' command instead");
            // The embedder is a pointer that another part fills in, so it is tested like the
            // services above.
            if (model::component_count < 1 || !construct::lattice_embedder) return;
            construct::lattice_embedder();
            prm::locdirty = prm::dirty = 1;
            return;
        case T::bezier: test_bezier(args.real(2), args.real(3), args.real(4)); return;
        case T::drag: test_drag(args.integer(2) != 0); return;
        case T::bug:
            if (!core::graphics_on || !ui::window_table[2].open) return;
            // The lighting switch belongs to the drawing context of the current window, so window
            // 2 has to be current for it. Window 0 is made current again for the code that
            // follows.
            platform_set_current_window(ui::window_table[2].id);
            glDisable(GL_LIGHTING);
            post_window_redisplay(2);
            platform_set_current_window(ui::window_table[0].id);
            return;
        default: report_formatted("!test `%s' is not available in this version", args.word(1)); return;
    }
}

}  // namespace

// Each install function copies the whole table, so a later call replaces all its entries and the
// caller need not keep its own.
void install_tangle_test_services(const TangleTestServices& services) { tangle_services = services; }
const TangleTestServices& tangle_test_services() { return tangle_services; }
void install_sound_test_services(const SoundTestServices& services) { sound_services = services; }
void install_links_test_services(const LinksTestServices& services) { links_services = services; }
void install_export_test_services(const ExportTestServices& services) { export_services = services; }
void install_dna_test_services(const DnaTestServices& services) { dna_services = services; }

// True when i and j are at most k steps apart on a ring of n places, counted the shorter way
// round.
bool is_local(int i, int j, int n, int k) {
    if (n < 1) return false;
    // The inner remainder may be negative, so n is added and a second one taken. For i = 1, j = 12
    // and n = 14 this gives 11, and the shorter way is 14 - 11 = 3.
    const int d = ((j - i) % n + n) % n;
    return std::min(d, n - d) <= k;
}

// Rows follow one another without gaps, three bytes a pixel: in a picture 777 wide, x = 2 and y =
// 1 lie at (777 + 2) x 3 = 2337. The widening comes before the product so that large pictures do
// not overflow an int; x and y are not checked.
uint8_t* pixel_at(bitmap_t& image, int x, int y) { return image.pixels + ((size_t)y * image.width + x) * 3; }

std::string format_with_commas(double x) {
    // The fraction is cut off, not rounded: 1234567.9 becomes 1,234,567.
    const double whole = std::trunc(std::fabs(x));
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    std::string out;
    const int length = (int)std::strlen(digits);
    for (int i = 0; i < length; i++) {
        // A comma goes in wherever the digits still to come are a multiple of three; with 7 digits
        // that is before the second and the fifth.
        if (i > 0 && (length - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    // The sign is left out above -1, where the whole part is 0, so -0.5 gives "0" and not "-0".
    return (x <= -1 ? "-" : "") + out;
}

// Closes the two files a test may have left open. The settings and counters stay, and an idle
// command of the diagram check removes itself when it next finds no file.
void reset_test_command() {
    if (test_data_file) std::fclose(test_data_file);
    test_data_file = nullptr;
    if (diagram_test_file) std::fclose(diagram_test_file);
    diagram_test_file = nullptr;
}

COMMAND_HANDLER(test_command) {
    if (!args.require(1, "!which test?")) return;
    // Run before the word is looked up, so with graphics the force tests start from coefficients
    // derived from the parameters as they are now.
    if (core::graphics_on) derive_force_coefficients();
    const std::optional<T> option = args.option(1, kTests);
    if (!option) {
        report_formatted("!Unknown test `%s'", args.word(1));
        return;
    }
    run_test(*option, args);
}

void register_test_commands() { register_command("test", test_command); }
