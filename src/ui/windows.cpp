/*
 * Opens the program's windows, keeps window_table in step with them and answers their callbacks.
 * init_window_table comes first, then open_view_window, whose size sets the limits that
 * open_other_windows uses to place the panel and the command window. Later, user resizes arrive
 * through the reshape callbacks and typed ones through resize_window, while
 * record_window_geometries reads back what the platform reports. The table's open flag decides
 * whether a slot's id may be used. Platform and GL calls act on the current window, so routines
 * that switch windows end by making the view window current again. register_window_commands gives
 * the lower layers access by slot number.
 */
#include "ui/windows.h"

#include "render/camera.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "core/commands.h"
#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "render/frame.h"
#include "render/stereo.h"
#include "render/view.h"
#include "ui/console.h"
#include "ui/display_commands.h"
#include "ui/input_hooks.h"
#include "ui/keyboard.h"
#include "ui/line_editor.h"
#include "ui/panel.h"
#include "ui/proximity_map_window.h"
#include "ui/view_window_record.h"
#include "ui/window_activity.h"
#include "ui/window_commands.h"

using namespace ui;

namespace ui {
// Indexed by slot. The id is meant for use while open is nonzero; the recorded position and size
// are as old as the last callback or record_window_geometries call.
WindowRecord window_table[kWindowCount];

// Set when the view window is created, and not changed by later resizes in this file. Until then
// the two limits below are 0, so the view window has to open before the others.
int view_base_size = 0;
int panel_x_limit = 0;
int command_y_limit = 0;
// Width divided by height of the view window. The vertical range is -1 to 1, so this is also the
// half width of the horizontal range.
double view_aspect_ratio = 1.0;

// The first is what cursor mode 0 applies to the view window; the second is set along with the
// mode in set_view_cursor.
int normal_cursor_shape = GLUT_CURSOR_INHERIT;
int drag_cursor_shape = GLUT_CURSOR_LEFT_RIGHT;
// While nonzero, the view window's cursor stays hidden whatever mode is asked for.
int view_cursor_hidden_by_txt = 0;
}  // namespace ui
// 100 matches no case in set_view_cursor, so applying it leaves the cursor shape alone.
static int last_cursor_mode = 100;  // none set yet

// Must run before windows open, since it marks each slot closed and would lose the ids of open
// windows. The numbered names stay until an opener writes the real one.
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

static void make_view_window_current() {
    if (window_table[kViewWindow].open) platform_set_current_window(window_table[kViewWindow].id);
}

// ---------------------------------------------------------------------------
// Callbacks

static void command_window_key(unsigned char key, int x, int y) { command_window_keyboard(key, x, y); }

const WindowCallbacks& view_window_callbacks() {
    // Built at the first call and then shared. The root window takes a copy to change, so the view
    // window's own set stays intact.
    static const WindowCallbacks callbacks = [] {
        WindowCallbacks c;
        c.display = display_view_window;
        c.reshape = reshape_view_window;
        c.keyboard = view_window_key_down;
        c.keyboard_up = view_window_key_up;
        c.special = special_key_input;
        c.close = window_closed_by_user;
        return c;
    }();
    return callbacks;
}

const WindowCallbacks& command_window_callbacks() {
    static const WindowCallbacks callbacks = [] {
        WindowCallbacks c;
        c.display = draw_console;
        c.reshape = reshape_command_window;
        c.keyboard = command_window_key;
        c.special = special_key_input;
        c.close = window_closed_by_user;
        return c;
    }();
    return callbacks;
}

// Set once the process is ending: GLUT then destroys the windows that remain, which is
// no close asked for by the user (and must not turn an exit status into 0).
static bool process_exiting = false;

// Runs from the exit handlers; once the flag is set, window_closed_by_user returns at once.
static void note_process_exiting() { process_exiting = true; }

