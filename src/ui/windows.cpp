#include "ui/windows.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/registration.h"
#include "core/runtime.h"
#include "render/frame.h"

WindowRecord window_table[kWindowCount];

int view_base_size = 0;
int panel_x_limit = 0;
int command_y_limit = 0;
double view_aspect_ratio = 1.0;

int normal_cursor_shape = GLUT_CURSOR_INHERIT;
int drag_cursor_shape = GLUT_CURSOR_LEFT_RIGHT;
int view_cursor_hidden_by_txt = 0;
static int last_cursor_mode = 100;  // none set yet

void init_window_table() {
    for (int i = 0; i < kWindowCount; i++) {
        window_table[i].id = kWindowNotOpen;
        window_table[i].open = 0;
        window_table[i].reserved = 0;
        std::snprintf(window_table[i].name, sizeof window_table[i].name, "Window #%d", i);
    }
}

// Traces of the opener go straight to the terminal: the console does not exist yet.
static void trace(const char* text) {
    if (prm::Debug) write_text(stdout, text);
}

// ---------------------------------------------------------------------------
// Display mode

static bool display_mode_possible(unsigned int mode) {
    glutInitDisplayMode(mode);
    return glutGet(GLUT_DISPLAY_MODE_POSSIBLE) != 0;
}

// Stereo, accumulation and stencil buffers are asked for by options and may not be
// offered by the display (GLUT ends the program when it cannot find a visual). Keeps
// those that can be had together and says which ones were left out.
static void settle_display_mode() {
    struct Extra {
        unsigned int bit;
        const char* what;
    };
    static const Extra extras[] = {
        {GLUT_STENCIL, "a stencil buffer"},
        {GLUT_ACCUM, "an accumulation buffer"},
        {GLUT_STEREO, "stereo"},
    };
    unsigned int wanted = glut_display_mode;
    if (display_mode_possible(wanted)) return;
    unsigned int mode = wanted & ~(GLUT_STENCIL | GLUT_ACCUM | GLUT_STEREO);
    if (!display_mode_possible(mode)) {
        // nothing to leave out: GLUT reports the missing visual itself
        glutInitDisplayMode(wanted);
        return;
    }
    for (const Extra& e : extras) {
        if (!(wanted & e.bit)) continue;
        if (display_mode_possible(mode | e.bit)) {
            mode |= e.bit;
            continue;
        }
        std::string note = std::string("The display offers no visual with ") + e.what +
                           ": the view window opens without it.\n";
        print_output_string(note);
    }
    if (!(mode & GLUT_STEREO)) hardware_stereo_on = 0;
    glut_display_mode = mode;
    glutInitDisplayMode(mode);
}

// ---------------------------------------------------------------------------
// Opening the view window

static void empty_display() {}

int root_view_size(int root_width) { return (int)std::lround(827.0 * root_width / 1256.0); }

// Separate windows: a square view window whose place depends on the screen size.
static int create_separate_view_window(int W, int H) {
    trace("opening separate windows.\nopen_view_window : glutInitWindowPosition : ");
    int S = std::min((H - 1) * 827 / 1024, 827);
    int x, y, size;
    if (exhibit_mode) {
        S = std::min(W, H) * 5 / 6;
        x = (W - S) / 2;
        y = (H - S) / 2;
        size = S;
    } else if (W == 1440 && H == 900) {
        x = 4, y = 44, size = 800;
    } else if (H > 776) {
        x = 0, y = 15, size = S;
    } else {
        x = 4, y = 44, size = 619;
    }
    view_base_size = S;
    panel_x_limit = S + 108;
    command_y_limit = S + 175;
    glutInitWindowPosition(x, y);
    glutInitWindowSize(size, size);
    trace("open_view_window : glutCreateWindow\n");
    std::string title = "Plexorum Arena";
    if (shm_child_mode) title += " (shared memory)";
    return glutCreateWindow(title.c_str());
}

// Root mode: one top-level window (a tile of the screen with -Tile) holding the view
// window as a sub-window at its top left.
static int create_root_view_window(int W, int H) {
    trace("opening windows in root window\nopen_view_window : glutInitWindowPosition : ");
    int x, y, width, height;
    if (tile_mode) {
        // tiles are counted down the columns; no columns or rows (a count that is not a
        // number reads as 0) counts as one, so that the division is defined
        int columns = std::max(tile_columns, 1), rows = std::max(tile_rows, 1);
        width = W / columns;
        height = H / rows;
        x = tile_index / columns * width;
        y = tile_index % columns * height;
    } else {
        x = 15, y = 15;
        width = std::min(W - 1, 1230) - 30;
        height = std::min(H - 1, 1030) - 30;
    }
    glutInitWindowPosition(x, y);
    glutInitWindowSize(width, height);
    trace("open_view_window : glutCreateWindow : ");
    int root = glutCreateWindow("Plexorum");
    glutDisplayFunc(empty_display);
    glutReshapeFunc(reshape_root_window);
    glutIgnoreKeyRepeat(1);
    WindowRecord& r = window_table[kRootWindow];
    r.id = root;
    r.width = glutGet(GLUT_WINDOW_WIDTH);
    r.height = glutGet(GLUT_WINDOW_HEIGHT);

    int s = root_view_size(r.width);
    view_base_size = s;
    trace("open_view_window : glutCreateSubWindow : ");
    return glutCreateSubWindow(root, 0, 0, s, s);
}

