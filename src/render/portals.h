// Portals: small extra views of the link drawn inside a rectangle of another window (the
// control panel shows one on its Celtic-designer page and one on its tangle-calculator
// page). The host window's display calls draw_portals with its current page after
// drawing its own objects; each portal of that page draws the scene there with its own
// projection, light and scale.
#pragma once

#include <list>
#include <string>

#include "core/commands.h"

// Rectangles are in panel units: the host window is 160 units wide.
constexpr double kPortalUnitsAcross = 160.0;

struct Portal {
    std::string name;
    int window_slot = 1;
    int page_mask = 0;  // the host page on which it is drawn
    double clear_colour[3] = {0, 0, 0};
    double width = 0, height = 0;
    double x = 0, y = 0;     // lower left corner
    double scale = 1;        // its own view scale
    int use_view_scale = 1;  // 1: drawn with the current `vscale`
};

struct PortalRectangle {
    int x, y, width, height;
};

// In insertion order.
const std::list<Portal>& portal_list();
namespace render {
// Diffuse and specular levels of the portal light (1.0 at start); the light is set up
// at the first portal drawing of the run.
extern float portal_diffuse_level, portal_specular_level;
// The GLUT window a portal is drawing the scene into now (0 outside a portal's drawing):
// what the scene sets up in the view window's context is sent there too.
extern int portal_drawing_window;
}  // namespace render

// Appends a portal that follows `vscale` (its own scale is the current `vscale`).
void add_arena_portal(const char* name, int window_slot, int page_mask, int x, int y, int width, int height);
// The portal of exactly that name keeps this scale from now on; none: "no portal named".
void set_portal_vscale(const char* name, double scale);
// The portal's rectangle in pixels of a host window that wide, rounded half away from zero.
PortalRectangle portal_pixel_rectangle(const Portal& portal, int window_width);
// Draws every portal of this page into the current window (with graphics only).
void draw_portals(int page_mask);

DECLARE_COMMAND_HANDLER(portal_command);
