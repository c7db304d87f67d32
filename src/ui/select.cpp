/*
 * Finds the model element under the mouse and directs the view window's mouse callbacks
 * accordingly. Model points go through one premultiplied view matrix to window pixels, and the
 * shared `pick` record takes a handle first, then a bead, then an edge. Edit mode turns the pick
 * into hover_bead and hover_cylinder; the `select` command's mode turns it into hovered_component,
 * which shows a text and runs a stored command on a click. selection_navigates, set by the last
 * motion, decides whether presses and drags go to the view navigation instead. Actions need their
 * array allocated before they can be set.
 */
#include "ui/select.h"

#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/view.h"
#include "ui/edit.h"
#include "ui/interaction_modes.h"
#include "ui/platform.h"
#include "ui/txt_objects.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

namespace ui {
// 15 = 1 + 2 + 4 + 8: help text, cylinder length, position and component handles are on, the two
// angle displays off.
int select_display_flags = 15;
int select_mode_on = 0;
Pick pick;
bool skip_bead_picks = false, skip_cylinder_picks = false;
double select_scale = 1.0;
int hover_bead = -1, hover_cylinder = -1;
int select_callbacks_installed = 0;
int edit_tool = 1, active_edit_tool = 1;
void (*tool_overlay)() = nullptr;
int selection_mode = 0;
std::vector<SelectionAction> selection_actions;
int hovered_component = -1, pressed_component = -1;
int selection_navigates = 1;
StoredLine select_callback_command;
double handle_depth = 0;
}  // namespace ui

using namespace ui;

