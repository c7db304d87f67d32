/*
 * Finds the monitors and the pointer position through the X display. The list comes from an
 * installed lister if there is one, else from RandR, and falls back on one screen of GLUT's size,
 * so the built-in path returns at least one entry once the platform is ready.
 */
#include "ui/screens.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "ui/platform.h"

static std::vector<ScreenFrame> (*screen_lister)() = nullptr;

void set_screen_lister(std::vector<ScreenFrame> (*lister)()) { screen_lister = lister; }

// The monitors of the display GLUT draws on (or of $DISPLAY when no context is current).
static std::vector<ScreenFrame> randr_monitors() {
    std::vector<ScreenFrame> screens;
    Display* display = glXGetCurrentDisplay();
    // A display taken from the current GLX context stays open; only a connection opened here is
    // closed again below.
    const bool own = display == nullptr;
    if (own) display = XOpenDisplay(nullptr);
    if (!display) return screens;
    int event_base = 0, error_base = 0;
    if (XRRQueryExtension(display, &event_base, &error_base)) {
        int count = 0;
        XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
        for (int i = 0; monitors && i < count; i++)
            screens.push_back({monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height});
        if (monitors) XRRFreeMonitors(monitors);
    }
    if (own) XCloseDisplay(display);
    return screens;
}

std::vector<ScreenFrame> list_attached_screens() {
    if (screen_lister) return screen_lister();
    std::vector<ScreenFrame> screens;
    if (!platform_ready()) return screens;
    screens = randr_monitors();
    if (screens.empty()) {
        ScreenFrame whole;
        platform_screen_size(&whole.width, &whole.height);
        screens.push_back(whole);
    }
    return screens;
}

// The pointer query opens no connection of its own: without a current GLX context it gives false,
// even where the monitor list could still be read.
bool pointer_screen_position(int& x, int& y) {
    x = y = 0;
    if (!platform_ready()) return false;
    Display* display = glXGetCurrentDisplay();
    if (!display) return false;
    Window root, child;
    int wx = 0, wy = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask))
        return false;
    return true;
}
