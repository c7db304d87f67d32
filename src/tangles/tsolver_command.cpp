/*
 * Runs the tangle equation command: it solves for four given numbers, shows equations as a view of
 * four pictures, and lets the user take one picture to work on. The four numbers go into
 * quorvix_settings, from which the solver makes command lines that are run one after another. For
 * a view, `new` resets the layout, each `eqbox` builds a pair of snapshots, and `title` or
 * `annote` writes text into the band the layout has reached. The display callback draws the four
 * snapshots, and `get` loads one of them. Panel and reaction graph work goes through hooks that
 * may be unset.
 */
#include "tangles/tsolver_command.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "model/snapshots.h"
#include "physics/clusters.h"
#include "render/frame.h"
#include "render/knot_drawer.h"
#include "render/specials.h"
#include "render/text_strings.h"
#include "tangles/distance_files.h"
#include "tangles/fraction_tables.h"
#include "tangles/quorvix_solver.h"
#include "tangles/rational.h"
#include "tangles/tangle_calculator.h"
#include "tangles/templates.h"
#include "ui/interaction_modes.h"
#include "ui/platform.h"

namespace tangles {
QuorvixSettings quorvix_settings;
// Indexed 0 to 3 as upper left, upper right, lower left, lower right. kQuadrantSnapshots and
// kQuadrantWords use the same order, so the three have to change together.
QuorvixQuadrant quorvix_quadrants[4];
std::vector<std::string> quorvix_last_lines;
double quorvix_view_scale = 0.35;
}  // namespace tangles

using namespace tangles;

