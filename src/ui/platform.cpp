/*
 * Routes window, input, menu and timing calls to one of two targets: an in-memory window system
 * held in `fake`, or freeglut. Where a function has a branch for the fake, it changes or reads the
 * fake's records there and leaves GLUT alone. The GLUT side first checks that GLUT is initialised
 * and, where the call acts on the current window or menu, that there is one, so a call made too
 * early does nothing. Callers therefore select a window first and then move, raise or retitle it.
 * The idle callback and the replacement clock are kept in variables of their own, apart from the
 * fake.
 */
#include "ui/platform.h"

#include <GL/freeglut.h>

#include "core/stopwatch.h"

// Null selects GLUT. The pointer is borrowed: nothing here copies or frees the object, so it must
// stay alive until another one or null is installed.
static FakeWindowSystem* fake = nullptr;

void platform_use_fake(FakeWindowSystem* f) { fake = f; }

// The fake's current window, or null.
static FakeWindow* fake_current() {
    if (!fake) return nullptr;
    // Uses find and not operator[], because a lookup with a stale id or with 0 would otherwise add
    // an empty window to the map.
    auto it = fake->windows.find(fake->current);
    return it == fake->windows.end() ? nullptr : &it->second;
}

// freeglut answers this one query before glutInit; every other call would end the
// program with "illegal glut call" there.
bool platform_ready() { return glutGet(GLUT_INIT_STATE) != 0; }

bool platform_display_mode_possible(unsigned int mode) {
    if (!platform_ready()) return false;
    // GLUT answers the query for the mode set last, so the mode has to be set before asking. It
    // stays set when the answer is false too; a caller that tries several modes must end on the
    // one it wants.
    glutInitDisplayMode(mode);
    return glutGet(GLUT_DISPLAY_MODE_POSSIBLE) != 0;
}

void platform_set_display_mode(unsigned int mode) {
    if (platform_ready()) glutInitDisplayMode(mode);
}

int platform_create_window(const char* title, int x, int y, int width, int height) {
    if (!platform_ready()) return 0;
    // GLUT takes position and size from its initial-window settings at the moment of creation, so
    // both must be set before glutCreateWindow.
    glutInitWindowPosition(x, y);
    glutInitWindowSize(width, height);
    return glutCreateWindow(title);
}

// Here x and y count from the parent's corner, not from the screen's, and the size is passed
// directly, so the initial-window settings are not touched.
int platform_create_sub_window(int parent, int x, int y, int width, int height) {
    if (!platform_ready()) return 0;
    return glutCreateSubWindow(parent, x, y, width, height);
}

// Merges the given callbacks into the current window: a null entry keeps what was installed
// before, so this function cannot remove a callback. The PLATFORM_SETTER functions below hand a
// null on. A fake window has no field for `close`, so that entry has an effect with GLUT only.
void platform_install_callbacks(const WindowCallbacks& c) {
    if (FakeWindow* w = fake_current()) {
        if (c.display) w->display = c.display;
        if (c.reshape) w->reshape = c.reshape;
        if (c.keyboard) w->keyboard = c.keyboard;
        if (c.keyboard_up) w->keyboard_up = c.keyboard_up;
        if (c.special) w->special = c.special;
        if (c.mouse) w->mouse = c.mouse;
        if (c.motion) w->motion = c.motion;
        return;
    }
    if (!platform_ready() || !glutGetWindow()) return;
    if (c.display) glutDisplayFunc(c.display);
    if (c.reshape) glutReshapeFunc(c.reshape);
    if (c.keyboard) glutKeyboardFunc(c.keyboard);
    if (c.keyboard_up) glutKeyboardUpFunc(c.keyboard_up);
    if (c.special) glutSpecialFunc(c.special);
    if (c.mouse) glutMouseFunc(c.mouse);
    if (c.motion) glutMotionFunc(c.motion);
    if (c.close) glutCloseFunc(c.close);
}

void platform_destroy_window(int id) {
    // Creation returns 0 on failure, so the id of a window that was never made can be passed here
    // without effect.
    if (platform_ready() && id > 0) glutDestroyWindow(id);
}

void platform_continue_after_window_close() {
    // By default freeglut leaves the main loop and ends the program when the user closes a window;
    // this option replaces that behaviour.
    if (platform_ready()) glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
}

void platform_ignore_key_repeat(bool ignore) {
    if (platform_ready() && glutGetWindow()) glutIgnoreKeyRepeat(ignore ? 1 : 0);
}

int platform_current_window() {
    if (fake) return fake->current;
    return platform_ready() ? glutGetWindow() : 0;
}

