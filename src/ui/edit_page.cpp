// The EDIT page of the control panel: the settings of mouse editing, what the edit
// overlay shows, the movement constraints, the add-loop shape and a few drawing
// settings. Entering the page puts the view window into edit mode.
#include "ui/edit_page.h"

#include "core/output.h"
#include "core/parameter_table.h"
#include "model/snapshots.h"
#include "render/specials.h"
#include "ui/edit_drag.h"
#include "ui/interaction_modes.h"
#include "ui/main_panel.h"
#include "ui/panel_pages.h"
#include "ui/select.h"
#include "ui/windows.h"

using namespace ui;

namespace {

// The widget calls take a mask with one bit for each page, not the page number.
constexpr unsigned kEditPage = 1u << kPageEdit;
constexpr uint32_t kGreen = 0xff33ff44;
constexpr int kEditMode = 3;

// The widgets are made once. Later entries to the page reuse them, which also keeps the pointers
// below valid.
bool built = false;
// Saved on entry and put back by leave_edit_page.
int mode_before_edit = 0;
// Each radio group needs a variable of its own, although both feed the single movement_constraint.
// Zero means that no button of the group is chosen.
int axis_constraint = 1, plane_constraint = 0;
int unbuilt_tools = 0;
double scenery_size = 1.0;
// Kept so that the callbacks can enable or grey out these widgets; they are null until
// build_edit_panel has run.
PanelObject *roisize_slider = nullptr, *roidecay_slider = nullptr;
PanelObject *fix_count_switch = nullptr, *fix_length_switch = nullptr;
PanelObject *count_slider = nullptr, *length_slider = nullptr;

// Accepts null, so a callback may run before its widgets exist.
void enable(PanelObject* o, bool on) {
    if (o) o->enabled = on ? 1 : 0;
}

// The two region-of-influence sliders are enabled only for choice 2, "move beads".
void move_mode_changed(int, int* value) {
    enable(roisize_slider, *value == 2);
    enable(roidecay_slider, *value == 2);
}

// The radio has already stored the new choice when this runs, so refusing a tool means writing
// old_value back; active_edit_tool then stays as it was.
void edit_tool_changed(int old_value, int* value) {
    if (*value >= 65) {
        report_message("!not implemented yet");
        *value = old_value;
        return;
    }
    // edit_tool is the choice shown on the page and active_edit_tool the one in effect. It is
    // stored before the call below, which takes no argument and so cannot be told the tool
    // directly.
    active_edit_tool = *value;
    set_select_tool_callback();
}

void display_flags_changed(int old_value, int* value) {
    // A redisplay is posted only for a real change and an open window, since a closed window has
    // no usable id.
    if (old_value != *value && window_table[kViewWindow].open)
        platform_post_redisplay(window_table[kViewWindow].id);
}

void axis_constraint_changed(int, int* value) {
    movement_constraint = *value;
    // Axis and plane constraints exclude each other: choosing one clears the other group's button,
    // so the panel shows just the constraint in force.
    plane_constraint = 0;
    print_movement_constraints();
}
void plane_constraint_changed(int, int* value) {
    // Shifting by five bits keeps planes apart from the unshifted axis values in the same
    // variable: a plane value of 1 is stored as 32.
    movement_constraint = *value << 5;
    axis_constraint = 0;
    print_movement_constraints();
}

// Only reports the choice. The offset itself is worked out in add_loop_geometry, which tests for
// the same value 2.
void offset_mode_changed(int, int* value) {
    print_printf("\n\n *** Centre of the added loop will be offset by %.3f ", add_loop_offset);
    print_output_text(*value == 2 ? "times the radius of the loop.\n"
                                  : "absolute units (independent of the radius).\n");
}

// The two "fix at" switches: the one switched enables its slider while on; switching
// it on enables the other switch, switching it off enables the other slider and
// disables the other switch.
void fix_changed(int* value, PanelObject* own_slider, PanelObject* other_switch, PanelObject* other_slider) {
    const bool on = (*value & 1) != 0;
    enable(own_slider, on);
    if (on) {
        enable(other_switch, true);
    } else {
        enable(other_slider, true);
        // With one quantity released, greying out the other switch keeps the user from releasing
        // both, so at least one stays fixed.
        enable(other_switch, false);
    }
}
void fix_count_changed(int, int* value) {
    fix_changed(value, count_slider, fix_length_switch, length_slider);
}
void fix_length_changed(int, int* value) {
    fix_changed(value, length_slider, fix_count_switch, count_slider);
}

// Hands the button's code to the main panel, so both panels share one action. enter_edit_page uses
// code 101 in the same way.
void display_button(int code) { main_panel_action(code); }

// Puts a group on this page only. The labels are separated by '|', one for each button; kind 0 is
// used here for a choice of one and kind 1 for switches that can be on together.
PanelObject* radio(int kind, int* value, const char* labels, RadioCallback callback, double x, double y,
                   double width, double height) {
    return add_panel_radio_with_callback(kind, value, labels, callback, kEditPage, 1, x, y, width, height);
}

void build_edit_panel() {
    if (built) return;
    built = true;
    add_panel_title("Edit", kEditPage, 4, 275, 30, 10);
    add_panel_title("Region of", kEditPage, 4, 264, 30, 8);
    add_panel_title("influence", kEditPage, 4, 257, 30, 8);
    // A slider takes a double pointer followed by an int pointer, and one of them is null: roisize
    // is an int and roidecay a double.
    roisize_slider = add_panel_slider(kSliderHorizontal | kSliderLinear, nullptr, &prm::roisize, " roisize",
                                      nullptr, kEditPage, 40, 262, 10, 115, 0, 15);
    roidecay_slider = add_panel_slider(kSliderHorizontal | kSliderLinear, &prm::roidecay, nullptr,
                                       " roidecay", nullptr, kEditPage, 40, 250, 10, 115, 0.05, 1);
    radio(0, &edit_move_mode, " move components| move beads", move_mode_changed, 4, 228, 60, 16);
    radio(1, &prohibit_unsafeness, " prohibit unsafeness", nullptr, 80, 238, 75, 8);
    radio(1, &join_open_ends, " join open ends", nullptr, 80, 229, 75, 8);
    add_panel_title("Default operation:", kEditPage, 4, 218, 60, 8);
    radio(
        0, &edit_tool,
        " move bead/cyl - m| del bead/cyl - d| split cyl - s| add loop - u| length/angle - a| flex bead - f",
        edit_tool_changed, 4, 168, 70, 48);
    // These tools are listed but greyed out, and bound to a variable of their own so that they
    // cannot alter edit_tool.
    PanelObject* later = radio(0, &unbuilt_tools, " pivot - p| crankshaft - k| swirl - i| change xing - x",
                               nullptr, 80, 184, 70, 32);
    enable(later, false);
    add_panel_title("Show:", kEditPage, 4, 164, 30, 8);
    radio(1, &select_display_flags,
          " help text| cylinder length| position| comp. handles| edge angle| turning angle",
          display_flags_changed, 4, 114, 70, 48);
    add_panel_title("Movement constraint:", kEditPage, 80, 164, 70, 8);
    radio(0, &axis_constraint, " none| x| y| z| r", axis_constraint_changed, 80, 122, 20, 40);
    radio(0, &plane_constraint, " xy| yz| zx", plane_constraint_changed, 100, 138, 20, 24);
    add_panel_title("Add loop constraints:", kEditPage, 4, 102, 70, 8);
    fix_count_switch = radio(1, &add_loop_fix_count, " fix at", fix_count_changed, 4, 92, 25, 8);
    count_slider = add_panel_slider(kSliderHorizontal | kSliderLinear, nullptr, &add_loop_bead_count,
                                    " Nbead", nullptr, kEditPage, 32, 92, 8, 120, 3, 22);
    fix_length_switch = radio(1, &add_loop_fix_length, " fix at", fix_length_changed, 4, 82, 25, 8);
    length_slider = add_panel_slider(kSliderHorizontal | kSliderLinear, &add_loop_edge_length, nullptr,
                                     " Edge len", nullptr, kEditPage, 32, 82, 8, 120, 0.3, 5);
    enable(fix_count_switch, false);
    enable(fix_length_switch, false);
    radio(0, &add_loop_offset_mode, " abso| frac", offset_mode_changed, 4, 66, 25, 14);
    add_panel_slider(kSliderHorizontal | kSliderLinear, &add_loop_offset, nullptr, " offset", nullptr,
                     kEditPage, 32, 70, 8, 120, -2, 2);
    add_panel_title("Display", kEditPage, 4, 54, 30, 8);
    new_panel_button(nullptr, display_button, 102, "smooth tubes", "smooth tubes", kGreen, 35, 52, 40, 10,
                     kGreen, kEditPage);
    new_panel_button(nullptr, display_button, 101, "beads & cyls", "beads & cyls", kGreen, 78, 52, 40, 10,
                     kGreen, kEditPage);
    // Has no callback, so switching it on does not change the drawing at once; enter_edit_page
    // reads it the next time the page is entered.
    radio(1, &change_to_beads_and_cylinders, " change to b & c when editing", nullptr, 4, 42, 100, 8);
    // Each row fills either value or int_value and leaves the other null, as add_panel_slider
    // expects. The last four numbers are the range and the position: vscale runs from 0.1 to 2 at
    // (4, 30).
    struct DrawingSlider {
        const char* label;
        double* value;
        int* int_value;
        double minimum, maximum, x, y;
    } sliders[] = {
        {" vscale", &prm::vscale, nullptr, 0.1, 2, 4, 30},
        {" ncur", nullptr, &prm::ncurve, 1, 10, 82, 30},
        {" nseg", nullptr, &prm::nsegments, 3, 12, 4, 20},
        {" cradius", &prm::cradius, nullptr, 0.02, 2, 82, 20},
        {" bradius", &prm::bradius, nullptr, 0.01, 1, 4, 10},
        {" scenery", &scenery_size, nullptr, 0.25, 4, 82, 10},
    };
    for (const DrawingSlider& s : sliders)
        add_panel_slider(kSliderHorizontal | kSliderLinear, s.value, s.int_value, s.label, nullptr, kEditPage,
                         s.x, s.y, 8, 74, s.minimum, s.maximum);
    add_panel_radio(1, &render::show_mask,
                    " labels| axes| grid| orientation| attitude| tholders| energy| euler| acn| rog| sphere",
                    kEditPage, 122, 106, 36, 56);
    print_movement_constraints();
}

// The order matters in two places: the old mode is saved before the new one is set, and the tool
// is stored before its callback is chosen. The snapshot is taken before any edit on the page, so
// undo can return to the state at entry.
void enter_edit_page(unsigned) {
    if (change_to_beads_and_cylinders) main_panel_action(101);
    build_edit_panel();
    mode_before_edit = interaction_mode;
    set_interaction_mode(kEditMode);
    install_select_callbacks(1);
    take_undo_snapshot();
    // The large tool values, such as the 0x4000 (16384) that a key sets for a ray drag, have no
    // button here, so the page falls back to its first tool.
    if (edit_tool > 10000) edit_tool = 1;
    active_edit_tool = edit_tool;
    set_select_tool_callback();
    print_movement_constraints();
}

// edit_tool is left alone, so the page comes back with the tool last chosen on it.
void leave_edit_page(unsigned) {
    set_interaction_mode(mode_before_edit);
    install_select_callbacks(0);
}

}  // namespace

void register_edit_page() { set_panel_page_actions(kPageEdit, {enter_edit_page, leave_edit_page}); }