namespace {

void draw_nothing() {}
void (*tool_overlays[kToolOverlayCount])() = {draw_nothing, draw_nothing, draw_nothing,
                                              draw_nothing, draw_nothing, draw_nothing,
                                              draw_nothing, draw_nothing, draw_nothing};

// Column-major 4 x 4 product a b, as GL multiplies them.
void multiply_matrices(double out[16], const double a[16], const double b[16]) {
    // Entry (r, c) is stored at c * 4 + r, so out[12] is a[0]b[12] + a[4]b[13] + a[8]b[14] +
    // a[12]b[15]. The result is written while a and b are still being read, so out must be a
    // separate array.
    for (int c = 0; c < 4; c++)
        for (int r = 0; r < 4; r++) {
            double s = 0;
            for (int k = 0; k < 4; k++) s += a[k * 4 + r] * b[c * 4 + k];
            out[c * 4 + r] = s;
        }
}

// Window coordinates of a model point (gluProject's arithmetic with the product made
// once); false when the point has no image (w = 0).
bool project_with(const double mvp[16], const int viewport[4], const Point& p, Point& out) {
    const double x = mvp[0] * p.x + mvp[4] * p.y + mvp[8] * p.z + mvp[12];
    const double y = mvp[1] * p.x + mvp[5] * p.y + mvp[9] * p.z + mvp[13];
    const double z = mvp[2] * p.x + mvp[6] * p.y + mvp[10] * p.z + mvp[14];
    const double w = mvp[3] * p.x + mvp[7] * p.y + mvp[11] * p.z + mvp[15];
    if (w == 0) {
        out = Point{};
        return false;
    }
    // Maps -1..1 to the viewport: with x / w = 0.5, origin 0 and width 800 the result is 800 * 1.5
    // / 2 = 600. Here y counts up from the bottom, unlike mouse coordinates.
    out.x = viewport[0] + viewport[2] * (x / w + 1) / 2;
    out.y = viewport[1] + viewport[3] * (y / w + 1) / 2;
    out.z = (z / w + 1) / 2;
    return true;
}

// Drops the depth, so that lengths and cross products of the results are purely in window pixels.
Point flat(const double mvp[16], const int viewport[4], const Point& p) {
    Point out;
    project_with(mvp, viewport, p, out);
    out.z = 0;
    return out;
}

// GLUT attaches callbacks to the current window, so this comes before they are set; with the view
// window closed the current window stays as it was.
void view_window_current() {
    if (window_table[kViewWindow].open) platform_set_current_window(window_table[kViewWindow].id);
}

// The passive-motion callback outside edit and select modes.
void restore_view_callbacks() {
    view_window_current();
    platform_set_mouse_callback(view_navigation_mouse);
    platform_set_motion_callback(view_navigation_motion);
    platform_set_passive_motion_callback(txt_autohide ? note_view_mouse_activity : nullptr);
}

void free_selection_actions() { selection_actions.clear(); }

// Reallocates the actions for the component capacity when they cover fewer slots.
void allocate_selection_actions() {
    // Growing the array discards all actions set so far, while an array that already covers the
    // capacity is left alone. That is why `select on` after `select action` keeps the stored texts
    // and commands.
    if ((int)selection_actions.size() >= model::component_capacity) return;
    free_selection_actions();
    selection_actions.assign(model::component_capacity, SelectionAction{});
}

// The action of component c, or null beyond the array (a component added since the
// last allocation shows and runs nothing).
const SelectionAction* action_of(int c) {
    return c >= 0 && c < (int)selection_actions.size() ? &selection_actions[c] : nullptr;
}

// Bead ranges include both ends; -1 means that no component holds the bead.
int component_of_bead(int b) {
    for (int c = 0; c < model::component_count; c++)
        if (b >= model::component_table[c].first_bead && b <= model::component_table[c].last_bead) return c;
    return -1;
}

// Shared by plain motion and drags. Both results are first set to "nothing here", and only a
// picked edge changes them: a handle pick, though it hides the edges, leaves the mouse with the
// view navigation.
void hover_over_picked_component(int x, int y) {
    const int old = hovered_component;
    hovered_component = -1;
    selection_navigates = 1;
    pick_element_at(x, y);
    show_hover_text(nullptr, 0, 0);
    if (pick.kind == kPickCylinder) {
        hovered_component = component_of_bead(pick.index);
        selection_navigates = 0;
        const SelectionAction* a = action_of(hovered_component);
        if (a && a->has_text) show_hover_text(a->text.c_str(), x, y);
    }
    // The pick itself already posts a redisplay when the element changes; this one covers a change
    // of the highlighted component.
    if (hovered_component != old) platform_post_redisplay(window_table[kViewWindow].id);
}

// A press only remembers the component; the action runs at the release, and only if the mouse is
// still on the same component.
void selection_press_release(int button, int state, int x, int y, bool run_actions) {
    if (selection_navigates) {
        view_mouse(button, state, x, y);
        return;
    }
    if (state == 0) {
        pressed_component = hovered_component;
        return;
    }
    // Pressing on component 2 and dragging onto 3 makes selection_drag set hovered_component to
    // -1, so 2 and -1 differ and nothing runs. The action runs before the state is cleared, and
    // the next motion picks afresh.
    if (run_actions && hovered_component == pressed_component) run_selection_action(hovered_component);
    selection_navigates = 1;
    pressed_component = hovered_component = -1;
}

void selection_drag(int x, int y) {
    if (selection_navigates) {
        view_motion(x, y);
        return;
    }
    // Picks again during the drag, then hides any component other than the pressed one, so that no
    // text or highlight suggests that a release there would run its action.
    hover_over_picked_component(x, y);
    if (hovered_component != pressed_component) {
        hovered_component = -1;
        show_hover_text(nullptr, 0, 0);
    }
}

enum class SelectWord { off, init, on, z, bfacf, action, scale, callback };
constexpr OptionRow<SelectWord> kSelectWords[] = {
    {"off", SelectWord::off},
    {"init", SelectWord::init},
    {"on", SelectWord::on},
    {"z", SelectWord::z},
    {"bfacf", SelectWord::bfacf},
    {"action", SelectWord::action},
    {"scale", SelectWord::scale, OptionMatch::exact},
    {"callback", SelectWord::callback, OptionMatch::exact},
};

COMMAND_HANDLER(select_command) {
    if (!args.require(1, "!select needs an option")) return;
    const std::optional<SelectWord> word = args.option(1, kSelectWords, "!unknown option `%s'");
    if (!word) return;
    // All words below that set callbacks rely on the view window being current.
    view_window_current();
    switch (*word) {
        case SelectWord::off:
        // Both words end the mode and hand the mouse back to the navigation; `off` keeps the
        // actions for the next `on`, `init` throws them away.
        case SelectWord::init:
            selection_mode = 0;
            platform_set_passive_motion_callback(nullptr);
            platform_set_mouse_callback(view_navigation_mouse);
            platform_set_motion_callback(view_navigation_motion);
            hovered_component = -1;
            if (*word == SelectWord::init) free_selection_actions();
            break;
        case SelectWord::on:
            // Only edges are wanted as targets here, since a component is found through the edge
            // under the mouse.
            allocate_selection_actions();
            set_select_targets("c");
            selection_mode = 4;
            platform_set_passive_motion_callback(mouse_move_select);
            platform_set_motion_callback(select_motion);
            platform_set_mouse_callback(select_mouse);
            break;
        // Changes the press and release callback alone; the mode, the targets and the motion
        // callbacks stay as they are.
        case SelectWord::z: platform_set_mouse_callback(select_mouse); break;
        case SelectWord::bfacf:
            // Unlike `on`, this variant also sets the installed mark and makes beads targets as
            // well as edges.
            select_callbacks_installed = 1;
            set_select_targets("bc");
            selection_mode = 3;
            platform_set_passive_motion_callback(lattice_passive_motion);
            platform_set_motion_callback(lattice_motion);
            platform_set_mouse_callback(lattice_mouse);
            break;
        case SelectWord::action: {
            if (!args.require(2, "!select action needs a component number")) return;
            const int c = args.integer(2);
            // The limit is the capacity and not the present count, so an action can be given
            // before its component exists.
            if (!args.is_number(2) || c < 0 || c >= model::component_capacity) {
                report_message("!Bad value for component number");
                return;
            }
            allocate_selection_actions();
            // With a component number alone nothing is set. With a text but no command the
            // component keeps its hover text and loses an earlier command, because
            // set_selection_action replaces both.
            if (args.count() >= 3)
                set_selection_action(c, args.word(3), args.count() >= 4 ? args.word(4) : nullptr);
            break;
        }
        case SelectWord::scale:
            if (args.count() < 2)
                print_printf("select scale is %f\n", select_scale);
            else
                select_scale = args.real(2);
            break;
        case SelectWord::callback: select_callback_command = store_command_line(args.word(2)); break;
    }
}

}  // namespace

