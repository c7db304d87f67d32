/*
 * Builds the 4D page of the control panel and turns its sliders and buttons into changes of the
 * spin state. A slider writes its variable directly and then runs a callback, which rebuilds the
 * surface unless Noupdate is chosen, or restarts the animation. The page's buttons go through
 * main_panel_action, and the services registered at the end let the main panel call back into the
 * functions here. Angles are held twice, in degrees for the sliders and in radians for the
 * rotation, and the callbacks copy the first into the second.
 */
#include "fourd/fourd_panel.h"

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/window_requests.h"
#include "fourd/colouring.h"
#include "fourd/rotation_4d.h"
#include "render/drawing_state.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace fourd;

namespace fourd {
double fourd_lat_centre = 0;
double fourd_lat_range = 90;
int spin_display_flags = 1;
int spin_panel_update_mode = 2;
}  // namespace fourd

namespace {

constexpr unsigned kPage = 1u << kPage4D;
constexpr double kDegree = 3.14159265358979323846 / 180;

bool built = false;

// Asks only for a redraw; the surface itself is not rebuilt here.
void redisplay_view() {
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

// The surface of the current kind follows the sliders unless the page holds Noupdate.
void rebuild_unless_noupdate() { rebuild_4d_surface_unless_noupdate(); }

void main_action(int code) { main_panel_action(code); }

// A change of an increment restarts a running animation with the new rates.
void increments_changed() {
    // The idle line holds the rates as printed text, so a moved slider has no effect on a running
    // movie until the line is written again. A stopped movie stays stopped.
    if (movie_4d_active) cpanel_do_4d_movie(1);
}

void projection_changed(int, int*) { redisplay_view(); }

// A new axis of a rotation plane turns the surface through the new planes.
void rotation_plane_changed(int, int*) {
    build_rotation();
    rebuild_unless_noupdate();
}

void enter_4d(unsigned) { build_4d_panel(); }

}  // namespace

void build_4d_panel() {
    // The page is entered many times but its controls must be added once; without this test each
    // entry would add a second set.
    if (built) return;
    built = true;
    const uint32_t colour = ui::panel_button_colour;
    add_panel_title("4D knots", kPage, 4, 275, 60, 15);
    new_panel_button(nullptr, main_action, 10, "Spin", "Spin", colour, 5, 180, 17.798373876248846, 11, colour,
                     kPage);
    new_panel_button(&movie_4d_active, main_action, 11, "Stop movie", "Start movie", colour, 5, 167,
                     37.59674775249769, 11, colour, kPage);
    new_panel_button(nullptr, main_action, 12, "Reset", "Reset", colour, 24.798373876248846, 180,
                     17.798373876248846, 11, colour, kPage);
    // The y column alone places a slider, not its row: the eye distance is the last row but sits
    // at 193, above all the others. The callback decides what a change costs: new rates, new
    // angles, new colours or a new latitude band.
    const struct {
        int kind;
        double* value;
        const char* label;
        void (*callback)();
        double y, minimum, maximum;
    } sliders[] = {
        {0x82, &angle_increments_4d[0], " th0 inc", increments_changed, 150, -102.2, 102.2},
        {0x82, &angle_increments_4d[1], " th1 inc", increments_changed, 138, -102.2, 102.2},
        {0x82, &angle_increments_4d[2], " th2 inc", increments_changed, 126, -102.2, 102.2},
        {0x82, &cpanel_theta[0], " theta0", apply_4d_angle_sliders, 112, 0, 360},
        {0x82, &cpanel_theta[1], " theta1", apply_4d_angle_sliders, 100, 0, 360},
        {0x82, &cpanel_theta[2], " theta2", apply_4d_angle_sliders, 88, 0, 360},
        {0x82, &prm::p4dhue, " Hue", recolour_4d_surface, 74, 0, 360},
        {0x81, &prm::p4dhmult, " Hue Mult", recolour_4d_surface, 62, 0.5, 5},
        {0x82, &prm::p4dsat, " Saturation", recolour_4d_surface, 50, 0, 1},
        {0x82, &fourd_lat_centre, " Lat Centre", update_4d_latitude_band, 36, -90, 90},
        {0x82, &fourd_lat_range, " Lat Range", update_4d_latitude_band, 24, 0, 180},
        {0x82, &prm::p4dvdepth, " w depth", recolour_4d_surface, 12, -10, 10},
        {0x81, &prm::p4deye, " 4D eye", recolour_4d_surface, 193, 5, 65},
    };
    for (const auto& s : sliders)
        add_panel_slider(s.kind, s.value, nullptr, s.label, s.callback, kPage, 5, s.y, 10, 150, s.minimum,
                         s.maximum);
    add_panel_title("Examples:", kPage, 5, 258, 40, 14);
    for (const char* line :
         {"button 1 tsinit <tsinit.pxs 30 260 20 10", "button 1 tsinit2 <tsinit2.pxs -1 -1 20 10",
          "button 1 tsinit4 <tsinit4.pxs -1 -1 20 10", "button 1 slice   <4d-slice.pxs -1 -1 20 10",
          "button 1 120-cell <120-cell.pxs -1 -1 20 10", "button 1 tscheck tscheck 5 248 20 10"})
        execute_command_string(line);
    add_panel_slider(0x82, nullptr, &prm::tsn, " tsn", nullptr, kPage, 30, 248, 10, 125, -5, 5);
    add_panel_title("4D -> 3D", kPage, 5, 225, 40, 10);
    add_panel_title("mapping", kPage, 5, 221, 40, 10);
    // The three entries stand for modes 1, 2 and 4 of Projection4dMode, so "Weird" is the Hopf
    // mapping. The test mode, 8, has no entry.
    add_panel_radio_with_callback(0, &render::projection_4d_mode, " Ortho| Persp| Weird ", projection_changed,
                                  kPage, 1, 5, 205, 20, 20);
    // Unlike the choices around it this value is a set of bits, so surface, cube and axes can be
    // shown together: 5 is the surface with the axes.
    add_panel_radio_with_callback(1, &spin_display_flags, " Surface| 4D cube| Axes", projection_changed,
                                  kPage, 1, 36, 205, 20, 20);
    // There is no callback, so switching to Update does not rebuild by itself; the next slider
    // change does.
    add_panel_radio(0, &spin_panel_update_mode, " Noupdate| Update  ", kPage, 71, 205, 27, 20);
    add_panel_radio_with_callback(0, &prm::p4dscm, " Depth| Latitude", projection_changed, kPage, 1, 117, 205,
                                  20, 20);
    // the two axes of each rotation plane
    const double xs[] = {
        56, 70, 92.65247584249853, 106.65247584249853, 129.30495168499706, 143.30495168499706};
    // Buttons come in pairs, one pair for each plane: k = 3 gives plane 1 and its second axis. The
    // labels run w, z, y, x because the axis masks are 1, 2, 4, 8 in that order.
    for (int k = 0; k < 6; k++)
        add_panel_radio_with_callback(0, &rotation_plane_masks[k / 2][k % 2], " w| z| y| x",
                                      projection_changed, kPage, 1, xs[k], 165, 10, 25);
}

void apply_4d_angle_sliders() {
    // The sliders hold degrees and the rotation needs radians: 90 becomes about 1.5708. The copy
    // must precede the rebuild, which would otherwise use the old angles.
    for (int k = 0; k < 3; k++) theta_4d[k] = cpanel_theta[k] * kDegree;
    rebuild_unless_noupdate();
}

void recolour_4d_surface() { rebuild_unless_noupdate(); }

void update_4d_latitude_band() {
    // The window is shown even under Noupdate; only the rebuild after it depends on that choice.
    show_4d_latitude_window();
    rebuild_unless_noupdate();
}

void spin_4d_at_current_angles() {
    // A word count of 0 makes this a bare `spin`: no angle is replaced, and the surface is built
    // at the angles already in theta_4d.
    CommandWord words[1] = {"spin"};
    int ints[1] = {};
    double doubles[1] = {};
    signed char kinds[1] = {};
    spin_or_suspend_knot_in_4d(false, CommandArgs(words, ints, doubles, kinds, 0));
}

// Passes on the state the toggle button already holds and does not flip it, so a caller must set
// movie_4d_active first.
void toggle_4d_spin_animation() { cpanel_do_4d_movie(movie_4d_active); }

void reset_4d_angles() {
    // The degree copies are cleared first because apply_4d_angle_sliders overwrites theta_4d from
    // them. The rotation planes keep their axes.
    for (int k = 0; k < 3; k++) cpanel_theta[k] = 0;
    apply_4d_angle_sliders();
}

void zero_4d_increments() {
    for (double& d : angle_increments_4d) d = 0;
}

// Clears only the flag and removes no control, so the next build_4d_panel adds the whole page
// again.
void forget_4d_panel() { built = false; }

void register_fourd_panel_commands() {
    set_panel_page_actions(kPage4D, {enter_4d, nullptr});
    ui::main_panel_services.spin_4d = spin_4d_at_current_angles;
    ui::main_panel_services.toggle_4d_spin_animation = toggle_4d_spin_animation;
    ui::main_panel_services.reset_4d_angles = reset_4d_angles;
    ui::main_panel_services.zero_4d_increments = zero_4d_increments;
}
