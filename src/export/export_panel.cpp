/*
 * Fills one control panel page with buttons, sliders and radios, and turns the clicks into command
 * lines for the interpreter. Most buttons carry a code to export_button, which looks up a command
 * and hands it to run_export_command. The sliders and radios write straight into the exporters'
 * settings, and some also call back here to refresh the view. Registration has to come first,
 * since it ties the page's index to the function that builds it.
 */
#include "export/export_panel.h"

#include <cstring>
#include <string>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/system_info.h"
#include "core/window_requests.h"
#include "export/control_panel_eps.h"
#include "export/image_output.h"
#include "export/stl.h"
#include "render/frame.h"
#include "render/specials.h"
#include "ui/main_panel.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace exports;

namespace {

constexpr unsigned kPage = 1u << kPageExport;
// The show-mask bit of the STL space bounds.
constexpr int kStlBoundsBit = 0x4000000;

// Set before the first widget is added, so a second build returns at once instead of adding every
// widget twice.
bool built = false;

void redisplay_view() {
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

// Opens a page of the product's web site through the `www` worker.
void open_web_page(const char* page) {
    // The quotes keep the address one word for the interpreter.
    const std::string line = std::string("www \"") + kProductWebSite + "/" + page + "\"";
    execute_command_string(line.c_str());
}

// The "Show StL" check box has flipped the setting: the bounds follow it.
void show_stl_clicked(int, int*) {
    // The bit is toggled, not copied from stl_show_bounds, so the two agree after a click only if
    // they agreed before it.
    set_show_mask(render::show_mask ^ kStlBoundsBit);
    redisplay_view();
}

// Moving the margin or scale slider turns the bounds on so that the change can be seen. The bit is
// set with OR because a drag may call this many times, and a toggle would make the bounds flicker.
void stl_bounds_changed() {
    stl_show_bounds = 1;
    set_show_mask(render::show_mask | kStlBoundsBit);
    redisplay_view();
}

void sradius_changed() {
    // This may set prm::dirty, so the flag is read only afterwards, and a change that leaves it
    // clear posts no redisplay.
    check_for_dirt();
    if (prm::dirty) post_window_redisplay(kViewWindow);
}

void video_button(int) { open_web_page("tut/project-folder.html"); }

void button(const char* label, int code, double x, double y, double width = 22, double height = 10) {
    new_panel_button(nullptr, export_button, code, label, label, ui::panel_button_colour, x, y, width, height,
                     ui::panel_button_colour, kPage);
}

void title(const char* text, double x, double y) { add_panel_title(text, kPage, x, y, 60, 15); }

void enter_export(unsigned) { build_export_panel(); }

}  // namespace

void build_export_panel() {
    if (built) return;
    built = true;
    title("Export", 4, 275);
    title("Encapsulated PostScript", 4, 263);
    button("psout", 0, 4, 251);
    button("EPS examples web site", 11, 30, 251, 77);
    title("Bitmap image", 4, 227);
    button("imgout", 2, 4, 215);
    // A slider takes two setting pointers, one of them null: margin, scale and sradius use the
    // first, while squish, ncur and nseg use the second.
    add_panel_slider(0x182, nullptr, &image_output.squish, " squish", nullptr, kPage, 82, 215, 10, 74, 1, 12);
    title("image squishing factor", 94, 203);
    title("Surface model", 4, 191);
    button("objout", 4, 4, 179);
    button("jvxout", 6, 82, 179);
    button("povout", 5, 4, 164);
    title("OBJ polygonal mesh", 30, 176);
    title("JavaView JVX", 108, 176);
    title("POV-Ray Bezier patch", 30, 161);
    button("stlout", 10, 4, 134);
    title("StL", 30, 131);
    add_panel_radio(0, &stl_ordering, "CW|CCW", kPage, 41, 131, 5, 15);
    title("vertex", 61, 134);
    title("order", 61, 128);
    add_panel_radio(0, &stl_flavour, "ASCII|binary|colour", kPage, 78, 128, 5, 18);
    title("StL", 100, 134);
    title("flavour", 100, 128);
    add_panel_radio_with_callback(1, &stl_show_bounds, "Show StL", show_stl_clicked, kPage, 1, 117, 134, 7,
                                  7);
    title("space bounds", 124, 126);
    add_panel_slider(0x82, &stl_margin, nullptr, " margin", stl_bounds_changed, kPage, 4, 116, 10, 74, 0, 2);
    add_panel_slider(0x81, &stl_scale, nullptr, " scale", stl_bounds_changed, kPage, 82, 116, 10, 74, 0.1,
                     10);
    add_panel_slider(0x182, nullptr, &prm::ncurve, " ncur", tube_resolution_slider_changed, kPage, 4, 104, 10,
                     74, 1, 10);
    add_panel_slider(0x182, nullptr, &prm::nsegments, " nseg", tube_resolution_slider_changed, kPage, 82, 104,
                     10, 74, 3, 12);
    add_panel_slider(0x181, &prm::sradius, nullptr, " sradius", sradius_changed, kPage, 4, 92, 10, 74, 0.02,
                     2);
    button("draw flat", 9, 4, 80, 48);
    title("<-- click here to see polygons", 56, 77);
    // Made without button(), because the click must reach video_button and not export_button.
    new_panel_button(nullptr, video_button, 0, "Video: setting up a project folder", nullptr,
                     ui::panel_button_colour, 4, 50, 122, 15, ui::panel_button_colour, kPage);
}

void export_button(int code) {
    // The index is the button code, so the order matters. The null at 9 falls through to the
    // branch below, and code 3 does nothing.
    static const char* const kCommands[] = {"psout",  "plpsout", "imgout", nullptr, "objout", "povray",
                                            "jvxout", "dxf",     "pfdxf",  nullptr, "stlout"};
    if (code >= 0 && code <= 10 && kCommands[code]) {
        run_export_command(kCommands[code]);
    } else if (code == 9) {
        // Run directly, so the note about the executed command is not printed.
        execute_command_string("draw flat");
        print_output_text("\n\nUse the `ncur' and `nseg' sliders to set the surface refinement.\n");
        print_output_text(
            "Polygons shown are exported as the polygonal mesh for the objout, jvxout, stlout, and pfdxf "
            "commands,\n");
        print_output_text(
            "and the polygon vertices are used as the spline mesh control points for the povout and dxf "
            "commands.\n");
    } else if (code == 11) {
        open_web_page("eps-examples.html");
    }
}

void run_export_command(const char* command) {
    print_output_text("\n");
    execute_command_string(command);
    if (std::strcmp(command, "objout") != 0)
        print_printf(
            "*** Executed command `%s'. Use this command in the\nPlexorum Command Window for more options "
            "(see "
            "manual).\n",
            command);
}

// Removes no widgets: the next build adds the full set again.
void forget_export_panel() { built = false; }

void register_export_panel_commands() {
    // Takes the page index, whereas the widgets take the kPage mask.
    set_panel_page_actions(kPageExport, {enter_export, nullptr});
    install_control_panel_eps_writer();
}
