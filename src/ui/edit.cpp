/*
 * Turns mouse and key events of the view window into edits of the knot. A press picks an element
 * and remembers it, the active tool installs a motion callback for the drag, and the release
 * finishes the edit and clears the shared pick, hover and grab state. With unsafe moves
 * prohibited, the press saves a ".temp" snapshot and the release restores it if the result is not
 * safe. Keys choose the active tool, but a change is held back while the button is down. Two text
 * commands reach the same switches and the highlighted bead.
 */
#include "ui/edit.h"

namespace ui {
int edit_switches_drawing = 0;
int edit_mouse_state = 1;
}  // namespace ui

#include <string>

#include <GL/freeglut.h>
#include "construct/cut.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "physics/relaxation.h"
#include "ui/edit_drag.h"
#include "ui/edit_page.h"
#include "ui/edit_tools.h"
#include "ui/input_hooks.h"
#include "ui/platform.h"
#include "ui/select.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

using namespace ui;

namespace {

// The element under the mouse at the press and whether a tool key was released while
// the button was down.
int pressed_kind = kPickNone, pressed_index = -1;
// Remembers a key release during a drag, so the tool does not change between a press and its
// release.
bool tool_key_released_while_down = false;

// Both fields must match, because a bead and the cylinder that starts at it have the same index.
bool pressed_still_picked() { return pick.kind == pressed_kind && pick.index == pressed_index; }

void redisplay_view() {
    if (window_table[kViewWindow].open) platform_post_redisplay(window_table[kViewWindow].id);
}

// Split and delete act only when the release is over the pressed element.
void repick_drag(int x, int y) {
    // Picks afresh on each motion, so leaving the pressed element cancels the action and coming
    // back to it arms it again.
    pick_element_at(x, y);
    if (!pressed_still_picked()) pick.kind = kPickNone, pick.index = -1;
}

// Common end of an edit. The hover, grab and pick state is cleared first, a postponed tool change
// follows, and the safety test comes last so that it judges the finished edit, including any join.
void release_step() {
    clear_join_candidates();
    hover_bead = hover_cylinder = -1;
    set_grabbed_bead(-1);
    pick.kind = kPickNone;
    pick.index = -1;
    pressed_kind = kPickNone, pressed_index = -1;
    run_select_callback(" 1");
    // Without this, mouse moves after the release would still drive the last tool.
    platform_set_motion_callback(nullptr);
    // Carries out the key release that edit_keyboard postponed: the tool returns to the one chosen
    // on the edit page.
    if (tool_key_released_while_down) {
        tool_key_released_while_down = false;
        active_edit_tool = edit_tool;
        set_select_tool_callback();
    }
    if (prohibit_unsafeness && !is_position_safe()) {
        redisplay_view();
        restore_snapshot(".temp", false, true, false);
        print_output_text("\n");
        report_message("!Prohibiting operation because it creates an unsafe position.");
    }
}

}  // namespace

// The edit-mode mouse: a left press on a bead, cylinder or handle edits with the
// active tool; the background and the other buttons navigate the view.
void edit_mouse(int button, int state, int x, int y) {
    if (state == 0) {
        pick_element_at(x, y);
        pressed_kind = pick.kind, pressed_index = pick.index;
        point_drag.press_x = x, point_drag.press_y = y;
        // a refused join goes back to this press's state, so joining saves it too
        if (prohibit_unsafeness || join_open_ends) save_snapshot(".temp", false);
    }
    // edit_keyboard reads this to tell whether a drag is under way.
    edit_mouse_state = state;
    // Dropping the pick sends presses of the other buttons to view navigation, even over a bead.
    if (button != GLUT_LEFT_BUTTON) pick.kind = kPickNone;
    // A press without a pick navigates. A release does so only if nothing was pressed either; a
    // drag that slid off its element must still reach its tool and release_step.
    if (pick.kind == kPickNone && (state == 0 || pressed_kind == kPickNone)) {
        platform_set_motion_callback(view_motion);
        view_mouse(button, state, x, y);
        if (state != 0) pressed_kind = kPickNone, pressed_index = -1;
        return;
    }
    run_select_callback(" 0");
    if (pick.kind == kPickHandle) {
        // For a handle, pick.index is a component number, hence the check against component_count.
        // The selection flips on the press, and dragging does nothing.
        if (state == 0 && pick.index >= 0 && pick.index < model::component_count) {
            model::component_table[pick.index].flags ^= kComponentSelected;
            platform_set_motion_callback(nullptr);
            redisplay_view();
        }
        if (state != 0) release_step();
        return;
    }
    const int bead = pick.index;
    switch (active_edit_tool) {
        case 0x4000:
        case 0x8000:
        case kComponentSelectTool: relaxation_drag_tool(state, x, y); break;
        case 1:
            platform_set_motion_callback(move_tool_drag);
            start_or_stop_point_drag(state, pick.kind, bead, x, y);
            find_join_candidate();
            redisplay_view();
            // The join uses the candidate found just above, so it must come before the candidates
            // are cleared. It also precedes release_step, whose safety test then covers the joined
            // result.
            if (state != 0) {
                join_picked_ends();
                clear_join_candidates();
                hover_bead = -1;
                set_grabbed_bead(-1);
            }
            break;
        case 2:
            platform_set_motion_callback(repick_drag);
            redisplay_view();
            // Acts on the release, and only over the pressed element. A cylinder pick cuts the
            // string there and a bead pick removes the bead.
            if (state != 0 && pressed_still_picked() && bead >= 0 && bead < model::bead_count) {
                set_user_activity_seen(true);
                if (pick.kind == kPickCylinder)
                    cut_component_at_bead(bead);
                else
                    delete_bead(bead);
            }
            break;
        case 4:
            platform_set_motion_callback(repick_drag);
            // A press on anything but a cylinder loses its pick but keeps pressed_kind, so its
            // release still reaches release_step.
            if (state == 0 && pick.kind != kPickCylinder) pick.kind = kPickNone;
            if (state != 0 && pick.kind == kPickCylinder && pressed_still_picked()) {
                set_user_activity_seen(true);
                split_cylinders(SplitForm::cylinder, bead);
                redisplay_view();
            }
            break;
        case 8: add_loop_tool(state, pressed_kind); break;
        case 16: length_tool(state, x, y); break;
        case 32: flex_tool(state); break;
        case 64:
            // A true result skips release_step, so the pick, the motion callback and the safety
            // test are then left to that tool.
            if (worm_pivot_tool(state, x, y)) return;
            break;
        default: break;
    }
    if (state != 0) release_step();
}