namespace {

// tsolver_services() hands this record out to be filled. Each hook is tested before it is called,
// so the commands still run with hooks unset.
TsolverServices services;

// The equation view's placing of its strings.
struct EquationLayout {
    // Counts the `eqbox` calls since `new`: at 0 the upper pair is built next, at 1 the lower
    // pair, from 2 on none. It also picks the band that place_text writes to.
    int eqbox_position = 0;
    // Shared by the texts and the "Get" strings, so that no two strings of one view get the same
    // number.
    int string_slot = 0;
    int top = -20, middle = 20, bottom = 20;
};
EquationLayout layout;
int get_hints_printed = 0;
// Set just before a quadrant is drawn and cleared as its ring is drawn, so one request gives one
// ring.
bool ring_armed = false;
QuorvixQuadrant ring{};
unsigned int ring_list = 0;

const char* const kQuadrantSnapshots[4] = {".ul", ".ur", ".ll", ".lr"};

void run_line(const std::string& line) { execute_command_string(line.c_str()); }

void redraw_view() {
    if (core::graphics_on) platform_post_current_redisplay();
}

void build_pages() {
    if (services.build_pages) services.build_pages();
}

enum class SubWord {
    kNew,
    kInit,
    kEqbox,
    kDistances,
    kRpdata,
    kRpath,
    kThreeD,
    kGet,
    kTfold,
    kTdist,
    kTitle,
    kAnnote,
    kOption,
    kAction,
    kLast
};
constexpr OptionRow<SubWord> kSubWords[] = {
    {"new", SubWord::kNew},        {"init", SubWord::kInit},
    {"eqbox", SubWord::kEqbox},    {"distances", SubWord::kDistances},
    {"rpdata", SubWord::kRpdata},  {"rpath", SubWord::kRpath},
    {"3drpath", SubWord::kThreeD}, {"get", SubWord::kGet},
    {"tfold", SubWord::kTfold},    {"tdist", SubWord::kTdist},
    {"title", SubWord::kTitle},    {"annote", SubWord::kAnnote},
    {"option", SubWord::kOption},  {"action", SubWord::kAction},
    {"last", SubWord::kLast},
};
constexpr OptionRow<bool> kLegacyWord[] = {{"legacy", true, OptionMatch::exact}};
constexpr OptionRow<int> kQuadrantWords[] = {{"ul", 0, OptionMatch::ignore_case},
                                             {"ur", 1, OptionMatch::ignore_case},
                                             {"ll", 2, OptionMatch::ignore_case},
                                             {"lr", 3, OptionMatch::ignore_case}};
constexpr OptionRow<int> kTdistWords[] = {{"comp", kDistanceFileCompressed},
                                          {"uncomp", kDistanceFileUncompressed}};
enum class OptionWord { kCat, kRat, kZero };
constexpr OptionRow<OptionWord> kOptionWords[] = {
    {"cat", OptionWord::kCat}, {"rat", OptionWord::kRat}, {"zero", OptionWord::kZero}};
enum class ActionWord { kCopy, kMemo };
constexpr OptionRow<ActionWord> kActionWords[] = {{"copy", ActionWord::kCopy}, {"memo", ActionWord::kMemo}};

// Needs four words after `new`: the solution count, the free parameter count and two letters, of
// which the first character counts. A parameter count other than 1 or 2 is reported, yet the view
// still opens. The layout reset and the lines after it run even when words are missing.
void start_new_equation(const CommandArgs& args) {
    QuorvixSettings& s = quorvix_settings;
    if (args.count() >= 5) {
        s.solution_count = args.integer(2);
        s.free_parameters = args.integer(3);
        s.letter1 = args.word(4)[0];
        s.letter2 = args.word(5)[0];
        if (s.free_parameters != 1 && s.free_parameters != 2)
            report_formatted_int("!Bad value of %d for num free params.", s.free_parameters);
        else if (services.update_free_parameter_buttons)
            services.update_free_parameter_buttons(s.free_parameters, s.letter1, s.letter2);
        char line[64];
        std::snprintf(line, sizeof line, "cyl-rad=%g", s.equation_tube_radius);
        run_line(line);
        set_interaction_mode(kQuorvixEquationMode);
        redraw_view();
    } else {
        report_message("!Needs four parameters.");
    }
    layout = EquationLayout{};
    run_line("spec +vwt");
    run_line("nstring");
    print_output_text("\n");
    // Done before the `eqbox` calls that follow, so that their pictures are placed with the holder
    // mass that the option asks for.
    configure_s_template(s.set_bead_masses);
}

// Builds one picture and keeps it as the quadrant's snapshot.
void build_quadrant(int k, const char* program) {
    run_tcalc_string(program);
    // A template placement leaves these values in globals that the next placement overwrites, so
    // they are copied right after the program has run.
    const Point& c = template_first_holder_centre;
    quorvix_quadrants[k] = QuorvixQuadrant{c.x, c.y, c.z, template_first_holder_radius};
    save_named_snapshot(kQuadrantSnapshots[k]);
}

// The format must take an integer, a string, an integer and a string, in that order. In a fresh
// layout the first call gives the line: nstring +30 cm+20 "Get" 0 "tsolver get ul".
void place_get_string(const char* format, int position, const char* command) {
    char line[256];
    std::snprintf(line, sizeof line, format, position, "Get", layout.string_slot++, command);
    run_line(line);
}

// The first call after `new` fills the upper pair and the second the lower pair. The offsets are
// read here but not advanced, so the next text lands on the same row as the "Get" strings.
void equation_box(const char* left, const char* right) {
    SupersilentScope quiet;
    if (layout.eqbox_position == 0) {
        build_quadrant(0, left);
        build_quadrant(1, right);
        place_get_string("nstring +30 cm+%d \"%s\" %d \"%s\"", layout.middle, "tsolver get ul");
        place_get_string("nstring -50 cm+%d \"%s\" %d \"%s\"", layout.middle, "tsolver get ur");
    } else if (layout.eqbox_position == 1) {
        build_quadrant(2, left);
        build_quadrant(3, right);
        place_get_string("nstring +30 +%d \"%s\" %d \"%s\"", layout.bottom, "tsolver get ll");
        place_get_string("nstring -50 +%d \"%s\" %d \"%s\"", layout.bottom, "tsolver get lr");
    }
    layout.eqbox_position++;
}

// A text for a quoted word of an `nstring' line: a quote or a ";" would end the word
// or the line, so each becomes a blank.
std::string quoted_text(const char* text) {
    std::string t = text;
    for (char& c : t)
        if (c == '"' || c == ';' || c == '\n' || c == '\r') c = ' ';
    return t;
}

// Each text moves its band's offset by 20 for the next one: two titles before the first `eqbox` go
// to -20 and -40. After a third `eqbox` call there is no band left and the text is dropped.
void place_text(const char* raw) {
    const std::string quoted = quoted_text(raw);
    const char* text = quoted.c_str();
    char line[1024];
    switch (layout.eqbox_position) {
        case 0:
            std::snprintf(line, sizeof line, "nstring cm %d \"%s\" %d", layout.top, text,
                          layout.string_slot++);
            layout.top -= 20;
            break;
        case 1:
            std::snprintf(line, sizeof line, "nstring cm cm+%d \"%s\" %d", layout.middle, text,
                          layout.string_slot++);
            layout.middle += 20;
            break;
        case 2:
            std::snprintf(line, sizeof line, "nstring cm +%d \"%s\" %d", layout.bottom, text,
                          layout.string_slot++);
            layout.bottom += 20;
            break;
        default: return;
    }
    run_line(line);
}

// Moves the graph scripts' files ("__3drp_...") of the working folder into the
// preferences folder.
void copy_graph_files() {
    if (secure_mode_refuses("moving the graph scripts' files")) return;
    std::error_code ec;
    // With ec passed in, a folder that can't be opened gives an empty range instead of an
    // exception.
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(".", ec)) {
        const std::string name = e.path().filename().string();
        // The rfind with start 0 tests for a prefix: "__3drp_a" is moved, "x__3drp_a" stays.
        if (name.rfind("__3drp_", 0) != 0 || !e.is_regular_file(ec)) continue;
        const std::filesystem::path target = std::filesystem::path(core::preferences_folder) / name;
        // An existing file of that name in the preferences folder is replaced. A failed move is
        // reported and the loop goes on with the next file.
        std::filesystem::rename(e.path(), target, ec);
        if (ec) report_formatted("!can't move `%s'", name.c_str());
    }
}

