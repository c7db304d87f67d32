/*
 * Builds the lattice page of the control panel and ties its sliders, buttons and radios to the
 * simulation's global settings. The widgets are bound to those variables, and the callbacks carry
 * a new value onward, either directly into the current knot or as a command string. After the
 * widgets exist, the build applies z once, sets the critical-value indicator and schedules the
 * scripts that run later. Further down, the command sub-words change which sites are displayed and
 * in what colours, using the same show flags as the panel.
 */
#include "lattice/bfacf_panel.h"

#include <cstdint>
#include <optional>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/timed_commands.h"
#include "lattice/bfacf_command.h"
#include "lattice/bfacf_front.h"
#include "lattice/bfacf_statistics.h"
#include "lattice/lattice_moves.h"
#include "lattice/lattice_obstacles.h"
#include "render/colours.h"
#include "render/materials.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace lattice;

namespace {

constexpr unsigned kClkPage = 1u << kPageClk;
// One bit per sub-panel, so a widget can belong to several of them by OR-ing the bits.
constexpr unsigned kBasic = 1, kFancy = 2, kDemos = 4, kLoad = 8, kNew = 16;
constexpr unsigned kFirstThree = kBasic | kFancy | kDemos;
// With every bit set, a widget stays in place whichever sub-panel is showing.
constexpr unsigned kEverySubpanel = 0xffffffffu;
// Red is in the lowest byte and blue in the third, the reverse of the usual reading order of a hex
// colour.
constexpr uint32_t kGreen = 0xff33ff44u;  // red 68, green 255, blue 51
constexpr int kDoubleSlider = kSliderHorizontal | kSliderLinear;
constexpr int kStepSlider = kSliderHorizontal | kSliderLog;

bool built = false;
PanelObject* fine_z_slider = nullptr;
PanelObject* critical_title = nullptr;

// Makes the same call as the "from z" button, so both z sliders and that button take one path.
void z_moved() { bfacf_apply_z(-1, false); }

// Copies the global z and the three probabilities into each component of the knot. Without a knot
// only the globals hold the new values.
void probabilities_moved() {
    if (!clkp) return;
    for (_comp* c = clkp->first_component; c; c = c->next) {
        c->z = bfacf_z;
        set_component_probabilities(*c, bfacf_p_minus2, bfacf_p_zero, bfacf_p_plus2);
    }
}

// The case numbers are the arguments given to the buttons in add_clk_panel_objects, so the two
// must change together.
void bfacf_take_action(int which) {
    switch (which) {
        case 0: bfacf_apply_z(-1, false); break;
        case 1: execute_command_string("bfacf prob 0 1 0"); break;
        case 2: execute_command_string("bfacf prob 1 1 0"); break;
        case 3:
            // the toggle has flipped already: on means start
            if (!bfacf_guard()) {
                // The press has already set the flag to 1; without this reset and redraw the
                // button would show a run that never started.
                bfacf_is_running = 0;
                redraw_control_panel();
                return;
            }
            execute_command_string(bfacf_is_running ? "bfacf run" : "bfacf stop");
            break;
        case 4:
            execute_command_string("bfacf step 0");
            post_view_redisplay();
            break;
        default: break;
    }
}

void bfacf_set_subpanel(int mask) { show_panel_page(kClkPage, (unsigned)mask); }

// The setting is kept twice: as a global that outlives the knot, and as a flag inside the current
// knot if there is one.
void bfacf_set_energy(int, int* value) {
    bfacf_energy_switch = *value;
    if (clkp) clkp->energy_filter = *value != 0;
}

void bfacf_set_show(int, int*) { apply_bfacf_show_flags(); }

// Swaps the function pointer that carries out a move, so the choice takes effect without
// rebuilding the knot.
void method_chosen(int, int* value) { pfun_perform_move = lattice_step_for_method(*value); }

void plot_chosen(int, int*) { bfacf_plot_report(); }

void title(const char* text, double x, double y, double width, double height, unsigned subpanels) {
    add_panel_title_in_subpanel(text, kClkPage, subpanels, x, y, width, height);
}

// Exactly one of value and int_value is expected to be non-null: the step size uses the integer,
// the other sliders the double.
void slider(int kind, double* value, int* int_value, const char* label, SliderCallback callback, double y,
            double minimum, double maximum) {
    add_panel_slider_in_subpanel(kind, value, int_value, label, callback, kClkPage, 4, y, 10, 152, minimum,
                                 maximum, kFirstThree);
}

void green_button(const char* label, ButtonCallback callback, int argument, double x, double y, double width,
                  double height, unsigned subpanels) {
    add_panel_button_in_subpanel(nullptr, callback, argument, label, label, ui::panel_button_colour, x, y,
                                 width, height, kGreen, kClkPage, subpanels);
}

}  // namespace

