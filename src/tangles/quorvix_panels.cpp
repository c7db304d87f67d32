/*
 * Builds two control-panel pages for the tangle solver and carries out what their buttons and
 * sliders ask for. enter_quorvix_page_paths is the way in: it stops a running relaxation, picks
 * the solver variant and builds the page on its first visit. The widgets get the addresses of
 * fields in the shared quorvix_dyna, and the slider callbacks read their values there before they
 * set parameters or the sphere radius. On the example page a button's item number becomes a file
 * name, and that file is loaded.
 */
#include "tangles/quorvix_panels.h"
#include "tangles/tsolver_command.h"

#include <cstdio>
#include <string>

#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "io/load.h"
#include "physics/utility_sphere.h"
#include "tangles/quorvix_solver_panels.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace tangles;

namespace tangles {
// The builders hand out addresses of its fields, so it has to stay this one object; a reset
// assigns to it in place.
QuorvixDynaSettings quorvix_dyna;
}  // namespace tangles

namespace {

constexpr unsigned kQuorvixPageBit = 1u << kPageQuorvix;
constexpr unsigned kDynaSubpanel = 2;
constexpr unsigned kExamplesSubpanel = 16;
constexpr int kDynaSliderKind = 385;
constexpr int kIntegerSliderKind = 2434;
constexpr int kRadiusSliderKind = 129;
// Must equal the three label tables together, 10 + 30 + 23, because example_label indexes them
// without a check of its own.
constexpr int kExampleCount = 63;

// Set at the first build and left alone by reset_quorvix_panels, so that a later visit does not
// add the same widgets twice.
bool dyna_built = false, examples_built = false;
PanelObject* radius_slider = nullptr;
PanelObject* example_buttons[kExampleCount] = {};

constexpr const char* kReactionLabels[] = {"011", "022", "033", "044", "055",
                                           "066", "077", "088", "099", "126"};
constexpr const char* kNeighbourLabels[] = {
    "000-07", "000-11", "000-20", "000-30",  "000-70",  "001-10", "001-25",  "001-50", "002-10",  "002-25",
    "002-50", "003-10", "003-25", "003-50",  "004-25",  "004-50", "005-25",  "006-20", "007-20",  "007-99",
    "008-99", "009-89", "010-77", "016-333", "020-200", "020-99", "056-251", "082-43", "096-268", "102-10"};
constexpr const char* kShortestLabels[] = {"1-1_3-1_D2", "1-1_3-2_D2",
                                           "1-1_5-3_D2", "1-1_7-1_D3",
                                           "1-1_7-6_D3", "13-1_13-12_D12",
                                           "2tref_D3",   "3-1_5-1_D1+2",
                                           "5-1_5-4_D4", "5-3_13-8_D2",
                                           "5-4_3-1_D3", "9-1_9-8_D8",
                                           "A",          "B",
                                           "C",          "D8",
                                           "E",          "F",
                                           "J",          "M",
                                           "N",          "P",
                                           "Q"};

// Items 0 to 9 use the first table, 10 to 39 the second and 40 to 62 the third; item 12 gives
// kNeighbourLabels[2], "000-20". The caller must have checked the range.
const char* example_label(int item) {
    if (item < 10) return kReactionLabels[item];
    if (item < 40) return kNeighbourLabels[item - 10];
    return kShortestLabels[item - 40];
}

// Passes the value in two forms; the integer one is cut toward zero, so 1.5 goes out as 1 and 1.5.
void set_parameter(const char* name, double value) { set_parameter_by_name(name, int(value), value); }

// Both sides write the same "hooke" and "charge" parameters, so the pair set last is in force:
// moving an inside slider replaces outside values even while the outside is relaxing.
void inside_values_changed() {
    set_parameter("hooke", quorvix_dyna.inside_hooke);
    set_parameter("charge", quorvix_dyna.inside_charge);
}
void outside_values_changed() {
    set_parameter("hooke", quorvix_dyna.outside_hooke);
    set_parameter("charge", quorvix_dyna.outside_charge);
}

void radius_changed() {
    if (quorvix_settings.variant != 1) {
        report_message("!Feature available only in Quorvix-X");
        return;
    }
    set_utility_sphere_radius(quorvix_dyna.sphere_radius);
    post_view_redisplay();
}

// The slider is hidden while the radius is automatic; the panel has to be redrawn for the change
// to show.
void auto_radius_changed(int, int* value) {
    if (radius_slider) radius_slider->hidden = *value ? 1 : 0;
    print_output_text(*value ? "\nSphere radius will be chosen by Quorvix automatically\n\n"
                             : "\nSphere radius will be set to slider value\n\n");
    redraw_control_panel();
}

void dyna_button(int kind) { quorvix_dyna_relax(kind); }

}  // namespace