void set_option_words(const CommandArgs& args) {
    if (args.count() < 2) {
        report_message("!Choose one of: cat rat zero\n");
        return;
    }
    // Several words may follow, and they act in turn. `zero` is a toggle, so giving it twice
    // leaves the setting as it was.
    for (int k = 2; k <= args.count(); k++) {
        const std::optional<OptionWord> w = args.option(k, kOptionWords);
        if (!w) continue;
        switch (*w) {
            case OptionWord::kCat:
                if (services.set_zoo_mode) services.set_zoo_mode(1);
                break;
            case OptionWord::kRat:
                if (services.set_zoo_mode) services.set_zoo_mode(2);
                break;
            case OptionWord::kZero:
                quorvix_settings.zero_option = !quorvix_settings.zero_option;
                print_output_text("option is ");
                print_output_text(quorvix_settings.zero_option ? "on\n" : "off\n");
                break;
        }
    }
}

// `memo` reads its numbers from words 3 to 6 whatever its own place is, so it belongs in word 2.
void run_action_words(const CommandArgs& args) {
    if (args.count() < 2) {
        report_message("!Choose one of: copy memo\n");
        return;
    }
    for (int k = 2; k <= args.count(); k++) {
        const std::optional<ActionWord> w = args.option(k, kActionWords);
        if (!w) continue;
        if (*w == ActionWord::kCopy)
            copy_graph_files();
        else if (services.memo_path_pair)
            services.memo_path_pair(args.integer(3), args.integer(4), args.integer(5), args.integer(6));
    }
}

// Clears what the previous equation left before solving. lowest_terms must be computed before
// run_quorvix_solver, which refuses to solve without it.
void solve_four_numbers(const CommandArgs& args) {
    clear_clusters();
    if (services.hide_free_parameter_buttons) services.hide_free_parameter_buttons();
    QuorvixSettings& s = quorvix_settings;
    s.N = s.i = s.j = 0;
    s.A = args.integer(1);
    s.B = args.integer(2);
    s.Z = args.integer(3);
    s.V = args.integer(4);
    s.lowest_terms = quorvix_in_lowest_terms(s.A, s.B, s.Z, s.V);
    if (services.redraw_panel) services.redraw_panel();
    run_quorvix_solver();
}