// The refresh must come first, since the product is made from the saved matrices.
void current_view_product(double mvp[16]) {
    refresh_view_matrices();
    multiply_matrices(mvp, render::saved_projection, render::saved_modelview);
}

void set_tool_overlay_routine(ToolOverlay which, void (*routine)()) {
    // A null routine becomes draw_nothing, so the table's entries can be called unchecked.
    // tool_overlay holds a copy of one entry: a routine installed here is used after the next
    // set_select_tool_callback.
    tool_overlays[(int)which] = routine ? routine : draw_nothing;
}

void set_select_targets(const char* letters) {
    // "c" leaves beads skipped and edges pickable, "" skips both. Handles do not depend on these
    // flags but on kShowComponentHandles.
    skip_bead_picks = skip_cylinder_picks = true;
    for (const char* s = letters; *s; s++) {
        if (*s == 'b') skip_bead_picks = false;
        if (*s == 'c') skip_cylinder_picks = false;
    }
}

// The handle stands 40 pixels from the projected middle of the component's first edge, on the side
// away from the window centre. The double cross product e x (u x e) keeps the part of u that is
// perpendicular to the edge. Relative to the centre, an edge from (100, -10) to (100, 10) with its
// middle at (100, 0) gives w = (400, 0), unit (1, 0), and so a handle at (140, 0).
Point component_handle_window_point(const double mvp[16], const int viewport[4], int c) {
    const Point centre{viewport[0] + viewport[2] / 2.0, viewport[1] + viewport[3] / 2.0, 0};
    const int first = model::component_table[c].first_bead, next = model::bead_next[first];
    Point mid, a, b, p, e, u, ue, w;
    point_add(mid, model::bead_positions[first], model::bead_positions[next]);
    point_scale(mid, mid, 0.5);
    point_subtract(a, flat(mvp, viewport, model::bead_positions[first]), centre);
    point_subtract(b, flat(mvp, viewport, model::bead_positions[next]), centre);
    point_subtract(p, flat(mvp, viewport, mid), centre);
    point_subtract(e, b, a);
    point_unit(u, p);
    point_cross(ue, u, e);
    point_cross(w, e, ue);
    // an edge pointing at the window centre leaves no direction away from it: the
    // handle then stands off the edge to its left
    if (point_length(w) == 0) w = Point{-e.y, e.x, 0};
    point_unit(w, w);
    Point h{p.x + 40 * w.x + centre.x, p.y + 40 * w.y + centre.y, handle_depth};
    return h;
}

