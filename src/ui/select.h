// Mouse selection, as the rest of the program sees it: picking beads, cylinders and
// component handles under the mouse, the edit callbacks of the view window, and the
// `select` command's own mode, in which a component shows a hover text and runs a
// command when clicked.
#pragma once

#include <string>
#include <vector>

#include "core/interpreter.h"
#include "model/vector.h"
#include "physics/force_inputs.h"

namespace ui {
// The select-mode drawing flags: 1 help text, 2 cylinder length, 4 position, 8
// component handles, 16 edge angle, 32 turning angle.
extern int select_display_flags;
}  // namespace ui
constexpr int kShowComponentHandles = 8;

namespace ui {
// Non-zero while the view window is in select mode (select targets, its own mouse
// callbacks).
extern int select_mode_on;

// What the mouse is over.
enum PickKind : int { kPickNone = 0, kPickBead = 1, kPickCylinder = 2, kPickHandle = 4 };
struct Pick {
    int kind = kPickNone;
    int index = -1;  // bead (bead, cylinder: the edge from it to its next bead) or component
    double best = 0;
    int last_kind = kPickNone, last_index = -1;  // a change posts a redisplay
};
extern Pick pick;
// Within this many pixels of the mouse an element is picked.
constexpr double kPickTolerance = 12;
extern bool skip_bead_picks, skip_cylinder_picks;
// Multiplies every highlight solid.
extern double select_scale;
// The bead and cylinder under the mouse in edit mode (-1 = none).
extern int hover_bead, hover_cylinder;
extern int select_callbacks_installed;
// The editing tool chosen on the EDIT page and the one acting now (bits: 1 move, 2
// delete, 4 split, 8 add loop, 16 length, 32 flex, 64 worm pivot, 0x4000/0x8000 ray
// drag, 0x10000 component select).
extern int edit_tool, active_edit_tool;
constexpr int kComponentSelectTool = 0x10000;
// The tool overlay drawn with a pick (chosen by set_select_tool_callback).
extern void (*tool_overlay)();
// 0 off, 3 lattice variant, 4 on.
extern int selection_mode;
// One record per component slot of the last allocation.
struct SelectionAction {
    bool has_command = false, has_text = false;
    StoredLine command;
    std::string text;
};
extern std::vector<SelectionAction> selection_actions;
extern int hovered_component, pressed_component;
// 1 while the mouse is over no component: presses go to the view navigation.
extern int selection_navigates;
// Run around every edit-mode press and release on a picked element when longer than
// three characters.
extern StoredLine select_callback_command;
// The mean window depth of the components' first beads (set when handles are drawn).
extern double handle_depth;

}  // namespace ui

// Overlay routines by tool, filled by the overlay code; each draws nothing until then.
enum class ToolOverlay : int {
    none,
    move,
    remove,
    split,
    add_loop,
    flex,
    worm_pivot,
    ray_drag,
    component_select
};
constexpr int kToolOverlayCount = 9;
void set_tool_overlay_routine(ToolOverlay which, void (*routine)());

// Picks the element at window point (x, y from the top).
void pick_element_at(int x, int y);
// The same against a premultiplied model-view-projection matrix and viewport (the
// arithmetic of pick_element_at, for the tests and the benchmark).
void pick_element_with(const double mvp[16], const int viewport[4], int x, int y);
// Skip flags: both set, then cleared for each "b" (beads) and "c" (cylinders).
void set_select_targets(const char* letters);
// The handle point of component c in the window (depth: handle_depth) for the matrix.
Point component_handle_window_point(const double mvp[16], const int viewport[4], int c);

// Enters (on != 0) or leaves edit select mode.
void set_select_mode(int on);
// Select mode on with the component-select tool as the chosen and the acting tool.
void enter_component_select_mode();
void install_select_callbacks(int on);
void set_select_tool_callback();
void reset_selection_state();
// Clears the installed mark and lets go of the grabbed bead (reset).
void reset_select_callbacks_mark();

// The edit-mode passive motion and the `select` mode's callbacks.
void edit_passive_motion(int x, int y);
void mouse_move_select(int x, int y);
void select_mouse(int button, int state, int x, int y);
void select_motion(int x, int y);
void lattice_passive_motion(int x, int y);
void lattice_mouse(int button, int state, int x, int y);
void lattice_motion(int x, int y);

// Sets the action of component c (0 <= c < component capacity).
bool set_selection_action(int c, const char* text, const char* command);
// Runs the command of component c's action under the mark it was stored with; false
// when there is none (also beyond the array).
bool run_selection_action(int c);
// Runs the select callback command with the suffix, when one is set (longer than three
// characters), under the mark it was stored with.
void run_select_callback(const char* suffix);

// The select-mode bead drag along the viewing ray (ray_drag_active and its direction)
// is the drag force's input: physics/force_inputs.h.

// The ray through a window point: origin and unit direction from the near toward the
// far plane. False when there is no view to take it from (without graphics).
bool window_point_to_ray(int x, int y, Point& origin, Point& direction);
// The bead whose direction from the origin has the largest absolute cosine with the
// ray direction (the first one on a tie); -1 without beads.
int find_bead_along_ray(const Point& origin, const Point& direction);

// Per frame of the view window while the edit callbacks are installed: the edit
// overlay (highlights, information and help lines, the tool's preview, the handles).
void draw_select_mode_overlay();
// Gives the tools their overlay routines.
void register_edit_overlays();

// The view's saved projection and model-view matrices, brought up to date once,
// premultiplied (window coordinates of model points through one product).
void current_view_product(double mvp[16]);