// The first command installs the sum template `s' and reads the zoo lists, with or
// without graphics: every equation view needs them.
void prepare_once() {
    static bool prepared = false;
    if (prepared) return;
    // Set before the script runs, so that a `tsolver` line inside the script would not start the
    // preparation again.
    prepared = true;
    {
        // its lines run here and now (a script read from inside another script would
        // only run once that one ends, after the line that needs the template)
        SupersilentScope quiet;
        // If the script can't be opened, the first getline fails and no line is run. Blank lines
        // and lines starting with "#" are skipped.
        std::ifstream script(core::resource_folder + "/Quorvix-init.pxs");
        std::string line;
        while (std::getline(script, line))
            if (!line.empty() && line[0] != '#') run_line(line);
    }
    if (services.read_zoo_lists) services.read_zoo_lists();
}

// Word 1 is tried as `legacy`, then as a subcommand; if neither fits, exactly four words are taken
// as an equation to solve. The preparation comes first because any of these may need the template
// or the zoo lists.
COMMAND_HANDLER(quorvix_command) {
    prepare_once();
    if (!lzwe_distance_file_known() && find_lzwe_distance_file())
        print_printf("\nfound `%s'\n", tangles::lzwe_distance_file.c_str());
    QuorvixSettings& s = quorvix_settings;
    if (args.option(1, kLegacyWord)) {
        // `legacy 0` switches the method off and `legacy 1` on; `legacy` alone reports the current
        // choice.
        if (args.count() == 2) s.legacy = args.integer(2) != 0;
        print_output_text(s.legacy ? "using Quorvix Legacy\n" : "using Quorvix Modern\n");
        build_pages();
        return;
    }
    std::optional<SubWord> sub = args.option(1, kSubWords);
    // A leading number 3 can match the start of "3drpath". Asking for "3d" keeps `tsolver 3 1 5 2`
    // an equation to solve.
    if (sub == SubWord::kThreeD && std::strncmp(args.word(1), "3d", 2) != 0) sub.reset();
    if (!sub) {
        if (args.count() == 4) {
            build_pages();
            solve_four_numbers(args);
        } else {
            report_formatted("!unknown Quorvix option `%s'", args.word(1));
        }
        return;
    }
    build_pages();
    switch (*sub) {
        case SubWord::kNew: start_new_equation(args); break;
        case SubWord::kInit:
            set_interaction_mode(0);
            run_line("delete all");
            redraw_view();
            break;
        case SubWord::kEqbox: equation_box(args.word(2), args.word(3)); break;
        case SubWord::kDistances: {
            FractionTable& t = fraction_table(0);
            // Starts the table at its first row again, since the new list may be shorter than the
            // old scroll position.
            t.first_shown = 0;
            tsolver_read_fractions(args.word(2), args.integer(3), &t);
            break;
        }
        case SubWord::kRpdata:
            if (services.read_reaction_children)
                services.read_reaction_children(args.integer(4), args.word(5));
            break;
        case SubWord::kRpath:
            // The last argument is the number of words after `rpath`, which tells the hook how
            // many of the three numbers were really given.
            if (services.find_reaction_path)
                services.find_reaction_path(args.integer(2), args.integer(3), args.integer(4),
                                            args.count() - 1);
            break;
        case SubWord::kThreeD:
            if (services.request_3d_reaction_graph) {
                std::vector<std::string> words;
                std::vector<int> numbers;
                // Each word is passed both as text and as a number, at the same index in the two
                // lists, so the hook can choose the form it needs.
                for (int k = 2; k <= args.count(); k++) {
                    words.emplace_back(args.word(k));
                    numbers.push_back(args.integer(k));
                }
                services.request_3d_reaction_graph(words, numbers);
            }
            break;
        case SubWord::kGet: {
            const std::optional<int> k =
                args.option(2, kQuadrantWords, "!unknown option `%s', choose from ul ur ll lr");
            if (k) get_quorvix_quadrant(*k);
            run_line("fixcofm=f");
            run_line("glue init");
            break;
        }
        case SubWord::kTfold: read_tfold_answer(args.word(2), args.integer(3)); break;
        case SubWord::kTdist: {
            const std::optional<int> kind =
                args.option(2, kTdistWords, "!Unknown option, use one of: comp  uncomp");
            if (kind) set_distance_file_choice(*kind);
            break;
        }
        case SubWord::kTitle:
        case SubWord::kAnnote: place_text(args.word(2)); break;
        case SubWord::kOption: set_option_words(args); break;
        case SubWord::kAction: run_action_words(args); break;
        case SubWord::kLast:
            // Shows the lines of the last solve again without running them.
            for (const std::string& line : quorvix_last_lines) print_printf("%s\n", line.c_str());
            break;
    }
}