void lattice::add_clk_panel_objects() {
    if (built) return;
    built = true;
    // The titles can share one position because each belongs to a single sub-panel, and the
    // switching buttons pass one bit at a time.
    title("Cubic Lattice Knots Basic", 4, 275, 60, 15, kBasic);
    title("Cubic Lattice Knots Fancy", 4, 275, 60, 15, kFancy);
    title("Cubic Lattice Knots Demos", 4, 275, 60, 15, kDemos);
    title("Cubic Lattice Knots Load", 4, 275, 60, 15, kLoad);
    slider(kDoubleSlider, &bfacf_z, nullptr, " z", z_moved, 18, 0, 1);
    // Bound to the same variable as the slider above but ending at 0.2134, so the same track is
    // about 4.7 times finer: z = 0.1 lies at 10% of the upper one and 47% of this one. The pointer
    // is kept for the indicator.
    fine_z_slider = add_panel_slider_in_subpanel(kDoubleSlider, &bfacf_z, nullptr, " z", z_moved, kClkPage, 4,
                                                 30, 10, 152, 0, kCriticalFugacity, kFirstThree);
    critical_title =
        add_panel_title_in_subpanel("over critical value", kClkPage, kFirstThree, 24, 27.7, 60, 15);
    if (critical_title) critical_title->hidden = 1;
    slider(kDoubleSlider, &bfacf_p_plus2, nullptr, " p(+2)", probabilities_moved, 42, 0, 1);
    slider(kDoubleSlider, &bfacf_p_zero, nullptr, " p(0)", probabilities_moved, 54, 0, 1);
    slider(kDoubleSlider, &bfacf_p_minus2, nullptr, " p(-2)", probabilities_moved, 66, 0, 1);
    title("set probs: ", 4, 75.7, 22, 15, kFirstThree);
    green_button("from z", bfacf_take_action, 0, 28, 78, 25, 8, kFirstThree);
    green_button("0 only", bfacf_take_action, 1, 57, 78, 25, 8, kFirstThree);
    green_button("reduce", bfacf_take_action, 2, 86, 78, 25, 8, kFirstThree);
    add_panel_radio_with_callback(1, &bfacf_energy_switch, " energy", bfacf_set_energy, kClkPage, kFirstThree,
                                  115, 78, 7, 7);
    slider(kDoubleSlider, &bfacf_nap, nullptr, " nap", nullptr, 90, -0.1, 1.5);
    // a step size spans six decades: a logarithmic track keeps the small sizes reachable
    slider(kStepSlider, nullptr, &bfacf_step_size, " step size", nullptr, 102, 1, 1000000);
    add_panel_button_in_subpanel(nullptr, bfacf_take_action, 4, "step", "step", ui::panel_button_colour, 4,
                                 114, 25, 8, ui::panel_button_colour, kClkPage, kFirstThree);
    // The button is bound to bfacf_is_running, which is why case 3 of bfacf_take_action reads the
    // state after the flip.
    add_panel_button_in_subpanel(&bfacf_is_running, bfacf_take_action, 3, "stop", "run",
                                 ui::panel_button_colour, 33, 114, 25, 8, ui::panel_button_colour, kClkPage,
                                 kFirstThree);
    title("Show:", 4, 161, 102.2, 20, kFirstThree);
    add_panel_radio_with_callback(1, &bfacf_show_flags,
                                  " knot| occupied| empty| length | R of G| ACN / space writhe",
                                  bfacf_set_show, kClkPage, kFirstThree, 4, 126.715, 6.857, 41.142);
    title("Simulation method:", 58, 161, 102.2, 20, kFirstThree);
    add_panel_radio_with_callback(0, &bfacf_method, " BFACF | KJC | move 0", method_chosen, kClkPage,
                                  kFirstThree, 58, 147.286, 6.857, 20.571);
    title("Plot:", 112, 161, 102.2, 20, kFirstThree);
    // The order of the labels fixes the stored codes, 1 for nothing, 2 for length, doubling up to
    // 128 for vtos; plot_kind_name and bfacf_push_plot_value depend on it.
    add_panel_radio_with_callback(0, &bfacf_plot_kind,
                                  " nothing| length| R of G| ACN| swrithe| entropy| stos| vtos", plot_chosen,
                                  kClkPage, kFirstThree, 112, 113.001, 6.857, 54.856);
    green_button("CLK Basic", bfacf_set_subpanel, kBasic, 4, 4, 34, 10, kEverySubpanel);
    green_button("CLK Fancy", bfacf_set_subpanel, kFancy, 42, 4, 34, 10, kEverySubpanel);
    green_button("CLK Demos", bfacf_set_subpanel, kDemos, 80, 4, 34, 10, kEverySubpanel);
    green_button("CLK NEW!!", bfacf_set_subpanel, kNew, 118, 4, 34, 10, kEverySubpanel);

    bfacf_apply_z(-1, false);
    // Must follow the widget calls, since it works through the two pointers they set.
    update_critical_value_indicator();
    // The delays, not the order of these lines, decide the sequence: boxes, basic, demos, load.
    schedule_timed_command(.5, "<bfacf/init-load.pxs");
    schedule_timed_command(.2, "<bfacf/init-basic.pxs");
    schedule_timed_command(.1, "<bfacf/init-boxes.pxs");
    schedule_timed_command(.3, "<bfacf/init-demos.pxs");
}