// The flag of the chosen kind must already hold the wanted state: kinds 0, 1 and 3 read it to
// decide whether to run "go" and clear the other two flags, so at most one stays set. With that
// flag at 0 the set-up is still done, but nothing is started.
void quorvix_dyna_relax(int kind) {
    // The old value is put back after the switch, so a new case has to end in break; a return
    // would leave the program silent.
    const int silent = prm::silent;
    set_parameter("silent", 1);
    execute_command_string("go 0");
    // Cleared for all kinds, since 2 and 3 do not set a wall again and would otherwise keep the
    // one from an earlier inside or outside run.
    set_parameter("wall", 0);
    QuorvixDynaSettings& d = quorvix_dyna;
    switch (kind) {
        case 0:
            d.outside = d.all = 0;
            inside_values_changed();
            execute_command_string("mass insphere 1");
            execute_command_string("mass outsphere 0");
            execute_command_string("mass on");
            set_parameter("walindex", 101);
            set_parameter("wall", 1);
            if (d.inside) execute_command_string("go");
            break;
        case 1:
            d.inside = d.all = 0;
            outside_values_changed();
            execute_command_string("mass insphere 0");
            execute_command_string("mass outsphere 1");
            execute_command_string("mass on");
            set_parameter("walindex", 102);
            set_parameter("wall", 1);
            if (d.outside) execute_command_string("go");
            break;
        case 2:
            d.inside = d.outside = d.all = 0;
            execute_command_string("mass off");
            break;
        case 3:
            d.inside = d.outside = 0;
            outside_values_changed();
            execute_command_string("mass off");
            if (d.all) execute_command_string("go");
            break;
        default: break;
    }
    set_parameter("silent", silent);
}

void build_quorvix_dyna_panel() {
    // Without graphics dyna_built stays false, so a later call can still build the page.
    if (dyna_built || !core::graphics_on) return;
    dyna_built = true;
    const unsigned page = kQuorvixPageBit, sub = kDynaSubpanel;
    const uint32_t colour = ui::panel_button_colour;
    QuorvixDynaSettings& d = quorvix_dyna;
    add_panel_title_in_subpanel("Quorvix-Dyna", page, sub, 4, 275, 60, 15);
    add_panel_button_in_subpanel(&d.inside, dyna_button, 0, "stop relaxing", "relax inside", colour, 4, 263,
                                 48, 10, colour, page, sub);
    add_panel_title_in_subpanel("using parameters:", page, sub, 56, 263, 48, 10);
    add_panel_slider_in_subpanel(kDynaSliderKind, &d.inside_charge, nullptr, " charge", inside_values_changed,
                                 page, 4, 251, 10, 74, 0.01, 2, sub);
    add_panel_slider_in_subpanel(kDynaSliderKind, &d.inside_hooke, nullptr, " hooke", inside_values_changed,
                                 page, 82, 251, 10, 74, 0.01, 2, sub);
    add_panel_button_in_subpanel(&d.outside, dyna_button, 1, "stop relaxing", "relax outside", colour, 4, 227,
                                 48, 10, colour, page, sub);
    add_panel_title_in_subpanel("using parameters:", page, sub, 56, 227, 48, 10);
    add_panel_slider_in_subpanel(kDynaSliderKind, &d.outside_charge, nullptr, " charge",
                                 outside_values_changed, page, 4, 215, 10, 74, 0.01, 2, sub);
    add_panel_slider_in_subpanel(kDynaSliderKind, &d.outside_hooke, nullptr, " hooke", outside_values_changed,
                                 page, 82, 215, 10, 74, 0.01, 2, sub);
    add_panel_button_in_subpanel(&d.all, dyna_button, 3, "stop relaxing", "relax all", colour, 4, 191, 48, 10,
                                 colour, page, sub);
    add_panel_slider_in_subpanel(kIntegerSliderKind, nullptr, &prm::dstep, " dstep", nullptr, page, 4, 167,
                                 10, 74, 1, 10, sub);
    add_panel_title_in_subpanel("Sphere radius (Quorvix-X only)", page, sub, 4, 146, 40, 10);
    add_panel_radio_with_callback(1, &d.auto_radius, " auto set", auto_radius_changed, page, sub, 4, 131, 8,
                                  8);
    radius_slider = add_panel_slider_in_subpanel(kRadiusSliderKind, &d.sphere_radius, nullptr, " radius",
                                                 radius_changed, page, 35, 131, 10, 121, 1, 14, sub);
    // Makes the slider agree with the radio's present state. Calling auto_radius_changed instead
    // would also print its message and redraw.
    if (radius_slider) radius_slider->hidden = d.auto_radius ? 1 : 0;
}