void open_view_window(int) {
    if (!graphics_on) return;
    int W = screen_width_or_override(0), H = screen_height_or_override(0);
    if (prm::Debug) {
        char line[80];
        std::snprintf(line, sizeof line, "screen size is (%d, %d).\n", W, H);
        write_text(stdout, line);
    }
    settle_display_mode();
    int id = root_window_mode ? create_root_view_window(W, H) : create_separate_view_window(W, H);

    WindowRecord& v = window_table[kViewWindow];
    v.id = id;
    glutDisplayFunc(display_view_window);
    glutReshapeFunc(reshape_view_window);
    glutIgnoreKeyRepeat(1);
    v.width = v.viewport_width = glutGet(GLUT_WINDOW_WIDTH);
    v.height = v.viewport_height = glutGet(GLUT_WINDOW_HEIGHT);
    v.x = glutGet(GLUT_WINDOW_X);
    v.y = glutGet(GLUT_WINDOW_Y);
    glViewport(0, 0, v.width, v.height);
    v.ortho_min_x = -view_aspect_ratio;
    v.ortho_min_y = -1;
    v.ortho_max_x = view_aspect_ratio;
    v.ortho_max_y = 1;
    v.open = 1;
    set_view_cursor(0, 1);
    std::snprintf(v.name, sizeof v.name, "view");
}

// ---------------------------------------------------------------------------
// Reshaping

void reshape_view_window(int width, int height) {
    if (width == 0) {
        width = glutGet(GLUT_WINDOW_WIDTH);
        height = glutGet(GLUT_WINDOW_HEIGHT);
    }
    glViewport(0, 0, width, height);
    view_aspect_ratio = height > 0 ? (double)width / height : 1.0;
    WindowRecord& v = window_table[kViewWindow];
    v.width = width;
    v.height = height;
    v.x = glutGet(GLUT_WINDOW_X);
    v.y = glutGet(GLUT_WINDOW_Y);
    v.viewport_width = width;
    v.viewport_height = height;
}

// Places an open sub-window of the root window, when the size is worth having.
static void place_sub_window(int slot, int x, int y, int width, int height) {
    const WindowRecord& r = window_table[slot];
    if (!r.open || width < 2 || height < 2) return;
    glutSetWindow(r.id);
    glutPositionWindow(x, y);
    glutReshapeWindow(width, height);
    glFinish();
}

void reshape_root_window(int width, int height) {
    if (width < 3 || height < 3) return;
    WindowRecord& root = window_table[kRootWindow];
    root.width = width;
    root.height = height;
    int s = root_view_size(width);
    place_sub_window(kCommandWindow, 0, s, width, height - s);
    place_sub_window(kPanelWindow, s, 0, width - s, s);
    place_sub_window(kViewWindow, 0, 0, s, s);
    glutSetWindow(root.id);
    glViewport(0, 0, width, height);
    if (window_table[kViewWindow].open) glutSetWindow(window_table[kViewWindow].id);
}

// ---------------------------------------------------------------------------
// Redisplay and cursor

void post_window_redisplay(int index) {
    if (!graphics_on || index < 0 || index >= kWindowCount || !window_table[index].open) return;
    if (index == kViewWindow) prm::dirty = 1;
    // posting by id leaves the current window as it is
    glutPostWindowRedisplay(window_table[index].id);
}

void set_view_cursor(int mode, int force) {
    if (!graphics_on || !window_table[kViewWindow].open) return;
    glutSetWindow(window_table[kViewWindow].id);
    if (force <= 0) mode = last_cursor_mode;
    last_cursor_mode = mode;
    if (view_cursor_hidden_by_txt) {
        glutSetCursor(GLUT_CURSOR_NONE);
        return;
    }
    switch (mode) {
        case 0:
            glutSetCursor(normal_cursor_shape);
            drag_cursor_shape = GLUT_CURSOR_LEFT_RIGHT;
            break;
        case 1:
            glutSetCursor(GLUT_CURSOR_NONE);
            drag_cursor_shape = GLUT_CURSOR_LEFT_RIGHT;
            break;
        case 2:
            glutSetCursor(GLUT_CURSOR_NONE);
            drag_cursor_shape = GLUT_CURSOR_NONE;
            if (shm_child_mode) {
                normal_cursor_shape = GLUT_CURSOR_TEXT;
                for (int slot : {kPanelWindow, kCommandWindow}) {
                    if (!window_table[slot].open) continue;
                    glutSetWindow(window_table[slot].id);
                    glutSetCursor(GLUT_CURSOR_TEXT);
                }
                glutSetWindow(window_table[kViewWindow].id);
            }
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------
// Commands

// Reset runs "vport map 1 0"; it answers quietly until viewports exist.
static COMMAND_HANDLER(vport_stand_in) {}

void register_window_commands() {
    register_command("vport", vport_stand_in);
}