void pick_element_with(const double mvp[16], const int viewport[4], int x, int y) {
    // Mouse y counts from the top and projected y from the bottom: in a viewport 600 high, y = 50
    // becomes 550.
    const Point m{(double)x, (double)(viewport[3] - y), 0};
    pick.kind = kPickNone;
    pick.index = -1;
    // 12 * 102.2 = 1226.4 lies far above the tolerance, so the first element within 12 pixels is
    // accepted. After that only a strictly nearer one replaces it, and on a tie the lower index
    // stays.
    pick.best = kPickTolerance * 102.2;
    auto consider = [&](const Point& q, int kind, int index) {
        const double d = std::hypot(q.x - m.x, q.y - m.y);
        if (d <= kPickTolerance && d < pick.best) pick.best = d, pick.kind = kind, pick.index = index;
    };
    if (select_display_flags & kShowComponentHandles)
        for (int c = 0; c < model::component_count; c++) {
            // A component of one bead has no edge to hang a handle on.
            if (model::component_table[c].last_bead <= model::component_table[c].first_bead) continue;
            consider(component_handle_window_point(mvp, viewport, c), kPickHandle, c);
        }
    // Each kind is tried only if the one before found nothing, so a handle hides a bead near it
    // and a bead hides the edges that meet there. Without this order the ends of edges would
    // compete with their beads.
    if (pick.kind == kPickNone && !(skip_bead_picks && skip_cylinder_picks)) {
        // every bead projected once, for the beads and then the edges
        static std::vector<Point> window_points;
        // The vector is static, so its storage is reused from one mouse motion to the next; the
        // size follows the present bead count.
        window_points.resize(model::bead_count);
        for (int b = 0; b < model::bead_count; b++)
            window_points[b] = flat(mvp, viewport, model::bead_positions[b]);
        if (!skip_bead_picks)
            for (int b = 0; b < model::bead_count; b++) consider(window_points[b], kPickBead, b);
        if (pick.kind == kPickNone && !skip_cylinder_picks)
            for_each_edge([&](int j, int) {
                const Point& a = window_points[j];
                const Point& b = window_points[model::bead_next[j]];
                // the band lies inside the ends' box widened by the tolerance
                if (m.x < std::fmin(a.x, b.x) - kPickTolerance ||
                    m.x > std::fmax(a.x, b.x) + kPickTolerance ||
                    m.y < std::fmin(a.y, b.y) - kPickTolerance || m.y > std::fmax(a.y, b.y) + kPickTolerance)
                    return;
                // No distances are compared between edges: the last one visited whose band holds
                // the mouse stays picked, and pick.best keeps its starting value.
                if (point_in_segment_band(a, b, m, kPickTolerance)) pick.kind = kPickCylinder, pick.index = j;
            });
    }
    // Passive motion arrives very often, so a redraw is posted only when the picked element
    // differs from the last one.
    if (pick.kind != pick.last_kind || pick.index != pick.last_index) {
        pick.last_kind = pick.kind;
        pick.last_index = pick.index;
        if (window_table[kViewWindow].open) platform_post_redisplay(window_table[kViewWindow].id);
    }
}

