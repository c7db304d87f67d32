// The designer mode in the view window: entering and leaving it with the Celtic page,
// the frame drawn with OpenGL, and the window's mouse and key callbacks, which hand
// their events on to the drawing board (designer.h).
#include <GL/gl.h>

#include "celtic/cells.h"
#include "celtic/celtic.h"
#include "celtic/designer.h"
#include "celtic/designer_window.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/frame.h"
#include "render/portals.h"
#include "render/text_drawing.h"
#include "render/view.h"
#include "ui/interaction_modes.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

using namespace celtic;

namespace {

// Switches the view window between the main view and the designer, and carries events and frames
// between the window and the drawing board. Registration ties the callbacks to one interaction
// mode and the page's entry and exit to the start and finish functions. Start saves the main
// view's scale and matrices before replacing them, and finish puts them back, so the two must run
// in pairs; designer_active makes a repeated call harmless. In between, mouse and key events
// change the board's state, and each display builds a new frame from it and draws it.
constexpr unsigned kCelticPageMask = 1u << kPageCeltic;
constexpr int kLeftButton = 0, kButtonDown = 0;
constexpr int kDesignerMode = 17;

bool portal_made = false;
// The designer and the main view use the same prm::vscale, so the main view's value is kept here
// while the designer is in force.
double saved_main_vscale = 1;
double saved_projection[16], saved_modelview[16];
// Set only after the matrices have really been read from a current window; leaving tests it so
// that the unfilled arrays are not loaded.
bool matrices_saved = false;
// The window's size on entry: a window resized in the mode gets the main view's reshape
// on leaving, since the saved projection no longer fits it.
int entry_width = 0, entry_height = 0;
// The idle callback in force when `t` started stepping; put back when it ends.
void (*idle_before_stepping)() = nullptr;

// Asked before the OpenGL calls on entry and exit. The designer can be entered without graphics,
// and then only its state changes.
bool window_ready() { return core::graphics_on && platform_ready() && ui::window_table[kViewWindow].open; }

void redisplay_view() { post_window_redisplay(kViewWindow); }
void redisplay_panel() { post_window_redisplay(kPanelWindow); }

// When the path is done, the earlier idle callback is put back, which ends the stepping from
// inside the step itself.
void step_idle() {
    if (!celtic_idle_step()) install_idle_callback(idle_before_stepping);
}

// The guard matters: a second start while stepping would save step_idle as the earlier callback,
// and the end of the path would then reinstall the stepping instead of ending it.
void start_idle_stepping() {
    if (installed_idle_callback() == step_idle) return;
    idle_before_stepping = installed_idle_callback();
    install_idle_callback(step_idle);
}

void vertex(const Point& p) { glVertex3d(p.x, p.y, p.z); }

// Strokes are drawn in the order of the frame. Width and point size are set before glBegin because
// OpenGL does not accept those changes between glBegin and glEnd.
void draw_frame(const CelticFrame& frame) {
    for (const CelticStroke& s : frame.strokes) {
        glColor3d(s.colour.x, s.colour.y, s.colour.z);
        if (s.kind == CelticStrokeKind::points) {
            glPointSize(static_cast<float>(s.width));
            glBegin(GL_POINTS);
        } else {
            glLineWidth(static_cast<float>(s.width));
            glBegin(s.kind == CelticStrokeKind::lines       ? GL_LINES
                    : s.kind == CelticStrokeKind::line_loop ? GL_LINE_LOOP
                                                            : GL_LINE_STRIP);
        }
        for (const Point& p : s.points) vertex(p);
        glEnd();
    }
    // Back to the default sizes, so that the scenery drawn afterwards does not inherit those of
    // the last stroke.
    glLineWidth(1);
    glPointSize(1);
    if (frame.labels.empty()) return;
    // in the secondary hover colour (white at start), which stands out over the layers
    glColor3d(colours.secondary_hover.x, colours.secondary_hover.y, colours.secondary_hover.z);
    // Labels use the panel's current font, with font 2 as the fallback when that number yields
    // none.
    void* font = bitmap_font_by_number(ui::panel_font_number);
    if (!font) font = bitmap_font_by_number(2);
    for (const CelticLabel& l : frame.labels)
        draw_text_in_font_at(font, l.text.c_str(), l.at.x, l.at.y, l.at.z);
}

// The scenery, drawn when its own switch is on.
void draw_scenery() {
    for (const auto& part : frame_scene_parts().items())
        if (part.rank == kFrameScenery) part.entry();
}

}  // namespace