void platform_set_current_window(int id) {
    if (fake) {
        // An id that is not in the map leaves the current window as it was.
        if (fake->windows.count(id)) fake->current = id;
        return;
    }
    if (platform_ready() && id > 0) glutSetWindow(id);
}

WindowGeometry platform_window_geometry() {
    // Starts as all zeros, which is also the answer when there is no current window.
    WindowGeometry g;
    if (fake) {
        const FakeWindow* w = fake_current();
        return w ? w->geometry : g;
    }
    if (!platform_ready() || !glutGetWindow()) return g;
    g.x = glutGet(GLUT_WINDOW_X);
    g.y = glutGet(GLUT_WINDOW_Y);
    g.width = glutGet(GLUT_WINDOW_WIDTH);
    g.height = glutGet(GLUT_WINDOW_HEIGHT);
    return g;
}

void platform_screen_size(int* width, int* height) {
    if (fake) {
        *width = fake->screen_width;
        *height = fake->screen_height;
        return;
    }
    bool ready = platform_ready();
    *width = ready ? glutGet(GLUT_SCREEN_WIDTH) : 0;
    *height = ready ? glutGet(GLUT_SCREEN_HEIGHT) : 0;
}

void platform_post_redisplay(int id) {
    if (fake) {
        auto it = fake->windows.find(id);
        // The fake only counts the request and does not run the display callback, so a test can
        // check how often a redraw was asked for.
        if (it != fake->windows.end()) it->second.redisplays++;
        return;
    }
    if (platform_ready() && id > 0) glutPostWindowRedisplay(id);
}

void platform_post_current_redisplay() {
    if (fake) {
        if (FakeWindow* w = fake_current()) w->redisplays++;
        return;
    }
    if (platform_ready() && glutGetWindow()) glutPostRedisplay();
}

void platform_swap_buffers() {
    // There is no branch for the fake: while GLUT is uninitialised this does nothing, so display
    // code can run to its end under the fake.
    if (platform_ready() && glutGetWindow()) glutSwapBuffers();
}

void platform_set_title(const char* title) {
    if (platform_ready() && glutGetWindow()) glutSetWindowTitle(title);
}

void platform_move_window(int x, int y) {
    if (fake) {
        // The comma joins both assignments into one statement, so the `if` guards x and y alike.
        if (FakeWindow* w = fake_current()) w->geometry.x = x, w->geometry.y = y;
        return;
    }
    if (platform_ready() && glutGetWindow()) glutPositionWindow(x, y);
}

void platform_reshape_window(int width, int height) {
    if (fake) {
        if (FakeWindow* w = fake_current()) w->geometry.width = width, w->geometry.height = height;
        return;
    }
    if (platform_ready() && glutGetWindow()) glutReshapeWindow(width, height);
}

void platform_raise_window() {
    if (fake) {
        // Raising and lowering draw their stamps from the same counter, so the two can be
        // compared: a raise followed by a lower on a new fake gives raised = 1 and lowered = 2,
        // and the larger one is the later call.
        if (FakeWindow* w = fake_current()) w->raised = ++fake->stacking_clock;
        return;
    }
    if (platform_ready() && glutGetWindow()) glutPopWindow();
}

void platform_enter_full_screen() {
    if (platform_ready() && glutGetWindow()) glutFullScreen();
}

void platform_leave_full_screen() {
    if (platform_ready() && glutGetWindow() && glutGet(GLUT_FULL_SCREEN)) glutLeaveFullScreen();
}

void platform_set_cursor(int shape) {
    if (fake) {
        if (FakeWindow* w = fake_current()) w->cursor = shape;
        return;
    }
    if (platform_ready() && glutGetWindow()) glutSetCursor(shape);
}

// Independent of the fake window system: either can be installed without the other, and removing
// one leaves the other in place.
static double (*fake_clock)() = nullptr;

double platform_clock_seconds() { return fake_clock ? fake_clock() : program_clock_now(); }

void platform_fake_clock(double (*clock)()) { fake_clock = clock; }

int platform_modifiers() {
    if (fake) return fake->modifiers;
    if (!platform_ready()) return 0;
    // GLUT knows the modifiers only while it handles an input event, so this belongs inside a key
    // or mouse callback. Its bits are mapped one by one onto the platform's own: shift and alt
    // together give 1 | 4 = 5.
    int m = glutGetModifiers();
    int bits = 0;
    if (m & GLUT_ACTIVE_SHIFT) bits |= kModifierShift;
    if (m & GLUT_ACTIVE_CTRL) bits |= kModifierControl;
    if (m & GLUT_ACTIVE_ALT) bits |= kModifierAlt;
    return bits;
}