void pick_element_at(int x, int y) {
    double mvp[16];
    current_view_product(mvp);
    pick_element_with(mvp, render::saved_viewport, x, y);
}

// Must run after each change of active_edit_tool, because tool_overlay is a stored pointer and
// does not follow the tool by itself. Tools 1 and 16 share the move overlay; a value not listed
// gets the entry for none.
void set_select_tool_callback() {
    ToolOverlay which = ToolOverlay::none;
    switch (active_edit_tool) {
        case 1:
        case 16: which = ToolOverlay::move; break;
        case 2: which = ToolOverlay::remove; break;
        case 4: which = ToolOverlay::split; break;
        case 8: which = ToolOverlay::add_loop; break;
        case 32: which = ToolOverlay::flex; break;
        case 64: which = ToolOverlay::worm_pivot; break;
        case 0x4000:
        case 0x8000: which = ToolOverlay::ray_drag; break;
        case kComponentSelectTool: which = ToolOverlay::component_select; break;
        default: break;
    }
    tool_overlay = tool_overlays[(int)which];
    if (window_table[kViewWindow].open) platform_post_redisplay(window_table[kViewWindow].id);
}

void install_select_callbacks(int on) {
    if (on) {
        view_window_current();
        select_callbacks_installed = 1;
        // While edit callbacks are being installed no drag callback is active; one left over from
        // the navigation would otherwise still turn the view.
        platform_set_motion_callback(nullptr);
        platform_set_mouse_callback(edit_mouse);
        platform_set_passive_motion_callback(edit_passive_motion);
        set_select_targets("bc");
        return;
    }
    // Leaving lets go of the grabbed bead and the hovered one, which mean nothing to the view's
    // own callbacks.
    select_callbacks_installed = 0;
    restore_view_callbacks();
    set_grabbed_bead(-1);
    hover_bead = -1;
}

void set_select_mode(int on) {
    if (on) {
        select_mode_on = 1;
        // The limit is decimal 10000: the tools 1 to 64 give way to component select, while the
        // ray drag tools (0x4000 = 16384, 0x8000 = 32768) and component select itself (65536) stay
        // chosen. The tool must be settled before the next line looks up its overlay.
        if (edit_tool < 10000) edit_tool = active_edit_tool = kComponentSelectTool;
        set_select_tool_callback();
        set_select_targets("bc");
        install_select_callbacks(1);
        return;
    }
    select_mode_on = 0;
    restore_view_callbacks();
    set_grabbed_bead(-1);
    hover_bead = -1;
    pick.kind = kPickNone;
}

void enter_component_select_mode() {
    // Setting the tool first replaces a ray drag tool too, which set_select_mode alone would keep.
    edit_tool = active_edit_tool = kComponentSelectTool;
    set_select_mode(1);
}

// Resets the pick, the mode and the callback command; the actions stored per component stay.
void reset_selection_state() {
    pick.kind = kPickNone;
    pick.index = -1;
    selection_mode = 0;
    hovered_component = -1;
    select_scale = 1;
    select_callback_command = StoredLine{};
}

void reset_select_callbacks_mark() {
    select_callbacks_installed = 0;
    set_grabbed_bead(-1);
}

bool set_selection_action(int c, const char* text, const char* command) {
    // Checks against the array and not the capacity, so it returns false until
    // allocate_selection_actions has run.
    if (c < 0 || c >= (int)selection_actions.size()) return false;
    SelectionAction& a = selection_actions[c];
    // The flags tell a null text or command from an empty one: an empty text still counts as
    // present.
    a.has_text = text != nullptr;
    a.text = text ? text : "";
    a.has_command = command != nullptr;
    a.command = command ? store_command_line(command) : StoredLine{};
    return true;
}

bool run_selection_action(int c) {
    const SelectionAction* a = action_of(c);
    if (!a || !a->has_command) return false;
    const StoredLine line = a->command;  // the action may replace itself
    run_stored_line(line);
    return true;
}