void window_closed_by_user() {
    if (process_exiting) return;
    const int id = platform_current_window();
    // The window being closed is taken to be the current one. Closing either the view or the root
    // window ends the run, with the flag set first so that windows destroyed during the exit do
    // not come back through here.
    if (id == window_table[kViewWindow].id || id == window_table[kRootWindow].id) {
        // the picture is the program: its window going away ends the run properly
        process_exiting = true;
        stop_program_loop();
        exit_program();
    }
    for (int slot = 1; slot < kWindowCount; slot++) {
        WindowRecord& r = window_table[slot];
        if (slot == kRootWindow || !r.open || r.id != id) continue;
        // Marking the slot closed makes the loops over open windows skip it, so the id of a
        // destroyed window is not used again.
        r.open = 0;
        r.id = kWindowNotOpen;
    }
    make_view_window_current();
}

// ---------------------------------------------------------------------------
// Display mode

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
    unsigned int wanted = core::glut_display_mode;
    if (platform_display_mode_possible(wanted)) return;
    // The base mode drops all three extras, whether asked for or not; the loop below adds back
    // those that were asked for and fit.
    unsigned int mode = wanted & ~(GLUT_STENCIL | GLUT_ACCUM | GLUT_STEREO);
    if (!platform_display_mode_possible(mode)) {
        // nothing to leave out: GLUT reports the missing visual itself
        platform_set_display_mode(wanted);
        return;
    }
    for (const Extra& e : extras) {
        if (!(wanted & e.bit)) continue;
        // Each extra is tested together with those already kept, so earlier entries win. If the
        // display offers stencil or stereo but not both at once, stencil stays and stereo is
        // reported as left out.
        if (platform_display_mode_possible(mode | e.bit)) {
            mode |= e.bit;
            continue;
        }
        std::string note = std::string("The display offers no visual with ") + e.what +
                           ": the view window opens without it.\n";
        print_output_string(note);
    }
    // The reduced mode is stored as well as set, so the program's own record matches what the
    // window is opened with.
    set_glut_display_mode(mode);
    platform_set_display_mode(mode);
}

// ---------------------------------------------------------------------------
// Opening the view window

static void empty_display() {}

// Scales the view's share of the root width: 1256 gives 827, and 1000 gives 658.
int root_view_size(int root_width) { return (int)std::lround(827.0 * root_width / 1256.0); }

int root_view_side(int root_width, int root_height) {
    // a low screen leaves the command sub-window its full height below the view
    return std::max(1, std::min(root_view_size(root_width), root_height - kRootCommandHeight));
}

