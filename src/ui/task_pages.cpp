/*
 * Adds the widgets of the COMP, CONS, LORENZ and CAT pages when a page is first entered, and
 * carries out what those widgets ask for. The entry actions handed to set_panel_page_actions call
 * the builders, which return at once if their page is already built. Sliders and boxes are given
 * pointers into cons_panel, catalogue_panel_options, construct::lorenz and the shared parameters,
 * and the callbacks take the values from there. COMP and CAT buttons turn an integer code into
 * command lines; CONS buttons call the construction functions directly, silenced, and then redraw
 * the view.
 */
#include "ui/task_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "construct/hopf_chains.h"
#include "construct/lissajous.h"
#include "construct/lorenz.h"
#include "construct/torus.h"
#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/window_requests.h"
#include "io/catalogue.h"
#include "physics/crossings.h"
#include "ui/braids_panel.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
ConsPanelSettings cons_panel;
int computation_hints_printed = 0;
CataloguePanelOptions catalogue_panel_options;
int catalogue_panel_tried = 0;
}  // namespace ui

namespace {

// Widget creators take a page as one of these bits, whereas set_panel_page_actions takes the bare
// page number.
constexpr unsigned kCompPage = 1u << kPageComp, kConsPage = 1u << kPageCons, kLorenzPage = 1u << kPageLorenz,
                   kCatPage = 1u << kPageCat;
constexpr uint32_t kGreen = 0xff33ff44u;

// A builder run twice would add its widgets twice, so each tests and sets its flag before adding
// anything. CAT uses catalogue_panel_tried instead.
struct Built {
    bool comp = false, cons = false, lorenz = false;
};
Built built;

// Null until CONS is built. torus_numbers_changed needs it to move the knob after setting the bead
// count itself.
PanelObject* torus_beads_slider = nullptr;

void redisplay_view() {
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

// A construction runs quietly and the view shows the result.
template <class F>
void construct_quietly(F&& build) {
    // The old value is restored rather than 0, so a construction started while output was already
    // silent leaves it silent.
    const int saved = prm::silent;
    prm::silent = 1;
    build();
    prm::silent = saved;
    redisplay_view();
}

void check_box(int* value, const char* label, unsigned page, double x, double y, double side) {
    add_panel_radio(1, value, label, page, x, y, side, side);
}

// ---------------------------------------------------------------------------
// COMP

struct ComputationButton {
    const char* label;
    double x, y, width;
    int code;
};
// A code placed here needs a case in computation_command, or its button does nothing.
constexpr ComputationButton kComputationButtons[] = {
    {"length", 4, 253, 22, 4},         {"angle", 30, 253, 22, 5},
    {"thickness", 56, 253, 22, 6},     {"energy", 82, 253, 22, 7},
    {"alexander poly", 4, 229, 48, 2}, {"determinant", 4, 217, 48, 12},
    {"HOMFLY poly", 56, 229, 48, 1},   {"linking number", 108, 229, 48, 3},
    {"writhe", 4, 193, 22, 0},         {"dowker", 30, 193, 22, 8},
    {"acn", 56, 193, 22, 10},          {"abn", 82, 193, 22, 11},
};

// Null means there is no command line for the code, and computation_button then does nothing. Code
// 9 has no case because computation_button deals with it first.
const char* computation_command(int code) {
    switch (code) {
        case 0: return "writhe";
        case 1: return "homfly";
        case 2: return "alex";
        case 3: return "lnknum";
        case 4: return "length";
        case 5: return "angle";
        case 6: return "thick";
        case 7: return "energy";
        case 8: return "dowker";
        case 10: return "acn";
        case 11: return "abn";
        // The determinant of a knot is, up to sign, its Alexander polynomial at -1, so it shares
        // the `alex` command.
        case 12: return "alex -1";
    }
    return nullptr;
}

void enter_comp(unsigned) {
    build_computations_panel();
    redraw_control_panel();
}

// ---------------------------------------------------------------------------
// CONS

void (*cons_subpanel_builder)(unsigned subpanel) = nullptr;

// No once-only flag is kept here for the other subpanels: the installed builder is called on each
// entry to one and must itself avoid adding widgets twice.
void enter_cons(unsigned subpanel) {
    if (subpanel == 1) build_constructions_panel();
    if (subpanel != 1 && cons_subpanel_builder) cons_subpanel_builder(subpanel);
}

void enter_lorenz(unsigned) { build_lorenz_panel(); }

void enter_cat(unsigned) { build_catalogue_panel(); }

}  // namespace

// ---------------------------------------------------------------------------
// COMP

void set_cons_subpanel_builder(void (*builder)(unsigned subpanel)) { cons_subpanel_builder = builder; }

void build_computations_panel() {
    if (built.comp) return;
    built.comp = true;
    add_panel_title("Computations", kCompPage, 4, 275, 60, 15);
    add_panel_title("Physical properties", kCompPage, 4, 263, 60, 15);
    add_panel_title("Topological invariants", kCompPage, 4, 239, 60, 15);
    add_panel_title("Other", kCompPage, 4, 203, 60, 15);
    add_panel_title("Projection", kCompPage, 134, 217, 60, 15);
    for (const ComputationButton& b : kComputationButtons)
        new_panel_button(nullptr, computation_button, b.code, b.label, b.label, panel_button_colour, b.x, b.y,
                         b.width, 10, panel_button_colour, kCompPage);
    add_panel_radio_with_callback(0, &physics::crossing_projection_kind, " x| y| z| view",
                                  projection_choice_changed, kCompPage, 1, 134, 189.572, 6.857, 27.428);
}

void computation_button(int code) {
    if (code == 9) {
        main_panel_action(9);
        return;
    }
    const char* command = computation_command(code);
    if (!command) return;
    // The count is tested before it is raised: clicks one to five see 0 to 4 and print, the sixth
    // sees 5 and does not. Code 9 and unknown codes return earlier and are not counted.
    if (computation_hints_printed++ <= 4)
        print_printf("\n\n\nClicking that button is equivalent to entering `%s' into the Command Window\n\n",
                     command);
    execute_command_string(command);
}

// Turns the one-bit value of the radio into an index, and returns without a word on any other
// value. With *value = 4 the index is 2, the z direction is printed, and
// restore_crossing_projection gets 2 and 1 << 2 = 4, the same bit again.
void projection_choice_changed(int, int* value) {
    int index = 2;
    switch (*value) {
        case 1: index = 0; break;
        case 2: index = 1; break;
        case 4: index = 2; break;
        case 8: index = 3; break;
        default: return;
    }
    static const char* const kDirections[] = {
        "x direction (to the yz plane)", "y direction (to the zx plane)", "z direction (to the xy plane)",
        "view direction (to the camera view plane)"};
    print_output_text("\n\n *** crossing (xing) projection set to ");
    print_output_text(index == 3 ? "a perspective projection in the " : "an orthogonal projection in the ");
    print_output_text(kDirections[index]);
    restore_crossing_projection(index, 1 << index);
    print_output_text(
        ".\n     This is used for gauss, dowker, writhe, lnknum, and all polynomial calculations.\n");
}

// ---------------------------------------------------------------------------
// CONS

void build_constructions_panel() {
    if (built.cons) return;
    built.cons = true;
    const unsigned p = kConsPage;
    ConsPanelSettings& c = cons_panel;
    // The create buttons are 10 high and the golden ratio times as wide, 16.18. Starting at x = 30
    // they end at 46.18, so the auto create boxes at 48.18 leave a gap of 2.
    constexpr double kCreateWidth = 16.18033988749895, kAutoX = 48.180339887498945;
    // torus knots
    add_panel_title("Torus", p, 4, 268, 40, 10);
    add_panel_title("knots", p, 4, 263, 40, 10);
    check_box(&c.torus_auto_create, " auto create", p, kAutoX, 265, 8);
    new_panel_button(nullptr, create_torus, 0, "create", "create", kGreen, 30, 265, kCreateWidth, 10, kGreen,
                     p);
    check_box(&c.torus_auto_set, " auto set", p, 4, 253, 8);
    // N and M go through torus_numbers_changed, which may also reset ntor. The other torus sliders
    // call torus_shape_changed directly, so a bead count set by hand lasts until N or M next
    // changes with auto set on.
    add_panel_slider(0x982, nullptr, &c.torus_n, " N", torus_numbers_changed, p, 4, 241, 10, 74, 1, 40);
    add_panel_slider(0x982, nullptr, &c.torus_m, " M", torus_numbers_changed, p, 82, 241, 10, 74, 1, 40);
    torus_beads_slider = add_panel_slider(0x981, nullptr, &c.torus_beads, " ntor", torus_shape_changed, p, 82,
                                          253, 10, 74, 30, 222);
    // A slider's target is either the double in the second argument or the int in the third; the
    // other one is null.
    add_panel_slider(0x982, &prm::R_torus, nullptr, " rtor", torus_shape_changed, p, 4, 229, 10, 74, 0, 12);
    add_panel_slider(0x982, &prm::d_torus, nullptr, " dtor", torus_shape_changed, p, 82, 229, 10, 74, 0, 6);
    add_panel_slider(0x982, &prm::phi_torus, nullptr, " phi", torus_shape_changed, p, 4, 217, 10, 74, 0, 22);
    add_panel_slider(0x982, &prm::rot_torus, nullptr, " rot", torus_shape_changed, p, 82, 217, 10, 74, 0, 22);
    // Lissajous knots
    add_panel_title("Lissajous", p, 4, 204, 40, 10);
    add_panel_title("knots", p, 4, 199, 40, 10);
    check_box(&c.lissajous_auto_create, " auto create", p, kAutoX, 201, 8);
    new_panel_button(nullptr, create_lissajous, 0, "create", "create", kGreen, 30, 201, kCreateWidth, 10,
                     kGreen, p);
    if (PanelObject* o = add_panel_radio(1, &c.lissajous_auto_set, " auto set", p, 4, 189, 8, 8))
        o->enabled = 0;
    add_panel_slider(0x81, nullptr, &c.lissajous_beads, " Num bead", lissajous_changed, p, 35, 189, 10, 121,
                     30, 600);
    const struct {
        int* value;
        const char* label;
        double x, y;
    } numbers[] = {{&c.lissajous_nx, " nx", 4, 177},
                   {&c.lissajous_ny, " ny", 82, 177},
                   {&c.lissajous_nz, " nz", 4, 165},
                   {&c.lissajous_nk, " nk", 82, 165}};
    for (const auto& n : numbers)
        add_panel_slider(0x982, nullptr, n.value, n.label, lissajous_changed, p, n.x, n.y, 10, 74, -15, 15);
    constexpr double kTwoPi = 6.283185307179586;
    add_panel_slider(0x82, &c.lissajous_phase_x, nullptr, " phix", lissajous_changed, p, 4, 153, 10, 152, 0,
                     kTwoPi);
    add_panel_slider(0x82, &c.lissajous_phase_y, nullptr, " phiy", lissajous_changed, p, 4, 141, 10, 152, 0,
                     kTwoPi);
    add_panel_slider(0x82, &c.lissajous_phase_z, nullptr, " phiz", lissajous_changed, p, 4, 129, 10, 152, 0,
                     kTwoPi);
    // chains of rings
    add_panel_title("Chains", p, 4, 116, 40, 10);
    check_box(&c.chain_auto_create, " auto create", p, kAutoX, 113, 8);
    new_panel_button(nullptr, create_chain, 0, "create", "create", kGreen, 30, 113, kCreateWidth, 10, kGreen,
                     p);
    add_panel_slider(0x82, nullptr, &c.chain_rings, " N", chain_changed, p, 4, 101, 10, 152, 6, 102);
    add_panel_slider(0x82, nullptr, &c.chain_ring_beads, " K", chain_changed, p, 4, 89, 10, 74, 6, 22);
    add_panel_slider(0x82, nullptr, &c.chain_twist, " twist", chain_changed, p, 82, 89, 10, 74, -10, 10);
    // braids
    build_braids_panel(p, 74);
}

void create_torus(int) {
    TorusKnotShape shape;
    shape.p = cons_panel.torus_n;
    shape.q = cons_panel.torus_m;
    shape.nbeads = cons_panel.torus_beads;
    construct_quietly([&] { construct_torus_knot(shape); });
}

void torus_shape_changed() {
    int& n = cons_panel.torus_beads;
    // Anything below 6 becomes 5, and the upper limit stays within a 32-bit int. The limits are
    // written back to the setting itself, so they also hold for a later press of the create
    // button.
    if (n < 6) n = 5;
    if (n > 2000000000) n = 2000000000;
    if (cons_panel.torus_auto_create) create_torus();
}

void torus_numbers_changed() {
    if (cons_panel.torus_auto_set) {
        const long long n = std::llabs(cons_panel.torus_n), m = std::llabs(cons_panel.torus_m);
        // A torus link has gcd(N, M) components, and the bead count grows with that number. N = 2,
        // M = 5 gives 1 * (2 + 5 + 15 + 10) = 32; N = M = 4 gives 4 * (4 + 4 + 12 + 10) = 120; N =
        // M = 10 gives 600, cut to 222. The limits are those of the ntor slider.
        const long long beads = std::gcd(n, m) * (n + m + std::max(3 * n, 3 * m) + 10);
        cons_panel.torus_beads = (int)std::clamp(beads, 30LL, 222LL);
        // The value was changed behind the slider's back, so its knob must be moved here. The
        // callback may also run before the page exists, hence the tests.
        if (torus_beads_slider && torus_beads_slider->slider) update_slider_knob(torus_beads_slider->slider);
    }
    torus_shape_changed();
}

void create_lissajous(int) {
    const ConsPanelSettings& c = cons_panel;
    construct_quietly([&] {
        // With nk = 0 the one-mode form is built, which takes no z phase: the phiz slider has an
        // effect only while nk is not 0.
        if (c.lissajous_nk == 0)
            construct_lissajous_knot(c.lissajous_nx, c.lissajous_ny, c.lissajous_nz, c.lissajous_beads,
                                     c.lissajous_phase_x, c.lissajous_phase_y);
        else
            construct_2mode_lissajous_knot(c.lissajous_nx, c.lissajous_ny, c.lissajous_nz, c.lissajous_nk,
                                           c.lissajous_beads, c.lissajous_phase_x, c.lissajous_phase_y,
                                           c.lissajous_phase_z);
    });
}

void lissajous_changed() {
    if (cons_panel.lissajous_auto_create) create_lissajous();
}

void create_chain(int) {
    const ConsPanelSettings& c = cons_panel;
    construct_quietly(
        [&] { construct_ring_chain(c.chain_rings, c.chain_ring_beads, c.chain_twist, c.chain_angle); });
}

void chain_changed() {
    if (cons_panel.chain_auto_create) create_chain();
}

// ---------------------------------------------------------------------------
// LORENZ

void build_lorenz_panel() {
    if (built.lorenz) return;
    built.lorenz = true;
    // These sliders have no callback: moving one stores the number in construct::lorenz and starts
    // no construction from here.
    LorenzSettings& l = construct::lorenz;
    const struct {
        int kind;
        double* value;
        const char* label;
        double y, minimum, maximum;
    } rows[] = {
        {0x82, &l.current.x, " x start", 140, -55, 55},
        {0x82, &l.current.y, " y start", 128, -55, 55},
        {0x82, &l.current.z, " z start", 116, -55, 55},
        {0x81, &l.sigma, " sigma", 99, 0.5, 20},
        {0x81, &l.b, " b", 87, 1, 5},
        {0x81, &l.r, " r", 75, 5, 55},
    };
    for (const auto& r : rows)
        add_panel_slider(r.kind, r.value, nullptr, r.label, nullptr, kLorenzPage, 5, r.y, 10, 150, r.minimum,
                         r.maximum);
}

// ---------------------------------------------------------------------------
// CAT

void build_catalogue_panel() {
    if (catalogue_panel_tried) return;
    // Set before the file is looked for, so a failed look also counts and is not repeated until
    // forget_task_pages clears it.
    catalogue_panel_tried = 1;
    if (!file_exists_on_read_path("d3/0.k")) return;
    const unsigned p = kCatPage;
    add_panel_title("Knot catalogues (many stick)", p, 4, 275, 60, 15);
    add_panel_radio(0, &io::catalogue_choice, " basic| ms| mseq| mscl", p, 130, 240, 20, 26.666666666666668);
    add_panel_title("Decorative knots", p, 4, 204, 60, 15);
    // Seven columns with gaps of 2 fill x = 2 to 158: (156 - 6 * 2) / 7 = 20.57. The first column
    // holds the range buttons, so n = 3 starts at 2 + 20.57 + 2 = 24.57 and each further n lies
    // 22.57 to the right.
    constexpr double kWidth = 20.571428571428573;
    const uint32_t colour = panel_button_colour;
    new_panel_button(nullptr, decorative_knot_button, 2, "d3-d8", "d3-d8", colour, 2, 192, kWidth, 10, colour,
                     p);
    new_panel_button(nullptr, decorative_knot_button, 102, "c3-c8", "c3-c8", colour, 2, 180, kWidth, 10,
                     colour, p);
    new_panel_button(nullptr, decorative_knot_button, 202, "all", "all", colour, 2, 168, kWidth, 10, colour,
                     p);
    for (int n = 3; n <= 8; n++) {
        const double x = 24.571428571428573 + 22.571428571428573 * (n - 3);
        char d[8], c[8], both[16];
        std::snprintf(d, sizeof d, "d%d", n);
        std::snprintf(c, sizeof c, "c%d", n);
        std::snprintf(both, sizeof both, "c%d/d%d", n, n);
        new_panel_button(nullptr, decorative_knot_button, n, d, d, colour, x, 192, kWidth, 10, colour, p);
        new_panel_button(nullptr, decorative_knot_button, n + 100, c, c, colour, x, 180, kWidth, 10, colour,
                         p);
        new_panel_button(nullptr, decorative_knot_button, n + 200, both, both, colour, x, 168, kWidth, 10,
                         colour, p);
    }
    CataloguePanelOptions& o = catalogue_panel_options;
    check_box(&o.set_ortho, " set ortho", p, 4, 156, 6.5);
    check_box(&o.set_sradius, " set sradius", p, 44, 156, 6.5);
    check_box(&o.untran, " untran", p, 84, 156, 6.5);
    check_box(&o.fit_to_16, " fitto 16", p, 124, 156, 6.5);
}

void decorative_knot_button(int code) {
    // The chance of the c form: 1 for codes 100 to 199, one half for 200 to 299, otherwise 0. Code
    // 205 gives n = 5 and the range 5/5, then c if the random number is below 0.5 and d if not.
    // Code 102 gives n = 2, so the range becomes 3/8, with c.
    const double p = code >= 100 && code < 200 ? 1 : code >= 200 && code < 300 ? 0.5 : 0;
    const CataloguePanelOptions& o = catalogue_panel_options;
    // The current beads are dropped without a question, before any option is applied.
    execute_command_string("delete all");
    if (o.set_ortho) execute_command_string("ortho");
    if (o.set_sradius) execute_command_string("sradius=.4");
    if (o.untran) {
        execute_command_string("vscale=.23");
        execute_command_string("untran");
    }
    const double u = random_uniform(0, 1);
    const int n = code % 100;
    const int lo = n == 2 ? 3 : n, hi = n == 2 ? 8 : n;
    char line[64];
    std::snprintf(line, sizeof line, "knot cd \\ri[%d/%d] %c", lo, hi, p > u ? 'c' : 'd');
    execute_command_string(line);
    // Fitting and centring act on the knot just loaded, so they must follow the `knot` line;
    // before it there is nothing left to fit.
    if (o.fit_to_16) {
        execute_command_string("fitto 16");
        execute_command_string("centre mass");
    }
}

void forget_task_pages() {
    // Clears the flags but removes no widget: unless the panel itself has been emptied, the next
    // entry adds a second set. The page settings and the installed subpanel builder are kept.
    built = Built{};
    catalogue_panel_tried = 0;
    computation_hints_printed = 0;
}

void register_task_pages_commands() {
    set_panel_page_actions(kPageComp, {enter_comp, nullptr});
    set_panel_page_actions(kPageCons, {enter_cons, nullptr});
    set_panel_page_actions(kPageLorenz, {enter_lorenz, nullptr});
    set_panel_page_actions(kPageCat, {enter_cat, nullptr});
}