void run_select_callback(const char* suffix) {
    if (select_callback_command.text.size() <= 3) return;
    // The suffix goes on a copy, so that it does not pile up on the stored command from one call
    // to the next.
    StoredLine line = select_callback_command;
    line.text += suffix;
    run_stored_line(line);
}

void edit_passive_motion(int x, int y) {
    pick_element_at(x, y);
    // Both are cleared first, so at most one is set afterwards, and neither over a handle.
    hover_bead = hover_cylinder = -1;
    if (pick.kind == kPickBead) hover_bead = pick.index;
    if (pick.kind == kPickCylinder) hover_cylinder = pick.index;
    if (txt_autohide) note_view_mouse_activity(x, y);
}

void mouse_move_select(int x, int y) { hover_over_picked_component(x, y); }
void select_mouse(int button, int state, int x, int y) { selection_press_release(button, state, x, y, true); }
void select_motion(int x, int y) { selection_drag(x, y); }

void lattice_passive_motion(int x, int y) {
    selection_navigates = 1;
    pick_element_at(x, y);
    // Only a bead takes the mouse away from the navigation here; edges are picked too, but leave
    // it navigating.
    if (pick.kind == kPickBead) {
        selection_navigates = 0;
        tool_overlay = tool_overlays[(int)ToolOverlay::flex];
    }
}
void lattice_mouse(int button, int state, int x, int y) {
    // With false a release never runs a component's action.
    selection_press_release(button, state, x, y, false);
}
void lattice_motion(int x, int y) { selection_drag(x, y); }

bool window_point_to_ray(int x, int y, Point& origin, Point& direction) {
    if (!core::graphics_on || !window_table[kViewWindow].open) return false;
    refresh_view_matrices();
    const double wy = render::saved_viewport[3] - y;
    Point near_point, far_point;
    // Unprojects the same window point at depth 0, the near plane, and depth 1, the far plane; the
    // ray runs from the first to the second. gluUnProject fails when the matrices cannot be
    // inverted, and then no ray is given.
    if (gluUnProject(x, wy, 0, render::saved_modelview, render::saved_projection, render::saved_viewport,
                     &near_point.x, &near_point.y, &near_point.z) != GL_TRUE ||
        gluUnProject(x, wy, 1, render::saved_modelview, render::saved_projection, render::saved_viewport,
                     &far_point.x, &far_point.y, &far_point.z) != GL_TRUE)
        return false;
    origin = near_point;
    point_subtract(direction, far_point, near_point);
    // Two equal points have no direction, and scaling to unit length would divide by zero.
    if (point_length(direction) == 0) return false;
    point_unit(direction, direction);
    return true;
}

int find_bead_along_ray(const Point& origin, const Point& direction) {
    int best = -1;
    double best_cosine = -1.0;
    const double dl = point_length(direction);
    for (int b = 0; b < model::bead_count; b++) {
        Point d;
        point_subtract(d, model::bead_positions[b], origin);
        const double l = point_length(d) * dl;
        // The absolute value makes beads behind the origin count like those in front. A bead
        // exactly at the origin has no direction and gets 0, which avoids a division by zero; as
        // the best starts at -1, even that bead is chosen if it is the only one.
        const double c = l > 0 ? std::fabs(point_dot(d, direction)) / l : 0.0;
        if (prm::Debug) print_printf("%d:  %f\n", b, c);
        if (c > best_cosine) best_cosine = c, best = b;
    }
    return best;
}

void register_select_commands() {
    frame_scene_parts().enter("select overlay", draw_select_mode_overlay, kFrameSelectOverlay);
    register_command("select", select_command);
    register_edit_overlays();
    // the view enters select mode while the drag force acts, and leaves it after
    // (entered once: entering again would take away the motion callback of a drag
    // under way at every step)
    physics::drag_select_mode_hook = [](int on) {
        if (on) {
            if (!select_mode_on) set_select_mode(1);
        } else if (select_mode_on)
            set_select_mode(0);
    };
}