// Separate windows: a square view window whose place depends on the screen size.
static int create_separate_view_window(int W, int H) {
    trace("opening separate windows.\nopen_view_window : glutInitWindowPosition : ");
    // The side follows the screen height up to 827: a height of 900 gives 726, and 1080 would give
    // 871 and is capped.
    int S = std::min((H - 1) * 827 / 1024, 827);
    int x, y, size;
    if (core::exhibit_mode) {
        // Five sixths of the shorter side, centred: a 1920x1080 screen gives a side of 900 at
        // (510, 90).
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
    // The limits follow S even where the window gets a fixed size. At 1440x900 the window is 800
    // wide, but S is 726, so the panel limit is 834 and the command limit 901.
    view_base_size = S;
    panel_x_limit = S + 108;
    command_y_limit = S + 175;
    trace("open_view_window : glutCreateWindow\n");
    std::string title = "Plexorum Arena";
    if (core::shm_child_mode) title += " (shared memory)";
    return platform_create_window(title.c_str(), x, y, size, size);
}

// Root mode: one top-level window (a tile of the screen with -Tile) holding the view
// window as a sub-window at its top left.
static int create_root_view_window(int W, int H) {
    trace("opening windows in root window\nopen_view_window : glutInitWindowPosition : ");
    int x, y, width, height;
    if (core::tile_mode) {
        // tiles are counted down the columns; no columns or rows (a count that is not a
        // number reads as 0) counts as one, so that the division is defined
        int columns = std::max(core::tile_columns, 1), rows = std::max(core::tile_rows, 1);
        width = W / columns;
        height = H / rows;
        x = core::tile_index / columns * width;
        y = core::tile_index % columns * height;
    } else {
        x = 15, y = 15;
        // A 1920x1080 screen gives a root window of 1200x1000.
        width = std::min(W - 1, 1230) - 30;
        height = std::min(H - 1, 1030) - 30;
    }
    trace("open_view_window : glutCreateWindow : ");
    int root = platform_create_window("Plexorum", x, y, width, height);
    // Keys typed over the root window work as in the view window. Drawing is left to the
    // sub-windows, and a reshape lays them out again.
    WindowCallbacks callbacks = view_window_callbacks();
    callbacks.display = empty_display;
    callbacks.reshape = reshape_root_window;
    platform_install_callbacks(callbacks);
    platform_ignore_key_repeat(true);
    WindowRecord& r = window_table[kRootWindow];
    // The id is recorded but open is not set here, so loops over open windows pass the root by;
    // code that needs it uses the slot directly.
    r.id = root;
    // Read back from the window, since the window manager may not grant the size asked for. The
    // sub-windows are laid out from the real size.
    WindowGeometry g = platform_window_geometry();
    r.width = g.width;
    r.height = g.height;

    int s = root_view_side(r.width, r.height);
    view_base_size = s;
    trace("open_view_window : glutCreateSubWindow : ");
    return platform_create_sub_window(root, 0, 0, s, s);
}

void open_view_window(int) {
    if (!core::graphics_on) return;
    int W = screen_width_or_override(0), H = screen_height_or_override(0);
    if (prm::Debug) {
        char line[80];
        std::snprintf(line, sizeof line, "screen size is (%d, %d).\n", W, H);
        write_text(stdout, line);
    }
    // a window-manager close must not end the program behind the shutdown's back
    platform_continue_after_window_close();
    // registered after GLUT's own clean-up, so it runs before it
    std::atexit(note_process_exiting);
    // Has to come before the window is created, because GLUT picks the visual from the display
    // mode at that moment.
    settle_display_mode();
    int id = core::root_window_mode ? create_root_view_window(W, H) : create_separate_view_window(W, H);

    WindowRecord& v = window_table[kViewWindow];
    v.id = id;
    // The window just created is the current one, so the callbacks, the geometry and the viewport
    // below all apply to it.
    platform_install_callbacks(view_window_callbacks());
    platform_ignore_key_repeat(true);
    WindowGeometry g = platform_window_geometry();
    v.width = v.viewport_width = g.width;
    v.height = v.viewport_height = g.height;
    v.x = g.x;
    v.y = g.y;
    glViewport(0, 0, v.width, v.height);
    v.ortho_min_x = -view_aspect_ratio;
    v.ortho_min_y = -1;
    v.ortho_max_x = view_aspect_ratio;
    v.ortho_max_y = 1;
    // Set before set_view_cursor, which does nothing while the view window is closed.
    v.open = 1;
    set_view_cursor(0);
    // Layout files carry this name in their `resize` lines, so it must be one that
    // find_window_by_name knows.
    std::snprintf(v.name, sizeof v.name, "view");
}

// ---------------------------------------------------------------------------
// The command window and the other windows

WindowRect root_window_layout_rect(int kind) {
    const WindowRecord& root = window_table[kRootWindow];
    // The view takes a square at the top left, the panel the strip to its right and the command
    // window the strip below. For a root 1000 wide and tall enough, s is 658: the panel starts at
    // x 658 and is 342 wide, and the command window starts at y 658. Fields not set here keep the
    // WindowRect defaults.
    const int s = root_view_side(root.width, root.height);
    WindowRect r;
    switch (kind) {
        case 0: r.width = r.height = s; break;
        case 1:
            r.x = s;
            r.width = root.width - s;
            r.height = s;
            break;
        default:
            r.y = s;
            r.width = std::min(root.width, 1271);
            r.height = std::max(1, std::min(root.height - s, kRootCommandHeight));
            break;
    }
    return r;
}

void open_command_window() {
    if (!core::graphics_on) return;
    clear_console();
    int id;
    if (core::root_window_mode) {
        // The display mode is GLUT's global state, so it is set before the window is created; this
        // window does without the view's stereo, stencil and accumulation buffers.
        platform_set_display_mode(GLUT_DOUBLE | GLUT_RGBA);
        WindowRect r = root_window_layout_rect(2);
        id = platform_create_sub_window(window_table[kRootWindow].id, r.x, r.y, r.width, r.height);
    } else {
        int W = screen_width_or_override(0), H = screen_height_or_override(0);
        int x, y, width, height;
        if (W == 1440 && H == 900) {
            x = 813, y = 731, width = 616, height = 128;
        } else if (H > 776) {
            // Stays below the view window unless that would run off the screen. At 1920x1080 the
            // limit is 1002 but the screen allows 845, so y is 845; the width is 1271.
            x = 0, y = std::min(H - 1 - 234, command_y_limit);
            width = std::min(W - 1, 1279) - 8, height = 126;
        } else {
            x = 633, y = 600, width = 648, height = 126;
        }
        platform_set_display_mode(GLUT_DOUBLE | GLUT_RGBA);
        std::string title = "Plexorum Command Window";
        if (core::shm_child_mode) title += " (shared memory)";
        id = platform_create_window(title.c_str(), x, y, width, height);
    }
    // A failed creation leaves the slot closed and console_active as it was.
    if (id <= 0) return;
    platform_install_callbacks(command_window_callbacks());
    glDisable(GL_DITHER);
    WindowRecord& c = window_table[kCommandWindow];
    c.id = id;
    WindowGeometry g = platform_window_geometry();
    c.x = g.x;
    c.y = g.y;
    c.width = c.viewport_width = g.width;
    c.height = c.viewport_height = g.height;
    std::snprintf(c.name, sizeof c.name, "command");
    c.open = 1;
    console_active = 1;
    make_view_window_current();
}

// The screen sizes whose layout scripts the home folder holds, as "WIDTHxHEIGHT".
static const std::set<std::string>& known_screen_sizes() {
    static const std::set<std::string> sizes = {"1440x900",  "1680x1050", "1728x1117", "1920x1080",
                                                "2720x1024", "3120x1050", "3120x1950"};
    return sizes;
}

void open_other_windows() {
    if (!core::graphics_on) return;
    trace("Opening other windows : ");
    // The limit was computed while the view window was created.
    open_control_panel(panel_x_limit);
    if (core::open_monitor_window && !core::exhibit_mode) open_command_window();
    make_view_window_current();
    int width, height;
    // The screen's own size is used here, not the command line's override, so the script name
    // matches the real display: 1920x1080 looks for 1920x1080.pxs.
    platform_screen_size(&width, &height);
    const std::string key = std::to_string(width) + "x" + std::to_string(height);
    // a script that is not there would only leave a silent complaint behind
    const std::string script = key + ".pxs";
    if (known_screen_sizes().count(key) && !find_own_file(script, OwnFile::script).empty()) {
        std::string line = "tfunc 0.2 \"read @" + script + " silent\"";
        execute_command_string(line.c_str());
    }
}

// ---------------------------------------------------------------------------
// Names, titles, geometry and layout scripts

static const std::map<std::string, int>& window_names() {
    static const std::map<std::string, int> names = {
        {"view", kViewWindow},   {"arena", kViewWindow},      {"cpanel", kPanelWindow},
        {"panel", kPanelWindow}, {"command", kCommandWindow}, {"monitor", kCommandWindow},
        {"all", kAllWindows},
    };
    return names;
}

int find_window_by_name(const char* name, int quiet) {
    // A null name is treated as an unknown one. The result may also be kAllWindows, which is no
    // slot, so callers must deal with it before indexing the table.
    auto it = window_names().find(name ? name : "");
    if (it != window_names().end()) return it->second;
    if (!quiet) {
        std::string text = "*** no window with name `" + std::string(name ? name : "") + "'\nchoose from:";
        // The map is sorted, so the choices are listed alphabetically, with both names of a
        // window.
        for (const auto& entry : window_names()) text += " " + entry.first;
        print_output_string(text + "\n");
    }
    return kNoSuchWindow;
}

void set_window_title_by_name(const char* name, const char* title) {
    int slot = find_window_by_name(name, 0);
    if (slot == kNoSuchWindow || !core::graphics_on) return;
    for (int s = 0; s <= kCommandWindow; s++) {
        // For kAllWindows each open slot up to the command window gets the title; otherwise just
        // the slot found.
        if ((slot != kAllWindows && s != slot) || !window_table[s].open) continue;
        platform_set_current_window(window_table[s].id);
        platform_set_title(title);
    }
    make_view_window_current();
}

void record_window_geometries() {
    if (!core::graphics_on) return;
    for (int slot = kWindowCount - 1; slot >= 0; slot--) {
        WindowRecord& r = window_table[slot];
        if (!r.open) continue;
        platform_set_current_window(r.id);
        WindowGeometry g = platform_window_geometry();
        // Updates place and size but leaves the viewport fields alone, since with split stereo the
        // view's viewport is narrower than its window.
        r.width = g.width;
        r.height = g.height;
        r.x = g.x;
        r.y = g.y;
    }
    make_view_window_current();
}

void save_window_layout(bool as_default, const char* name) {
    if (!core::graphics_on) return;
    std::string file_name;
    if (as_default) {
        if (core::preferences_folder.empty()) {
            report_message("!Can't find preferences folder.");
            return;
        }
        // The screen size is part of the name, which keeps a separate default layout for each
        // size.
        file_name = core::preferences_folder + "/" +
                    window_layout_file_name(screen_width_or_override(0), screen_height_or_override(0));
    } else {
        file_name = !name ? "PXwinfo" : name;
        // The extension is added when missing, compared without regard to case: `desk` becomes
        // desk.pxs and `desk.PXS` stays.
        if (!ends_with_ignoring_case(".pxs", file_name.c_str())) file_name += ".pxs";
    }
    if (secure_mode_refuses("writing a window layout")) return;
    FILE* f = nullptr;
    if (!open_file_on_path(file_name.c_str(), "w", &f)) return;
    for (int slot = kWindowCount - 1; slot >= 0; slot--) {
        const WindowRecord& r = window_table[slot];
        // Each line is a `resize` command, such as "resize view 826 826 4 23", so reading the file
        // as a script restores the layout. The numbers come from the table, so the caller should
        // have refreshed it.
        if (r.open) std::fprintf(f, "resize %s %d %d %d %d\n", r.name, r.width, r.height, r.x, r.y);
    }
    // Buffered text may fail to reach the disk as late as the close, so success is reported after
    // it.
    if (!close_file_checked(f)) return;
    if (as_default) {
        print_output_text("Window layout saved!\nPlexorum will use this window layout upon next run.\n");
    } else {
        print_output_string("Window layout saved to file `" + file_name + "'.\n");
    }
}

void resize_window(int slot, const char* name, std::span<const int> values) {
    // In root mode the sub-windows get their places from reshape_root_window, so single resizes
    // are ignored.
    if (!core::graphics_on || core::root_window_mode) return;
    const int count = (int)values.size();
    auto value = [&](int k) { return k < count ? values[k] : 0; };
    const int w = value(0), h = value(1), x = value(2), y = value(3);
    // Slot -1 means that name decides. The calls below pass a real slot, so they do not return to
    // this branch.
    if (slot == -1) {
        int found = find_window_by_name(name, 0);
        if (found == kNoSuchWindow) return;
        if (found == kAllWindows) {
            // the name map's code for all windows is no slot: each open one of the three
            for (int s = kViewWindow; s <= kCommandWindow; s++)
                if (window_table[s].open) resize_window(s, "nop", values);
            return;
        }
        resize_window(found, "nop", values);
        return;
    }
    if (slot < 0 || slot >= kWindowCount || !window_table[slot].open) return;
    WindowRecord& r = window_table[slot];
    platform_set_current_window(r.id);
    const WindowGeometry now = platform_window_geometry();
    int width = now.width, height = now.height, left = now.x, top = now.y;
    // One number makes a square, two give width and height, a third sets both left and top, and
    // four give everything. {400} means 400x400 in place; {400, 300, 10} puts the window at (10,
    // 10).
    if (count >= 1) width = height = w;
    if (count >= 2) height = h;
    if (count == 3) left = top = x;
    if (count >= 4) left = x, top = y;
    // A size of zero or less keeps the present one, so {0, 300} changes the height alone.
    if (width <= 0) width = now.width;
    if (height <= 0) height = now.height;
    if (prm::Debug) {
        print_printf("resizing %s to size (%d, %d) at origin (%d, %d)\n", r.name, width, height, left, top);
        // Selected again after the printing, because the calls below act on whatever window is
        // current.
        platform_set_current_window(r.id);
    }
    // An unchanged position or size is not sent again, except in debug mode, where both calls are
    // made regardless.
    if (left != now.x || top != now.y || prm::Debug) {
        platform_post_current_redisplay();
        platform_move_window(left, top);
    }
    if (width != now.width || height != now.height || prm::Debug) {
        platform_post_current_redisplay();
        platform_reshape_window(width, height);
        // Reports the requested size at once, without waiting for the reshape callback.
        if (slot == kViewWindow && view_resize_hook) view_resize_hook(width, height);
    }
    make_view_window_current();
}

// ---------------------------------------------------------------------------
// Reshaping

void record_view_window_size(int width, int height) {
    window_table[kViewWindow].width = width;
    window_table[kViewWindow].height = height;
}

void reshape_view_window(int width, int height) {
    WindowGeometry g = platform_window_geometry();
    // A width of 0 asks for the window's real size; the height passed in is then ignored.
    if (width == 0) {
        width = g.width;
        height = g.height;
    }
    if (platform_ready()) glViewport(0, 0, width, height);
    // A height of 0 would divide by zero, so the ratio falls back to 1.
    view_aspect_ratio = height > 0 ? (double)width / height : 1.0;
    mark_view_matrices_stale();
    WindowRecord& v = window_table[kViewWindow];
    v.width = width;
    v.height = height;
    v.x = g.x;
    v.y = g.y;
    // With split stereo each eye gets half the window: 1600x800 keeps a recorded width of 1600 but
    // a viewport width of 800.
    v.viewport_width = core::split_stereo_on ? width / 2 : width;
    v.viewport_height = height;
    // Comes after the new ratio and sizes are stored, so that the projection can be built from
    // them.
    if (platform_ready()) reapply_projection();
    set_stereo_eye_geometry(width, height);
    if (core::hardware_stereo_on || render::anaglyph_on) execute_command_string("anaglyph right");
    if (view_resize_hook) view_resize_hook(width, height);
}

// Places an open sub-window of the root window, when the size is worth having.
static void place_sub_window(int slot, int x, int y, int width, int height) {
    const WindowRecord& r = window_table[slot];
    // Sizes below 2 are skipped, so the sub-window keeps its old place when the root leaves no
    // room for it.
    if (!r.open || width < 2 || height < 2) return;
    platform_set_current_window(r.id);
    platform_move_window(x, y);
    platform_reshape_window(width, height);
    glFinish();
}

void reshape_root_window(int width, int height) {
    // A tiny size is dropped before the record changes, so the root keeps its last usable size.
    if (width < 3 || height < 3) return;
    WindowRecord& root = window_table[kRootWindow];
    root.width = width;
    root.height = height;
    int s = root_view_side(width, height);
    // These rectangles share the side s with root_window_layout_rect, so a change to the
    // arrangement has to be made in both.
    place_sub_window(kCommandWindow, 0, s, width, height - s);
    place_sub_window(kPanelWindow, s, 0, width - s, s);
    place_sub_window(kViewWindow, 0, 0, s, s);
    // The viewport belongs to the window's own GL context, so the root has to be current while it
    // is set.
    platform_set_current_window(root.id);
    glViewport(0, 0, width, height);
    make_view_window_current();
}

// ---------------------------------------------------------------------------
// Redisplay and cursor

void post_window_redisplay(int index) {
    if (!core::graphics_on || index < 0 || index >= kWindowCount || !window_table[index].open) return;
    // Marks the picture as needing to be drawn anew; redisplays of the other windows leave the
    // flag alone.
    if (index == kViewWindow) prm::dirty = 1;
    // posting by id leaves the current window as it is
    platform_post_redisplay(window_table[index].id);
}

void post_view_redisplay() {
    if (!core::graphics_on) return;
    // Set even when the view window is closed, unlike in post_window_redisplay, which returns
    // before touching the flag.
    prm::dirty = 1;
    post_window_redisplay(kViewWindow);
}

void post_view_redisplay(int, int) { post_view_redisplay(); }

// Acts on whichever window is current and does not set the dirty flag.
void post_redisplay() { platform_post_current_redisplay(); }

void set_view_cursor(std::optional<int> given) {
    if (!core::graphics_on || !window_table[kViewWindow].open) return;
    platform_set_current_window(window_table[kViewWindow].id);
    const int mode = given.value_or(last_cursor_mode);
    // Remembered before the hidden check, so a mode asked for while the cursor is hidden takes
    // effect at a later call without a number.
    last_cursor_mode = mode;
    if (view_cursor_hidden_by_txt) {
        platform_set_cursor(GLUT_CURSOR_NONE);
        return;
    }
    // Mode 0 shows the normal cursor, 1 hides it except for the drag shape, and 2 hides both.
    // Other numbers change no shape, yet are remembered.
    switch (mode) {
        case 0:
            platform_set_cursor(normal_cursor_shape);
            drag_cursor_shape = GLUT_CURSOR_LEFT_RIGHT;
            break;
        case 1:
            platform_set_cursor(GLUT_CURSOR_NONE);
            drag_cursor_shape = GLUT_CURSOR_LEFT_RIGHT;
            break;
        case 2:
            platform_set_cursor(GLUT_CURSOR_NONE);
            drag_cursor_shape = GLUT_CURSOR_NONE;
            if (core::shm_child_mode) {
                // This change lasts: a later mode 0 shows the text cursor in the view window.
                normal_cursor_shape = GLUT_CURSOR_TEXT;
                for (int slot : {kPanelWindow, kCommandWindow}) {
                    if (!window_table[slot].open) continue;
                    platform_set_current_window(window_table[slot].id);
                    platform_set_cursor(GLUT_CURSOR_TEXT);
                }
                platform_set_current_window(window_table[kViewWindow].id);
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------------------
// Commands

// The windows answer what the layers below ask of them.
static bool window_slot_open(int slot) { return slot >= 0 && slot < kWindowCount && window_table[slot].open; }

static bool make_window_slot_current(int slot) {
    if (!window_slot_open(slot)) return false;
    platform_set_current_window(window_table[slot].id);
    // the layers below draw with GL into a current window: none without GLUT
    return platform_ready();
}

static void window_slot_size(int slot, int* width, int* height) {
    // For a closed or invalid slot the outputs are left untouched, so the caller must set them
    // beforehand.
    if (!window_slot_open(slot)) return;
    *width = window_table[slot].width;
    *height = window_table[slot].height;
}

void register_window_commands() {
    // The lower layers reach the windows through these functions, by slot number and without
    // access to the table.
    WindowService service;
    service.is_open = window_slot_open;
    service.make_current = make_window_slot_current;
    service.post_redisplay = post_window_redisplay;
    service.size = window_slot_size;
    // Reads the ratio at each call, so a reshape is seen at once.
    service.view_aspect = [] { return view_aspect_ratio; };
    install_window_service(service);
    install_proximity_map_window();
    // From here on printed text goes to the console's own routine.
    set_printed_text_sink(console_print);
    set_printed_columns_switch([](bool on) { console_column_mode = on ? 1 : 0; });
    core::short_abbreviation_warning_sink = console_print;
    register_display_commands();
    register_window_arrangement_commands();
}
