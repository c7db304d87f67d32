/*
 * Lays out the force and relaxation controls of the panel and carries out what their buttons ask
 * for. Check boxes, radios and sliders are bound straight to the parameter variables, so changing
 * one needs no code here beyond an optional callback. Coded buttons instead send a number through
 * a replaceable dispatcher to an action routine, which changes the simulation state and then lets
 * the dirty check decide on a redisplay. Two callbacks watch for settings that do not fit together
 * and print messages without changing the settings.
 */
#include "ui/dynamics_panel.h"

#include "core/output.h"
#include "core/parameter_table.h"
#include "core/system_info.h"
#include "io/knot_file_state.h"
#include "model/bead_store.h"
#include "physics/force_commands.h"
#include "physics/relaxation.h"
#include "render/frame.h"
#include "render/materials.h"
#include "ui/panel_pages.h"

using namespace ui;

namespace ui {
// Read at each click, not when a button is built, so assigning another function here redirects
// buttons that already exist. Null makes the coded buttons do nothing.
ButtonCallback dynamics_button_dispatcher = dynamics_panel_action;
int max_dr_warning_given = 0;
int anchor_button_state = 0;
}  // namespace ui

namespace {

bool built = false;

constexpr uint32_t kGreen = 0xff33ff44;
constexpr uint32_t kGoColour = 0xff33bb00;
// Ten times the golden ratio, the width that goes with a button height of 10. The go button keeps
// the same ratio: 14 * 1.618 = 22.65.
constexpr double kGolden10 = 16.18033988749895;
constexpr unsigned kAnchorDrawingBit = 0x4000;

void print_prompt() { print_output_text(prompt_text()); }

void coded_button(int code) {
    if (dynamics_button_dispatcher) dynamics_button_dispatcher(code);
}

void go_clicked(int) { relax_button_action(2000000000); }

void thin_beads_clicked(int) { panel_delete_button_action(); }

void check_box(int* value, const char* label, double x, double y, double width = 8) {
    add_panel_radio(1, value, label, kDynaPageBit, x, y, width, 8);
}

// Passes the value in the first pointer slot and null in the second; the slider calls in the
// relaxation block do the reverse.
void strength_slider(int kind, double* value, const char* label, double y, double minimum, double maximum) {
    add_panel_slider(kind, value, nullptr, label, redisplay_if_dirty, kDynaPageBit, 29, y, 10, 127, minimum,
                     maximum);
}

// The relaxation block at vertical offset d on those pages.
void build_relaxation_block(unsigned page, double d) {
    // All heights are relative to d, and the block spans rows d + 22 to d + 73. With d = -16 that
    // is 6 to 57, below the MAIN title at 72; with d = 43 it is 65 to 116, between the drag row at
    // 131 and the max-dr row at 53.
    new_panel_button(&physics::relaxation_running, go_clicked, 0, "go 0", "go", kGoColour, 4, d + 64,
                     22.65247584249853, 14, panel_button_colour, page);
    new_panel_button(nullptr, coded_button, 115, "A", "A", kGreen, 117.8, d + 73, kGolden10, 10, kGreen,
                     page);
    new_panel_button(nullptr, coded_button, 116, "B", "B", kGreen, 117.8, d + 58, kGolden10, 10, kGreen,
                     page);
    new_panel_button(nullptr, coded_button, 100, "Init", "Init", panel_button_colour, 140.8, d + 73,
                     kGolden10, 10, panel_button_colour, page);
    new_panel_button(nullptr, coded_button, 120, "zero", "zero", panel_button_colour, 140.8, d + 58,
                     kGolden10, 10, panel_button_colour, page);
    add_panel_radio_with_callback(0, &physics::dynamics_mode, " Undamped| Damped | Other",
                                  dynamics_mode_changed, page, 1, 34, d + 61, 30, 20);
    // one int of the same size: the radio writes the mode bits 1, 2, 4
    add_panel_radio(0, reinterpret_cast<int*>(&physics::collision_mode), " Collide| Other | No Collide", page,
                    74, d + 61, 30, 20);
    add_panel_slider(kSliderHorizontal | kSliderPower, nullptr, &prm::dstep, " dstep", redisplay_if_dirty,
                     page, 4, d + 46, 10, 152, 1, 102);
    new_panel_button(nullptr, thin_beads_clicked, 0, "dbeads", "dbeads", panel_button_colour, 4, d + 34, 20,
                     10, panel_button_colour, page);
    // These three sliders have no callback, so moving them does not run the dirty check as dstep
    // does.
    add_panel_slider(0x82, nullptr, &prm::stusplit, " stusplit", nullptr, page, 29, d + 34, 10, 127, 0, 60);
    add_panel_slider(0x82, nullptr, &prm::dbmin, " dbmin", nullptr, page, 4, d + 22, 10, 74, 3, 8);
    add_panel_slider(0x82, nullptr, &prm::dbfail, " dbfail", nullptr, page, 82, d + 22, 10, 74, 10, 102);
}

}  // namespace