// The matrix push relies on the modelview matrix being the selected one, as the reshape leaves it.
// Without the matching pop, translation and scale would pile up from frame to frame, since only a
// reshape resets the matrix.
void celtic_display() {
    if (!core::graphics_on || !platform_ready()) return;
    const Point& bg = colours.background;
    glClearColor(static_cast<float>(bg.x), static_cast<float>(bg.y), static_cast<float>(bg.z), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    // Translation comes before scale in the calls, so a point is scaled first and the shift is not
    // scaled: with vscale 1.5 and trx 2, x = 4 lands at 4 * 1.5 + 2 = 8. The scenery gets the same
    // transform.
    glTranslated(prm::trx, prm::try_, prm::trz);
    glScaled(prm::vscale, prm::vscale, prm::vscale);
    draw_frame(build_celtic_frame());
    draw_scenery();
    glPopMatrix();
    platform_swap_buffers();
}

// An empty size is refused, which also protects the division below. The size is recorded before
// the graphics check, so the board's projection is right even without a window.
void celtic_mouse_reshape(int width, int height) {
    if (width <= 0 || height <= 0) return;
    set_celtic_view_size(width, height);
    store_view_window_size(width, height);
    mark_view_matrices_stale();
    if (!core::graphics_on || !platform_ready()) return;
    // Extending the longer side keeps units square: 800 x 400 gives a = 2 and x from -20 to 20, so
    // 20 pixels per unit both ways at scale 1.
    const double a = static_cast<double>(width) / height;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (a > 1)
        glOrtho(-10 * a, 10 * a, -10, 10, -10, 10);
    else
        glOrtho(-10, 10, -10 / a, 10 / a, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glViewport(0, 0, width, height);
}

void celtic_mouse_move(int x, int y) {
    int w = 0, h = 0;
    celtic_view_size(&w, &h);
    // Mouse y counts down from the top while the board counts up from the bottom: in a window 400
    // high, y = 100 becomes 300.
    celtic_hover_at(celtic_window_to_design(x, h - y));
}

// A left press acts on whatever the last hover found; its own x and y serve only the debug print.
// Other buttons drag the view, and their release is forwarded as well so that the drag can end.
void celtic_mouse(int button, int state, int x, int y) {
    if (celtic_debug) {
        int w = 0, h = 0;
        celtic_view_size(&w, &h);
        print_labelled_point("loc ", celtic_window_to_design(x, h - y));
        print_output_text("\n");
    }
    if (button != kLeftButton) {
        view_drag = state == kButtonDown;
        start_view_drag_by_kind(button, state, x, y);
        return;
    }
    if (state != kButtonDown) {
        celtic_left_release();
        return;
    }
    celtic_left_press();
}

// Motion with only the left button held is ignored, since view_drag is set by the other buttons.
void celtic_mouse_drag(int x, int y) {
    if (view_drag) forward_view_motion(x, y);
}

void celtic_keyboard_down_function(unsigned char key, int, int) { celtic_designer_key(key); }

void celtic_keyboard_up_function(unsigned char key, int, int) { celtic_designer_key_up(key); }

void sketch_celtic_start() {
    if (designer_active) return;
    designer_active = 1;
    if (!portal_made) {
        portal_made = true;
        add_arena_portal("celtic", kPanelWindow, static_cast<int>(kCelticPageMask), 80, 4, 75, 75);
    }
    // Must be taken before the designer's own scale is written to prm::vscale at the end of this
    // function.
    saved_main_vscale = prm::vscale;
    set_portal_vscale("celtic", prm::vscale);
    add_sketch_celtic_knot_objects();
    set_interaction_mode(kDesignerMode);
    celtic_drawing_cells = 1;
    if (window_ready() && make_window_current(kViewWindow)) {
        // The matrices are read before celtic_mouse_reshape overwrites them with the designer's
        // projection.
        glGetDoublev(GL_PROJECTION_MATRIX, saved_projection);
        glGetDoublev(GL_MODELVIEW_MATRIX, saved_modelview);
        matrices_saved = true;
        const WindowGeometry g = platform_window_geometry();
        entry_width = g.width;
        entry_height = g.height;
        celtic_mouse_reshape(g.width, g.height);
        // With lighting on, OpenGL would not simply use the colours given by glColor3d, and the
        // strokes would lose theirs.
        glDisable(GL_LIGHTING);
        redisplay_view();
    }
    // A design from an earlier visit is kept; only an empty board gets the starting grid of 4
    // columns and 2 rows.
    if (design.cells.empty()) {
        CelticGridRequest r;
        r.columns = 4;
        r.rows = 2;
        celtic_primary_grid(r);
    }
    execute_command_string("untran");
    // The first visit starts at 1.5; later ones resume the scale stored on leaving.
    prm::vscale = designer_vscale < 0 ? 1.5 : designer_vscale;
    check_for_dirt();
    prm::dirty = 0;
}

void sketch_celtic_finish() {
    if (!designer_active) return;
    designer_active = 0;
    if (window_ready() && make_window_current(kViewWindow) && matrices_saved) {
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(saved_projection);
        glMatrixMode(GL_MODELVIEW);
        glLoadMatrixd(saved_modelview);
    }
    int width = 0, height = 0;
    // The size is read before it is cleared, because after set_celtic_view_size(0, 0) the query
    // falls back to the view window's record and the comparison with the entry size would lose its
    // basis.
    celtic_view_size(&width, &height);
    set_celtic_view_size(0, 0);
    set_interaction_mode(0);
    if (window_ready() && matrices_saved && (width != entry_width || height != entry_height))
        reshape_view_window(0, 0);
    if (window_ready()) glEnable(GL_LIGHTING);
    // The designer's scale must be stored before the main one is put back: leaving at 3 with a
    // main scale of 1 keeps 3 for the next visit and shows the main view at 1.
    designer_vscale = prm::vscale;
    prm::vscale = saved_main_vscale;
    redisplay_view();
}

void register_celtic_designer() {
    InteractionModeCallbacks mode;
    mode.display = celtic_display;
    mode.reshape = celtic_mouse_reshape;
    mode.mouse = celtic_mouse;
    mode.motion = celtic_mouse_drag;
    mode.passive_motion = celtic_mouse_move;
    mode.keyboard = celtic_keyboard_down_function;
    mode.keyboard_up = celtic_keyboard_up_function;
    set_interaction_mode_callbacks(kDesignerMode, mode);
    set_panel_page_actions(
        kPageCeltic, {[](unsigned) { sketch_celtic_start(); }, [](unsigned) { sketch_celtic_finish(); }});
    // Until these are filled, the board's requests for redrawing and idle stepping do nothing,
    // which is how it runs without a window.
    CelticDesignerServices& s = celtic_designer_services();
    s.redisplay_view = redisplay_view;
    s.redisplay_panel = redisplay_panel;
    s.start_idle_stepping = start_idle_stepping;
}