void draw_ring() {
    // The ring is compiled into a display list on first use and reused later. GL_COMPILE records
    // without drawing, so the call below is needed the first time too.
    if (ring_list == 0) {
        ring_list = glGenLists(1);
        glNewList(ring_list, GL_COMPILE);
        glDisable(GL_LIGHTING);
        glColor3f(1, 1, 1);
        glBegin(GL_QUAD_STRIP);
        // 34 pairs of points at steps of 1/33 turn make 33 quads; the last pair repeats the first
        // angle and closes the ring. The inner edge has radius 1 and the outer 20/19, so a scale
        // of 5 gives a band from 5 to about 5.26.
        for (int a = 0; a < 34; a++) {
            const double t = a * 2 * M_PI / 33;
            glVertex3d(std::cos(t), std::sin(t), 0);
            glVertex3d(std::cos(t) * 20 / 19, std::sin(t) * 20 / 19, 0);
        }
        glEnd();
        glEnable(GL_LIGHTING);
        glEndList();
    }
    glPushMatrix();
    glTranslated(ring.x, ring.y, ring.z);
    glScaled(ring.scale, ring.scale, ring.scale);
    glCallList(ring_list);
    glPopMatrix();
}

void draw_quorvix_quadrant() {
    glPushMatrix();
    glScaled(quorvix_view_scale, quorvix_view_scale, quorvix_view_scale);
    draw_knot();
    // Drawn inside the same scaled matrix as the knot, because the ring's centre and radius are in
    // the link's coordinates.
    if (ring_armed) {
        ring_armed = false;
        draw_ring();
    }
    draw_specials();
    glEnable(GL_LIGHTING);
    glPopMatrix();
}

// A press on one of the view's strings runs its command (the "Get" strings load their
// picture).
void equation_view_mouse(int button, int state, int x, int y) {
    if (button == 0 && state == 0) run_text_string_button_at(x, y);
}

}  // namespace

// Signs don't matter: -3 and 2 pass. 3 and 6 fail with gcd 3, 0 and 1 pass, and 0 and 0 fail
// because their gcd is 0. The widening keeps the absolute value of the smallest int representable.
bool quorvix_in_lowest_terms(int a, int b, int z, int v) {
    return std::gcd(int64_t(a), int64_t(b)) == 1 && std::gcd(int64_t(z), int64_t(v)) == 1;
}

TsolverServices& tsolver_services() { return services; }

// Packs the settings into one flag word and solves. The legacy method runs a single `construct`
// line, the modern one runs each line the solver returns.
void run_quorvix_solver() {
    QuorvixSettings& s = quorvix_settings;
    int flags = 0;
    if (prm::Debug >= 2)
        flags |= 0x22;
    else if (prm::Debug)
        flags |= 0x02;
    // 0x0D already holds 0x08 and 0x01, so with variant 1 the two filter settings make no
    // difference. With Debug 1 and the zero option added, the word is 0x02 + 0x0D + 0x40 = 0x4F.
    if (s.variant == 1)
        flags |= 0x0D;
    else if (s.filter_duplicates)
        flags |= 0x08;
    if (s.filter_f2g2) flags |= 0x01;
    if (s.zero_option) flags |= 0x40;
    // Numbers not in lowest terms end the call before either method runs, with the buttons hidden
    // and N, i and j back at 0.
    if (!s.lowest_terms) {
        if (services.hide_free_parameter_buttons) services.hide_free_parameter_buttons();
        s.N = s.i = s.j = 0;
        return;
    }
    if (s.legacy) {
        print_output_text("using legacy method\n");
        char line[256];
        std::snprintf(line, sizeof line, "construct Quorvix %d  %d %d %d %d %d %d %d %d %d %d %d %d",
                      kQuorvixConstructorMarker, s.A, s.B, s.Z, s.V, s.f1, s.g1, s.f2, s.g2, s.N, s.i, s.j,
                      flags);
        if (services.record_command_in_history) services.record_command_in_history(line);
        print_printf("%s\n", line);
        run_line(line);
        return;
    }
    if (!SolveFromParameters({s.A, s.B, s.Z, s.V, s.f1, s.g1, s.f2, s.g2, s.N, s.i, s.j, flags}))
        print_printf("%s\n", solver_error_text.c_str());
    // Cleared in the modern path alone; after a legacy solve `last` still shows the lines of the
    // modern solve before it.
    quorvix_last_lines.clear();
    // the solver's list may be replaced by a line it runs (a nested solve): run a copy
    const std::vector<std::string> lines = solver_command_lines();
    for (const std::string& line : lines) {
        run_line(line);
        quorvix_last_lines.push_back(line);
    }
}