void build_dynamics_panel() {
    // Both enter actions may call this, and a second pass would add each control again.
    if (built) return;
    built = true;
    // the block on MAIN and CAT
    add_panel_title("Dynamics", kMainAndCatPages, 4, 72, 40, 10);
    build_relaxation_block(kMainAndCatPages, -16);

    const unsigned page = kDynaPageBit;
    // A logarithmic scale cannot reach zero, so each kLog range below starts above it, while
    // spring and velmag use kLinear to allow 0.
    constexpr int kLog = 0x81, kLinear = 0x82;
    add_panel_title("Dynamics", page, 4, 275, 40, 10);
    // Rows step down by 12 from 263 to 131. A row without a check box, such as power at 251,
    // belongs to the force term above it.
    check_box(&prm::elecforce, " elec ", 4, 263);
    strength_slider(kLog, &prm::charge, " charge", 263, 0.13, 30);
    strength_slider(kLinear, &prm::power, " power", 251, 1, 6);
    check_box(&prm::mechforce, " mech ", 4, 239);
    strength_slider(kLog, &prm::hooke, " hooke", 239, 0.066, 30);
    check_box(&prm::amechforce, " amech", 4, 227);
    strength_slider(kLinear, &prm::spring_length, " spring", 227, 0, 4);
    strength_slider(kLinear, &prm::amfpower, " amfpower", 215, 0.4, 5);
    check_box(&prm::velforce, " velfo ", 4, 203);
    strength_slider(kLinear, &prm::velmag, " velmag", 203, 0, 0.8);
    check_box(&prm::gravity, " grav ", 4, 191);
    strength_slider(kLog, &prm::grastrength, " grastr", 191, 0.005, 1);
    check_box(&prm::anchor, " anch ", 4, 179);
    new_panel_button(nullptr, coded_button, 22, "anch", "anch", kGreen, 40, 179, kGolden10, 10, kGreen, page);
    add_panel_title("set anchors", page, 65, 179, 30, 10);
    new_panel_button(&anchor_button_state, coded_button, 23, "Hide", "Show", panel_button_colour, 104, 179,
                     kGolden10, 10, panel_button_colour, page);
    // Publishes the address of the button state so code outside this page can set it; the variable
    // lives as long as the program.
    dyna_anchor_button_state = &anchor_button_state;
    check_box(&prm::ancauto, " ancauto", 129, 179, 12);
    strength_slider(kLog, &prm::ancmag, " ancmag", 167, 0.01, 3);
    check_box(&prm::thermalforce, " therm", 4, 155);
    strength_slider(kLog, &prm::thfstrength, " thfstr", 155, 0.005, 1);
    check_box(&prm::tanforce, " tanf", 4, 143);
    strength_slider(kLog, &prm::tanmag, " tanmag", 143, 0.005, 9);
    check_box(&prm::drag, " drag", 4, 131);
    strength_slider(kLog, &prm::dragmag, " dragmag", 131, 0.2, 15);

    build_relaxation_block(page, 43);
    // Both sliders share one callback because moving either can break or restore the relationship
    // between them.
    add_panel_slider(0x181, &prm::max_dr, nullptr, " max-dr", max_dr_close_changed, page, 4, 53, 10, 74, 0.01,
                     2);
    add_panel_slider(0x181, &prm::close, nullptr, " close", max_dr_close_changed, page, 82, 53, 10, 74, 0.01,
                     2);
    add_panel_slider(kLog, &prm::tinc, nullptr, " tinc", redisplay_if_dirty, page, 4, 41, 10, 152, 0.13, 30);
}

void dynamics_panel_action(int code) {
    switch (code) {
        case 22:
            init_anchors();
            reset_anchors();
            break;
        case 23:
            // With the anchor force off, the click leaves the drawing mode alone. Otherwise the
            // exclusive-or flips just the anchor bit and keeps the other drawing bits.
            if (prm::anchor) {
                set_knot_drawing_mode(render::knot_drawing_mode ^ kAnchorDrawingBit);
                prm::dirty = 1;
            }
            break;
        case 100:
            reset_relaxation_defaults();
            redraw_control_panel();
            print_prompt();
            break;
        case 115:
            // Code 115 pairs force type 2 with the "fast" collision setting; code 116 pairs type 1
            // with "allow" and also zeroes velocities and forces.
            set_force_type(2, 1);
            collision_command_worker("fast", true);
            redraw_control_panel();
            print_prompt();
            break;
        case 116:
            set_force_type(1, 1);
            collision_command_worker("allow", true);
            zero_velocities_and_forces();
            redraw_control_panel();
            print_prompt();
            break;
        case 120:
            zero_velocities_and_forces();
            prm::dirty = 1;
            print_prompt();
            break;
    }
    // Reached for unknown codes too. Cases 23 and 120 set prm::dirty beforehand so that this call
    // has something to redraw.
    redisplay_if_dirty();
}

void max_dr_close_changed() {
    // Leaves max_dr_warning_given untouched, so a standing warning is still remembered when the
    // mode changes again.
    if (physics::collision_mode == 1) return;
    // Messages come on a change of state, not on each slider step. With close = 1 the limit is
    // 0.995: max-dr = 1 warns once, further steps above the limit are silent, and 0.9 prints the
    // satisfactory line. Exactly 0.995 counts as satisfactory.
    const double x = 0.995 * prm::close;
    const bool too_far = prm::max_dr > x;
    if (too_far && !max_dr_warning_given)
        report_message("!Plexorum cannot maintain knot type during relaxation if max-dr >= close");
    else if (!too_far && max_dr_warning_given)
        print_output_text("\n *** relationship between max-dr and close is now satisfactory\n");
    max_dr_warning_given = too_far ? 1 : 0;
}

void dynamics_mode_changed(int, int* value) {
    // Value 1 is the first radio entry, Undamped. The note is advice: the chosen mode stays in
    // force, and velforce is not switched on.
    if (*value != 1 || prm::velforce) return;
    print_trimmed_line(
        "\n\n*** NOTE ***\nUndamped dynamics is intended for use when the velocity\ndependent force is "
        "turned "
        "on. Go to the Dyna panel and check\nthe `velfo' box or type the following into the Command "
        "Window:\n  velforce = on\n");
    print_prompt();
}