void platform_lower_window() {
    if (fake) {
        if (FakeWindow* w = fake_current()) w->lowered = ++fake->stacking_clock;
        return;
    }
    if (platform_ready() && glutGetWindow()) glutPushWindow();
}

namespace {
void (*installed_idle)() = nullptr;
}  // namespace

void (*platform_idle_callback())() { return installed_idle; }

void platform_set_idle_callback(void (*idle)()) {
    // Recorded before either branch, so platform_idle_callback reports it even when neither a fake
    // nor GLUT receives it. Setting it before GLUT is initialised only records it; it is not
    // passed on later from here.
    installed_idle = idle;
    if (fake) {
        fake->idle = idle;
        return;
    }
    if (platform_ready()) glutIdleFunc(idle);
}

// One callback of the current window: the fake's field, or GLUT's setter.
#define PLATFORM_SETTER(name, field, glut_setter, type)                 \
    void name(type callback) {                                          \
        if (fake) {                                                     \
            if (FakeWindow* w = fake_current()) w->field = callback;    \
            return;                                                     \
        }                                                               \
        if (platform_ready() && glutGetWindow()) glut_setter(callback); \
    }

using DisplayFn = void (*)();
using SizeFn = void (*)(int, int);
using MouseFn = void (*)(int, int, int, int);
using KeyFn = void (*)(unsigned char, int, int);
using SpecialFn = void (*)(int, int, int);
// Each line expands to one complete function. SizeFn serves reshape and both motion callbacks
// because all three take two ints.
PLATFORM_SETTER(platform_set_display_callback, display, glutDisplayFunc, DisplayFn)
PLATFORM_SETTER(platform_set_reshape_callback, reshape, glutReshapeFunc, SizeFn)
PLATFORM_SETTER(platform_set_mouse_callback, mouse, glutMouseFunc, MouseFn)
PLATFORM_SETTER(platform_set_motion_callback, motion, glutMotionFunc, SizeFn)
PLATFORM_SETTER(platform_set_passive_motion_callback, passive_motion, glutPassiveMotionFunc, SizeFn)
PLATFORM_SETTER(platform_set_keyboard_callback, keyboard, glutKeyboardFunc, KeyFn)
PLATFORM_SETTER(platform_set_keyboard_up_callback, keyboard_up, glutKeyboardUpFunc, KeyFn)
PLATFORM_SETTER(platform_set_special_callback, special, glutSpecialFunc, SpecialFn)
PLATFORM_SETTER(platform_set_special_up_callback, special_up, glutSpecialUpFunc, SpecialFn)

int platform_create_menu(void (*callback)(int value)) {
    if (fake) {
        // Ids run 1, 2, 3 as menus are added, which keeps 0 free for "no menu". They stay unique
        // only as long as no menu is erased from the map.
        const int id = (int)fake->menus.size() + 1;
        fake->menus[id].callback = callback;
        fake->current_menu = id;
        return id;
    }
    return platform_ready() ? glutCreateMenu(callback) : 0;
}

void platform_set_menu(int id) {
    if (fake) {
        fake->current_menu = id;
        return;
    }
    if (platform_ready() && id) glutSetMenu(id);
}

void platform_add_menu_entry(const char* label, int value) {
    if (fake) {
        // The check comes first because operator[] would create a menu for an unknown id; without
        // a current menu the entry is dropped.
        if (fake->menus.count(fake->current_menu))
            fake->menus[fake->current_menu].entries.emplace_back(label, value);
        return;
    }
    if (platform_ready() && glutGetMenu()) glutAddMenuEntry(label, value);
}

void platform_add_sub_menu(const char* label, int menu) {
    if (fake) {
        // The encoded value keeps a submenu apart from ordinary small entry values: menu 2 is
        // stored as -2 - 100000 = -100002.
        if (fake->menus.count(fake->current_menu))
            fake->menus[fake->current_menu].entries.emplace_back(label, -menu - kFakeSubMenuBase);
        return;
    }
    if (platform_ready() && glutGetMenu() && menu) glutAddSubMenu(label, menu);
}

void platform_attach_menu_to_right_button() {
    if (fake) {
        // Records the window that is current now, so one menu can be attached to several windows
        // by making each current in turn.
        if (fake->menus.count(fake->current_menu))
            fake->menus[fake->current_menu].attached_to.push_back(fake->current);
        return;
    }
    if (platform_ready() && glutGetWindow() && glutGetMenu()) glutAttachMenu(GLUT_RIGHT_BUTTON);
}

void platform_call_later(int milliseconds, void (*call)(int value), int value) {
    // Under the fake the call is dropped, not queued, so a test has to run the function itself.
    if (!fake && platform_ready()) glutTimerFunc(milliseconds, call, value);
}