// Takes a picture out of the equation view. The left ones come with a sphere at the place of the
// ring drawn around holder 0; for the right ones the sphere is switched off.
void get_quorvix_quadrant(int k) {
    QuorvixSettings& s = quorvix_settings;
    if (s.solution_count < 1) {
        report_message("!Nothing to get.");
        return;
    }
    const QuorvixQuadrant& q = quorvix_quadrants[k & 3];
    if (k == 0 || k == 2) {
        // The ring's own radius is used for variant 2, when the automatic choice is on, or when no
        // radius hook is set. Otherwise the radius comes from the hook.
        const bool auto_radius =
            s.variant == 2 || (services.dynamics_auto_radius && services.dynamics_auto_radius());
        const double r = auto_radius || !services.dynamics_radius ? q.scale : services.dynamics_radius();
        char line[160];
        // The numbers pass through text, and 17 significant digits bring a double back unchanged.
        std::snprintf(line, sizeof line, "sphere %.17g %.17g %.17g %.17g", r, q.x, q.y, q.z);
        run_line(line);
        run_line("sphere on");
        run_line(k == 0 ? "load \\.ul" : "load \\.ll");
    } else {
        run_line("sphere off");
        run_line(k == 1 ? "load \\.ur" : "load \\.lr");
    }
    set_interaction_mode(0);
    run_line("panel set quorvix 1");
    // Takes back the `spec +vwt` with which `new` opened the view.
    run_line("spec -vwt");
    run_line("txt init");
    run_line("select init");
    if (services.record_snapshot_in_history) services.record_snapshot_in_history();
    if (get_hints_printed < 4) {
        get_hints_printed++;
        print_output_text("\n\nMore options to control the dynamics can be found on the `Dyna' panel.\n\n");
    }
}

void draw_quorvix_equation_view() {
    SupersilentScope quiet;
    const WindowGeometry g = platform_window_geometry();
    const int w = g.width, h = g.height;
    // Done once for the whole window: glClear ignores the viewport, so clearing inside the loop
    // would wipe the quadrants already drawn.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    struct Place {
        int k, x, y;
        bool ring;
    };
    // OpenGL counts y from the bottom, so the lower pictures 2 and 3 stand at y = 0 and the upper
    // ones at h / 2. The rings go to the left pictures, the ones for which `get` sets a sphere.
    const Place places[4] = {
        {2, 0, 0, true}, {0, 0, h / 2, true}, {3, w / 2, 0, false}, {1, w / 2, h / 2, false}};
    for (const Place& p : places) {
        // The halves are rounded down: a window 801 wide gives two quadrants of 400 and leaves the
        // last column in the clear colour.
        glViewport(p.x, p.y, w / 2, h / 2);
        restore_snapshot(kQuadrantSnapshots[p.k], false, true, false);
        ring = quorvix_quadrants[p.k];
        ring_armed = p.ring;
        draw_quorvix_quadrant();
    }
    // Back to the full window, since the strings are laid out across all four quadrants. The
    // attribute push lets the three disables below be undone together.
    glViewport(0, 0, w, h);
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    // the strings that `nstring` placed for this window
    draw_window_text_strings(1);
    glPopAttrib();
    glEnable(GL_LIGHTING);
    platform_swap_buffers();
}

void register_quorvix_commands() {
    InteractionModeCallbacks view;
    view.display = draw_quorvix_equation_view;
    view.mouse = equation_view_mouse;
    set_interaction_mode_callbacks(kQuorvixEquationMode, view);
    // The three names share one handler, so `quor get ul` does the same as `tsolver get ul`.
    register_command("tsolver,quorvix,quor", quorvix_command);
}