// The view window's editing keys. Tool keys pressed with the mouse up choose the tool
// of the next click; Delete and Backspace delete the selected components (with Shift:
// keep only them), Ctrl-Z flips and Ctrl-A sets every component's selection.
void edit_keyboard(unsigned char key, int down, int x, int y) {
    // The hook sees each key first and takes it by returning true.
    if (view_key_hook && view_key_hook(key, down != 0, x, y)) return;
    set_ray_drag(0, physics::ray_drag_direction_sign);
    tool_key_released_while_down = false;
    if (down && (key == 127 || key == 8)) {
        // an undo point first, as for every other mouse edit
        set_user_activity_seen(true);
        take_undo_snapshot();
        delete_selected_components((platform_modifiers() & kModifierShift) ? 1 : 0);
        redisplay_view();
        return;
    }
    // Control codes follow the alphabet: Ctrl-A is 1 and Ctrl-Z is 26. Their releases are
    // swallowed here so they do not reset the tool below.
    if (key == 26 || key == 1) {
        if (down) {
            for (int c = 0; c < model::component_count; c++)
                model::component_table[c].flags = key == 26
                                                      ? model::component_table[c].flags ^ kComponentSelected
                                                      : model::component_table[c].flags | kComponentSelected;
            redisplay_view();
        }
        return;
    }
    if (relaxation_drag_key(key, down, x, y)) return;
    // During a drag, new tool keys are ignored and a release is only noted for release_step.
    if (edit_mouse_state == 0) {
        if (!down) tool_key_released_while_down = true;
        return;
    }
    if (!down) {
        active_edit_tool = edit_tool;
        set_trackball_constraint(0, 0);
        set_select_tool_callback();
        return;
    }
    struct ToolKey {
        unsigned char key;
        int tool;
    };
    // The numbers are the case labels in edit_mouse and must stay in step with them; c and d both
    // choose cut and delete.
    constexpr ToolKey kToolKeys[] = {{'a', 16}, {'c', 2},  {'d', 2}, {'f', 32},
                                     {'m', 1},  {'p', 64}, {'s', 4}, {'u', 8}};
    for (const ToolKey& t : kToolKeys)
        if (key == t.key) {
            active_edit_tool = t.tool;
            set_select_tool_callback();
            return;
        }
    // The letter's offset gives the axis: y is 1 in the first constraint kind, and j is 1 in the
    // second.
    if (key >= 'x' && key <= 'z')
        set_trackball_constraint(1, key - 'x');
    else if (key >= 'i' && key <= 'k')
        set_trackball_constraint(2, key - 'i');
    else
        complain_about_stray_keypress();
    set_select_tool_callback();
}

namespace {

enum class EditWord { prohibit, join };
constexpr OptionRow<EditWord> kEditWords[] = {
    {"prohibit", EditWord::prohibit, OptionMatch::ignore_case},
    {"join", EditWord::join, OptionMatch::ignore_case},
};

// `edit WORD VALUE ...`: the safety and joining switches of mouse editing.
COMMAND_HANDLER(edit_command) {
    // Arguments come in pairs: in `edit prohibit 0 join 1`, k = 1 reads prohibit with value 0 and
    // k = 3 reads join with value 1. An unknown word stops the loop, but pairs already read stay
    // set.
    for (int k = 1; k <= args.count(); k += 2) {
        const std::optional<EditWord> word = args.option(k, kEditWords, "!unknown option `%s'");
        if (!word) return;
        (*word == EditWord::prohibit ? prohibit_unsafeness : join_open_ends) = args.integer(k + 1);
    }
}

enum class MouseWord { bead };
constexpr OptionRow<MouseWord> kMouseWords[] = {{"bead", MouseWord::bead, OptionMatch::exact}};

// `mouse bead`: the bead the component-select overlay last highlighted.
COMMAND_HANDLER(mouse_command) {
    if (args.option(1, kMouseWords)) print_printf("%d\n", highlighted_bead);
}

}  // namespace

void register_edit_commands() {
    register_command("edit", edit_command);
    register_command("mouse", mouse_command);
    register_edit_page();
}
