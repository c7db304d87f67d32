/*
 * Fills the surface page with colouring radios, sliders and buttons, and connects the surface,
 * dynamics and main pages to the functions that build them on entry. Controls are bound by pointer
 * to the drawing parameters, and a change goes through a callback that marks the view dirty and
 * posts a redisplay. The camera group gets its controls through small adapter functions stored in
 * a table of makers. Registration therefore has to come before a page is first entered.
 */
#include "ui/surface_panel.h"

#include <utility>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/window_requests.h"
#include "render/camera.h"
#include "render/knot_drawer.h"
#include "ui/component_panel.h"
#include "ui/dynamics_panel.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace ui;

namespace {

// Guards build_surface_panel, which is called at each entry to the page.
bool built = false;

void redisplay_view() {
    // The flag is set before the redisplay is posted, so the view already counts as changed when
    // it is drawn.
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

// Shared by both colouring radios; choosing the mode already in force costs no redraw.
void colouring_mode_changed(int old_value, int* value) {
    if (old_value != *value) redisplay_view();
}

// Each row sets just one of value and int_value and leaves the other null; " vcn  " is the integer
// row.
struct SliderRow {
    int kind;
    double* value;
    int* int_value;
    const char* label;
    double y, minimum, maximum;
};

// ---------------------------------------------------------------------------
// The makers the camera group borrows

// Radio callbacks without arguments, found by the value they are bound to.
std::vector<std::pair<int*, void (*)()>> plain_radio_callbacks;

// The panel hands back only the bound pointer, so that is the key. Two radios bound to one
// variable would run both callbacks at either click. A callback must not create radios with
// callbacks, since growing the vector would invalidate this loop.
void call_plain_radio_callback(int, int* value) {
    for (const auto& [bound, callback] : plain_radio_callbacks)
        if (bound == value && callback) callback();
}

void make_title(const char* text, unsigned page, double x, double y, double w, double h) {
    add_panel_title(text, page, x, y, w, h);
}

// Camera sliders hold doubles only, so the integer pointer is always null.
void make_slider(int kind, double* value, const char* label, void (*callback)(), unsigned page, double x,
                 double y, double h, double w, double minimum, double maximum) {
    add_panel_slider(kind, value, nullptr, label, callback, page, x, y, h, w, minimum, maximum);
}

void make_radio(int* value, const char* labels, void (*callback)(), unsigned page, unsigned subpanel,
                double x, double y, double w, double h) {
    // Without a callback nothing is recorded and the radio gets a null one, which spares a useless
    // search on each click.
    if (callback) plain_radio_callbacks.emplace_back(value, callback);
    add_panel_radio_with_callback(0, value, labels, callback ? call_plain_radio_callback : nullptr, page,
                                  subpanel, x, y, w, h);
}

// The builders come first, as the component rows must exist before they can be rebound. Rebinding
// runs at each entry, not just the first.
void enter_surf(unsigned) {
    build_surface_panel();
    build_camera_settings_panel();
    rebind_component_rows_if_moved();
}

// Registered for two pages, so build_dynamics_panel is called again and again and has to bear
// repeated calls.
void enter_dynamics(unsigned) { build_dynamics_panel(); }

}  // namespace

void build_surface_panel() {
    if (built) return;
    built = true;
    const unsigned page = kSurfPageBit;
    add_panel_title("Surface properties", page, 4, 275, 40, 10);
    add_panel_title("colouring mode:", page, 4, 263, 60, 15);
    add_panel_title("smooth tubes", page, 4, 257, 40, 15);
    add_panel_title("cylinders", page, 44, 257, 40, 15);
    // This radio sits under "smooth tubes" and sets scmode; the next sits under "cylinders" and
    // sets ccmode.
    add_panel_radio_with_callback(0, &prm::scmode, " mat| auto| fancy", colouring_mode_changed, page, 1, 6,
                                  240.5, 6.857, 20.571);
    add_panel_radio_with_callback(0, &prm::ccmode, " mat| auto| fancy", colouring_mode_changed, page, 1, 45,
                                  240.5, 6.857, 20.571);
    // Rows with the logarithmic kind need a minimum above zero; here these are 0.02 and 1.
    constexpr int kLog = 0x81, kLinear = 0x82;
    // Rows are 12 apart and sliders 10 high, leaving a gap of 2. A row added in the middle means
    // moving the y of those below it.
    const SliderRow sliders[] = {
        {kLinear, &prm::hstart, nullptr, " hstart", 228.5, 0, 360},
        {kLinear, &prm::hincr, nullptr, " hincr", 216.5, -180, 180},
        {kLinear, &prm::saturation, nullptr, " satur", 204.5, 0, 1},
        {kLinear, &prm::value, nullptr, " value", 192.5, 0, 1},
        {kLog, &prm::sradius, nullptr, " sradius", 180.5, 0.02, 2},
        {kLog, &prm::cradius, nullptr, " cradius", 168.5, 0.02, 2},
        {kLinear, &prm::broff, nullptr, " broff", 156.5, -4, 6},
        {kLinear, nullptr, &prm::vcn, " vcn  ", 144.5, 0, 14},
        {kLinear, &prm::vcA, nullptr, " vcA  ", 132.5, -2, 2},
        {kLinear, &prm::vcphi, nullptr, " vcphi", 120.5, 0, 6.283185307179586},
        {kLinear, &prm::bezcpp, nullptr, " bezcpp", 108.5, 0, 1.5},
        {kLinear, &prm::twist, nullptr, " twist", 96.5, -300, 300},
        {kLog, &prm::fscale, nullptr, " fscale", 84.5, 1, 2000},
        {kLog, &prm::cluster_radius, nullptr, " cluster", 72.5, 0.02, 1.5},
    };
    for (const SliderRow& r : sliders)
        add_panel_slider(r.kind, r.value, r.int_value, r.label, redisplay_view, page, 4, r.y, 10, 152,
                         r.minimum, r.maximum);
    // the subpanel navigation
    add_panel_button_in_subpanel(nullptr, show_surface_subpanel, 1, "--> Advanced", "", panel_button_colour,
                                 4, 4, 42, 10, panel_button_colour, page, 1);
    // The last argument is a subpanel mask and the code an index: mask 2 is subpanel 1, whose
    // button leads to 2. Together the three navigation buttons form a ring, 0 to 1 to 2 and back
    // to 0.
    add_panel_button_in_subpanel(nullptr, show_surface_subpanel, 2, "--> More", "", panel_button_colour, 4, 4,
                                 42, 10, panel_button_colour, page, 2);
    add_panel_button_in_subpanel(nullptr, show_surface_subpanel, 0, "--> Basic", "", panel_button_colour, 4,
                                 4, 42, 10, panel_button_colour, page, 4);
    add_panel_button_in_subpanel(nullptr, enable_per_component_settings, 1, "enable", "", panel_button_colour,
                                 56, 4, 40, 10, panel_button_colour, page, 2);
    add_panel_button_in_subpanel(nullptr, enable_per_component_settings, 2, "draw flat", "",
                                 panel_button_colour, 108, 4, 40, 10, panel_button_colour, page, 2);
    build_component_rows();
    update_component_panel();
}

// Turns the index into a mask, so n = 2 shows the items made with subpanel mask 4.
void show_surface_subpanel(int n) { show_panel_page(kSurfPageBit, 1u << n); }

void enable_per_component_settings(int which) {
    // Code 2 runs the same command a user could type; any other code switches on the per-component
    // settings. Both end with a redisplay.
    if (which == 2) {
        execute_command_string("draw flat");
    } else {
        prm::itw = 1;
        use_per_component_tube_resolution();
        use_per_component_radii();
        print_output_text("\n\n *** per-component settings enabled\n    click `reset' button to disable\n");
    }
    redisplay_view();
}

void register_surface_and_dynamics_pages() {
    // The makers must be in place before enter_surf builds the camera settings, which draw on
    // them.
    render::camera_panel_makers.title = make_title;
    render::camera_panel_makers.slider = make_slider;
    render::camera_panel_makers.radio = make_radio;
    render::camera_panel_makers.redraw = redraw_control_panel;
    set_panel_page_actions(kPageSurf, {enter_surf, nullptr});
    set_panel_page_actions(kPageDyna, {enter_dynamics, nullptr});
    // the relaxation block stands on the MAIN page too
    set_panel_page_actions(kPageMain, {enter_dynamics, nullptr});
}