void lattice::update_critical_value_indicator() {
    if (!core::graphics_on || !core::control_panel_enabled) return;
    // Equality is not over, so the fine slider can reach its right end without greying itself.
    const bool over = bfacf_z > kCriticalFugacity;
    if (fine_z_slider) fine_z_slider->enabled = over ? 0 : 1;
    if (critical_title) critical_title->hidden = over ? 0 : 1;
    redraw_control_panel();
}

bool lattice::critical_value_title_shown() { return critical_title && !critical_title->hidden; }

namespace {

constexpr OptionRow<int> kShowWords[] = {{"occupied", 2}, {"empty", 4}, {"both", 6}};

void show_sites(const CommandArgs& args) {
    if (args.count() >= 2) {
        if (const std::optional<int> bits = match_option_row(args.word(2), kShowWords)) {
            // This replaces the whole set: "both" leaves 2 + 4 = 6 and clears the bits of the
            // other show choices.
            bfacf_show_flags = *bits;
            prm::dirty = 1;
            return;
        }
    }
    // Work on copies, so a region that fails to parse leaves the displayed one as it was.
    IntPoint low = lattice_display_min, high = lattice_display_max;
    if (!get_bfacf_min_max(args, low, high, true)) return;
    lattice_display_min = low;
    lattice_display_max = high;
    prm::dirty = 1;
}

constexpr OptionRow<int> kColourWords[] = {{"empty", 0}, {"occupied", 1}};

}  // namespace

void lattice::bfacf_subword_latshow(const CommandArgs& args) { show_sites(args); }
void lattice::bfacf_subword_show(const CommandArgs& args) { show_sites(args); }

void lattice::bfacf_subword_colour(const CommandArgs& args) {
    prm::dirty = 1;
    if (args.count() < 3) return;
    const std::optional<int> which = match_option_row(args.word(2), kColourWords);
    if (!which) return;
    Point& colour = *which ? lattice_occupied_colour : lattice_empty_colour;
    int red, green, blue;
    double r, g, b;
    // A colour that cannot be parsed leaves the old one; of the results only the doubles are kept.
    if (!parse_colour_spec_rgb_ints(args.word(3), &red, &green, &blue, &r, &g, &b)) return;
    colour = {r, g, b};
}