// Item 0 gives "rpath011.k", item 12 "neigh000-20.k" and item 40 "spath1-1_3-1_D2.k". The text
// sits in one static buffer, so it lasts until the next call that forms a name; copy it to keep it
// longer.
const char* quorvix_example_file(int item) {
    static char name[64];
    if (item < 0 || item >= kExampleCount) return "";
    std::snprintf(name, sizeof name,
                  item < 10   ? "rpath%s.k"
                  : item < 40 ? "neigh%s.k"
                              : "spath%s.k",
                  example_label(item));
    return name;
}

void load_quorvix_example(int item) {
    if (item < 0 || item >= kExampleCount) {
        report_message("!This can't happen!");
        return;
    }
    if (quorvix_dyna.example_switch) execute_command_string("panel set quorvix 3");
    // the file name comes from the fixed tables of the examples
    load_command_worker(quorvix_example_file(item));
}

void build_quorvix_examples_panel() {
    if (examples_built || !core::graphics_on) return;
    examples_built = true;
    const unsigned page = kQuorvixPageBit, sub = kExamplesSubpanel;
    const uint32_t colour = ui::panel_button_colour;
    print_output_text("Adding Quorvix-X examples panel objects.\n");
    add_panel_title_in_subpanel("Quorvix-X examples", page, sub, 4, 275, 60, 15);
    add_panel_title_in_subpanel("3D reaction paths up to Nth knot", page, sub, 4, 263, 60, 15);
    // y is the height of the last row, and a new row takes 14 off before it is placed, so 263 + 3
    // puts the first row at 252, which is 11 below its title. The section helper keeps the same
    // spacing: 15 down to the title, 3 back up.
    double x = 4, y = 263 + 3, width = 27.2;
    int counter = 0;
    auto section = [&](const char* title) {
        y -= 15;
        add_panel_title_in_subpanel(title, page, sub, 4, y, 60, 15);
        y += 3;
        counter = 0;
    };
    for (int a = 0; a < kExampleCount; ++a) {
        if (a == 10) section("Toplogical neighbourhoods of Nth knot");
        if (a == 40) section("Shortest paths");
        bool new_row = false;
        if (a < 40) {
            new_row = counter % 5 == 0;
            // Columns and gaps of 4 share a width of 160: five columns give (160 - 24) / 5 = 27.2.
            // The formula below gives 35 for four columns and 15.5 for eight.
            width = (6 * -4 + 160) / 5.0;
        } else {
            const int columns = a < 52 ? 4 : 8;
            // Four-button rows start at 40, 44 and 48; the short labels from 52 on go eight to a
            // row, starting at 52 and 60, where a % 8 is 4.
            new_row = a == 40 || a == 44 || a == 48 || (a > 51 && a % 8 == 4);
            width = ((columns + 1) * -4 + 160) / double(columns);
        }
        if (new_row) {
            x = 4;
            y -= 14;
        }
        counter++;
        PanelObject* button = add_panel_button_in_subpanel(nullptr, load_quorvix_example, a, example_label(a),
                                                           "", colour, x, y, width, 10, colour, page, sub);
        example_buttons[a] = button;
        // an example whose file is not on the read path stays hidden
        if (button && !file_exists_on_read_path(quorvix_example_file(a))) button->hidden = 1;
        x += width + 4;
    }
    add_panel_radio_with_callback(1, &quorvix_dyna.example_switch, " switch to Quorvix-X upon load", nullptr,
                                  page, sub, 4, y - 14, 30, 6);
    execute_command_string("<quorvix_examples.pxs");
}

// The relaxation is stopped before the variant changes. Subpanel 4 selects variant 2, subpanels 8
// and 16 select variant 1, and subpanel 2 keeps the current one. Without graphics the variant is
// left as it is too.
void enter_quorvix_page_paths(unsigned subpanel) {
    if (!core::graphics_on) return;
    quorvix_dyna_relax(2);
    if (subpanel == 4) quorvix_settings.variant = 2;
    if (subpanel == 8 || subpanel == kExamplesSubpanel) quorvix_settings.variant = 1;
    build_quorvix_r_panel();
    build_quorvix_x_panel();
    if (subpanel == kDynaSubpanel) build_quorvix_dyna_panel();
    if (subpanel == kExamplesSubpanel) build_quorvix_examples_panel();
}

// Puts the default values back; widgets already built stay, as do the flags that record them.
void reset_quorvix_panels() { quorvix_dyna = QuorvixDynaSettings{}; }
