// The commands `tangle` and `conway`, the calculator's mode of the view window (mode 4:
// every tangle of the stack in a grid of cells) and the entry points of the control
// panel's calculator page.
#include <GL/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "construct/random_knots.h"
#include "core/commands.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "render/drawing_state.h"
#include "render/frame.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render/text_drawing.h"
#include "tangles/conway_notation.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"
#include "tangles/tangle_commands.h"
#include "tangles/tangle_holder_markers.h"
#include "tangles/tangle_holder_renumbering.h"
#include "tangles/templates.h"
#include "ui/interaction_modes.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"

using namespace tangles;

namespace {

// The settings that `tangle push` saves and `tangle pop` puts back. Push fills the record by
// position, so a change in the order of the fields must be made there too.
struct TangleParamRecord {
    int padding;
    double tgvas, tgspace, tgfuzz, tg1offset, tgzlow, tgzhigh;
};
std::vector<TangleParamRecord> tangle_param_stack;

enum TangleWord { kTangleTemplate, kTangleSense, kTangleClear, kTanglePush, kTanglePop, kTanglePadding };
// Sub-words of `tangle` must be spelled in full; a shortened one is run as a calculator string
// instead.
constexpr OptionMatch kExact = OptionMatch::exact;
constexpr OptionRow<TangleWord> kTangleWords[] = {
    {"template", kTangleTemplate, kExact}, {"sense", kTangleSense, kExact},
    {"clear", kTangleClear, kExact},       {"push", kTanglePush, kExact},
    {"pop", kTanglePop, kExact},           {"padding", kTanglePadding, kExact},
};
// The numbers are the values handed on to set_tangle_sense.
constexpr OptionRow<int> kSenseWords[] = {{"math", 1}, {"biology", 2}};
constexpr OptionRow<int> kConwayWords[] = {{"template", 1}};

void list_templates() {
    int n = 0;
    for (TangleTemplate* t = tangle_templates_first; t; t = t->next, n++)
        print_printf("template: command: %c, nhold: %d\n", t->letter, t->holder_count);
    print_printf("number of installed tangle templates is %d\n", n);
}

// Runs a sub-word if the first argument is one, otherwise gives that argument to the calculator as
// a program. The name `tang` stays registered only so that its use gets the message about the
// removed abbreviation.
COMMAND_HANDLER(tangle_command) {
    if (std::strcmp(args.word(0), "tang") == 0) {
        report_message("!abbreviation `tang' has been removed, use `tangle' instead");
        return;
    }
    const char* word = args.word(1);
    // A word of one or two characters is never looked up, as the shortest sub-word, `pop`, has
    // three.
    const std::optional<TangleWord> sub =
        std::strlen(word) >= 3 ? args.option(1, kTangleWords) : std::nullopt;
    if (!sub) {
        run_tcalc_string(word);
        return;
    }
    switch (*sub) {
        case kTangleTemplate: list_templates(); break;
        case kTangleSense:
            if (const std::optional<int> sense = args.option(2, kSenseWords))
                set_tangle_sense(*sense);
            else
                report_message("!unrecognized option, should be one of: math   biology");
            break;
        case kTangleClear: clear_tangle_stack(); break;
        case kTanglePush:
            tangle_param_stack.push_back({tangle_padding, prm::tgvas, prm::tgspace, prm::tgfuzz,
                                          prm::tg1offset, prm::tgzlow, prm::tgzhigh});
            break;
        case kTanglePop: {
            if (tangle_param_stack.empty()) {
                report_message("!nothing to pop");
                break;
            }
            // Copied, not referenced, because pop_back destroys the element that back() refers to.
            const TangleParamRecord r = tangle_param_stack.back();
            tangle_param_stack.pop_back();
            // Padding goes through its setter, while the other values are assigned directly.
            set_tangle_padding(r.padding);
            prm::tgvas = r.tgvas, prm::tgspace = r.tgspace, prm::tgfuzz = r.tgfuzz,
            prm::tg1offset = r.tg1offset;
            prm::tgzlow = r.tgzlow, prm::tgzhigh = r.tgzhigh;
            break;
        }
        case kTanglePadding:
            // Without a value the state is only printed; with one it is set first, so the line
            // shows the new state.
            if (args.count() == 2) set_tangle_padding(args.integer(2));
            print_printf("tangle padding %s\n", tangle_padding ? "on" : "off");
            break;
    }
}

// Translates Conway notation into a calculator program, prints it as the `tangle` command that
// would do the same, and runs it. The word `template` is tried before the notation and sets the
// name suffix instead.
COMMAND_HANDLER(conway_command) {
    if (args.option(1, kConwayWords)) {
        if (set_template_name_suffix(args.word(2)))
            print_printf("template name suffix set to `%s'\n", template_name_suffix.c_str());
        return;
    }
    if (args.count() == 0) {
        report_message("needs the Conway notation");
        return;
    }
    const std::optional<std::string> program = parse_conway_notation(args.word(1));
    if (!program) return;
    print_printf("tangle %s\n", program->c_str());
    run_tcalc_string(program->c_str());
}

// Draws one tangle scaled to fit its cell, then its label. The extent and the scale are kept in
// the tangle and worked out again only when extent_valid is off, so code that moves its beads must
// clear that flag.
void draw_tangle_in_cell(Tangle* t, const char* label) {
    if (!t->extent_valid) {
        centre_tangle(t->extent_min, t->extent_max, t);
        // The larger of the x and y extents sets the scale: for 4 and 2 it is 0.25, k becomes
        // 0.75, and a bead at x = 4 is drawn at 3. An extent of zero, as for a single point, falls
        // back to 1 and avoids the division.
        const double m = std::max(t->extent_max.x, t->extent_max.y);
        t->display_scale = m > 0 ? 1.0 / m : 1.0;
        t->extent_valid = 1;
    }
    glPushMatrix();
    const double k = 3 * t->display_scale;
    glScaled(k, k, k);
    call_display_list(7);
    for (TangleBead* b = t->head; b; b = b->next) {
        // each segment once: from the bead to a neighbour that comes later in memory order
        if (b->a && b->a > b) draw_cylinder_between(b->position, b->a->position, prm::cradius);
        if (b->b && b->b > b) draw_cylinder_between(b->position, b->b->position, prm::cradius);
    }
    call_display_list(1);
    for (TangleBead* b = t->head; b; b = b->next) draw_bead_sphere(b->position, prm::bradius);
    glPopMatrix();
    // The label is drawn after the matrix is restored, so its place does not depend on the
    // tangle's scale. Lighting is off for it and comes back only if it was on.
    const GLboolean lit = glIsEnabled(GL_LIGHTING);
    glDisable(GL_LIGHTING);
    draw_bitmap_text_with_markup(label, 1, Point{3, -3, 1.02});
    if (lit) glEnable(GL_LIGHTING);
}

}  // namespace

