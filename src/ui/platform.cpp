#include "ui/platform.h"

#include <GL/freeglut.h>

#include "core/stopwatch.h"

// freeglut answers this one query before glutInit; every other call would end the
// program with "illegal glut call" there.
bool platform_ready() { return glutGet(GLUT_INIT_STATE) != 0; }

bool platform_display_mode_possible(unsigned int mode) {
    if (!platform_ready()) return false;
    glutInitDisplayMode(mode);
    return glutGet(GLUT_DISPLAY_MODE_POSSIBLE) != 0;
}

void platform_set_display_mode(unsigned int mode) {
    if (platform_ready()) glutInitDisplayMode(mode);
}

int platform_create_window(const char* title, int x, int y, int width, int height) {
    if (!platform_ready()) return 0;
    glutInitWindowPosition(x, y);
    glutInitWindowSize(width, height);
    return glutCreateWindow(title);
}

int platform_create_sub_window(int parent, int x, int y, int width, int height) {
    if (!platform_ready()) return 0;
    return glutCreateSubWindow(parent, x, y, width, height);
}

void platform_install_callbacks(const WindowCallbacks& c) {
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
    if (platform_ready() && id > 0) glutDestroyWindow(id);
}

void platform_continue_after_window_close() {
    if (platform_ready()) glutSetOption(GLUT_ACTION_ON_WINDOW_CLOSE, GLUT_ACTION_CONTINUE_EXECUTION);
}

void platform_ignore_key_repeat(bool ignore) {
    if (platform_ready() && glutGetWindow()) glutIgnoreKeyRepeat(ignore ? 1 : 0);
}

int platform_current_window() { return platform_ready() ? glutGetWindow() : 0; }

void platform_set_current_window(int id) {
    if (platform_ready() && id > 0) glutSetWindow(id);
}

WindowGeometry platform_window_geometry() {
    WindowGeometry g;
    if (!platform_ready() || !glutGetWindow()) return g;
    g.x = glutGet(GLUT_WINDOW_X);
    g.y = glutGet(GLUT_WINDOW_Y);
    g.width = glutGet(GLUT_WINDOW_WIDTH);
    g.height = glutGet(GLUT_WINDOW_HEIGHT);
    return g;
}

void platform_screen_size(int* width, int* height) {
    bool ready = platform_ready();
    *width = ready ? glutGet(GLUT_SCREEN_WIDTH) : 0;
    *height = ready ? glutGet(GLUT_SCREEN_HEIGHT) : 0;
}

void platform_post_redisplay(int id) {
    if (platform_ready() && id > 0) glutPostWindowRedisplay(id);
}

void platform_post_current_redisplay() {
    if (platform_ready() && glutGetWindow()) glutPostRedisplay();
}

void platform_swap_buffers() {
    if (platform_ready() && glutGetWindow()) glutSwapBuffers();
}

void platform_set_title(const char* title) {
    if (platform_ready() && glutGetWindow()) glutSetWindowTitle(title);
}

void platform_move_window(int x, int y) {
    if (platform_ready() && glutGetWindow()) glutPositionWindow(x, y);
}

void platform_reshape_window(int width, int height) {
    if (platform_ready() && glutGetWindow()) glutReshapeWindow(width, height);
}

void platform_raise_window() {
    if (platform_ready() && glutGetWindow()) glutPopWindow();
}

void platform_enter_full_screen() {
    if (platform_ready() && glutGetWindow()) glutFullScreen();
}

void platform_leave_full_screen() {
    if (platform_ready() && glutGetWindow() && glutGet(GLUT_FULL_SCREEN)) glutLeaveFullScreen();
}

void platform_set_cursor(int shape) {
    if (platform_ready() && glutGetWindow()) glutSetCursor(shape);
}

static int fake_modifier_bits = 0;
static double (*fake_clock)() = nullptr;

void platform_fake_modifiers(int bits) { fake_modifier_bits = bits; }

double platform_clock_seconds() { return fake_clock ? fake_clock() : program_clock_now(); }

void platform_fake_clock(double (*clock)()) { fake_clock = clock; }

int platform_modifiers() {
    if (!platform_ready()) return fake_modifier_bits;
    int m = glutGetModifiers();
    int bits = 0;
    if (m & GLUT_ACTIVE_SHIFT) bits |= kModifierShift;
    if (m & GLUT_ACTIVE_CTRL) bits |= kModifierControl;
    if (m & GLUT_ACTIVE_ALT) bits |= kModifierAlt;
    return bits;
}