// Draws the whole stack, one viewport per tangle. The drawing mode and the two radii are shared
// with the other drawing code, so they are saved first and put back before the buffers are
// swapped; a new early return would have to restore them as well.
void tangle_calc_display_function() {
    const unsigned int saved_mode = render::knot_drawing_mode;
    const double saved_cradius = prm::cradius, saved_bradius = prm::bradius;
    set_knot_drawing_mode(18);
    prm::cradius = 0.06;
    prm::bradius = 0.18;
    WindowGeometry g = platform_window_geometry();
    check_gl_error("tcalc 3");
    glViewport(0, 0, g.width / 4, g.height / 4);
    check_gl_error("tcalc 3a");
    check_gl_error("tcalc 3b");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    check_gl_error("tcalc 3c");
    g = platform_window_geometry();
    check_gl_error("tcalc 2");
    const int n = tangle_stack_count;
    if (n > 0) {
        // The smallest square grid that holds n cells: five tangles need 3 by 3.
        const int cells = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        const int cw = g.width / cells, ch = g.height / cells;
        Tangle* t = tangle_stack_top;
        for (int i = 0; i < n; i++, t = t->next) {
            // The count and the linked list are kept separately; if the list ends early, drawing
            // stops instead of following a null pointer.
            if (!t) {
                std::fprintf(stderr, "\n\n\n **** This can't happen in tangle_calc_display_function()!\n");
                break;
            }
            // Viewports are measured from the lower left, so the top of the stack appears at the
            // bottom right and later entries go left, then up. In a 3 by 3 grid entry 4 gets
            // column 1, row 1.
            glViewport(cw * (cells - 1 - i % cells), ch * (i / cells), cw, ch);
            char label[32];
            std::snprintf(label, sizeof label, "`H%d", i);
            draw_tangle_in_cell(t, label);
        }
    }
    set_knot_drawing_mode(saved_mode);
    prm::cradius = saved_cradius;
    prm::bradius = saved_bradius;
    check_gl_error("tcalc 1");
    // Gives the full window back to whatever is drawn next, as the loop leaves the last cell's
    // viewport set.
    glViewport(0, 0, g.width, g.height);
    glDisable(GL_SCISSOR_TEST);
    platform_swap_buffers();
}

// Does nothing without graphics or when mode 4 is already on, so a repeated entry does not call
// save_restore_drawing_state again.
void enter_tcalc_mode() {
    if (!core::graphics_on || ui::interaction_mode == 4) return;
    set_interaction_mode(4);
    save_restore_drawing_state(0);
    set_tcalc_mode(1);
}

void leave_tcalc_mode() {
    set_interaction_mode(0);
    set_tcalc_mode(0);
}

// Turns the mode on before applying the operator, so a key also works when another mode was
// active.
void tcalc_button_pressed(char ch) {
    set_interaction_mode(4);
    set_tcalc_mode(1);
    apply_tangle_operator(ch);
}

// Connects the calculator to the rest of the program: the random-tangle runner, the holder
// listeners and markers, both commands, the display callback of mode 4 and the page's enter and
// leave actions.
void register_tangle_commands() {
    // `random tangle` builds its random program with the calculator
    set_random_tangle_runner([](const char* program) {
        run_tcalc_string(program);
        return true;
    });
    install_tangle_holder_listeners();
    install_tangle_holder_marker_source();
    register_command("conway", conway_command);
    register_command("tangle,tang", tangle_command);
    InteractionModeCallbacks calc;
    calc.display = tangle_calc_display_function;
    set_interaction_mode_callbacks(4, calc);
    PanelPageActions page;
    page.enter = [](unsigned) { enter_tcalc_mode(); };
    page.leave = [](unsigned subpanel) {
        if (subpanel == 1) leave_tcalc_mode();
    };
    set_panel_page_actions(kPageTC, page);
}
