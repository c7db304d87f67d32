/*
 * Keeps a list of portals and draws the scene again inside each one's rectangle of the current
 * window. The host's display code calls draw_portals, which saves the GL state, sets up a camera
 * and light shared by the portals, and passes each portal of the page to draw_portal. That
 * confines drawing to the rectangle and calls scene_drawer under the current view's translation
 * and rotation. The caller must have made the host window current, because its size is read from
 * GLUT.
 */
#include "render/portals.h"

#include <GL/freeglut.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/colours.h"
#include "render/frame.h"
#include "render/view.h"

using namespace render;

static std::list<Portal> portals;
namespace render {
float portal_diffuse_level = 1.0f, portal_specular_level = 1.0f;
int portal_drawing_window = 0;
}  // namespace render
static bool portal_light_ready = false;

const std::list<Portal>& portal_list() { return portals; }

// Names are not checked for duplicates, and a null name is stored as an empty one. The scale
// copied from vscale has no effect while use_view_scale is 1.
void add_arena_portal(const char* name, int window_slot, int page_mask, int x, int y, int width, int height) {
    Portal p;
    p.name = name ? name : "";
    p.window_slot = window_slot;
    p.page_mask = page_mask;
    p.x = x;
    p.y = y;
    p.width = width;
    p.height = height;
    p.scale = prm::vscale;
    p.use_view_scale = 1;
    portals.push_back(p);
}

// Only the first portal with this name is changed; later ones with the same name keep following
// their own setting.
void set_portal_vscale(const char* name, double scale) {
    for (Portal& p : portals) {
        if (p.name != name) continue;
        p.scale = scale;
        p.use_view_scale = 0;
        return;
    }
    report_formatted("no portal named `%s'", name);
}

// Heights and y positions also scale by the window's width, so a rectangle keeps its shape however
// tall the window is.
PortalRectangle portal_pixel_rectangle(const Portal& p, int window_width) {
    // value x (width / 160), multiplied first so that 80 units of 429 pixels is 214.5
    const auto pixels = [window_width](double units) {
        // For that example, 80 * 429 / 160 = 214.5, which lround takes to 215.
        return (int)std::lround(units * window_width / kPortalUnitsAcross);
    };
    return PortalRectangle{pixels(p.x), pixels(p.y), pixels(p.width), pixels(p.height)};
}

static void set_up_portal_light() {
    const GLfloat ambient[4] = {0, 0, 0, 1};
    const GLfloat diffuse[4] = {portal_diffuse_level, portal_diffuse_level, portal_diffuse_level, 1};
    const GLfloat specular[4] = {portal_specular_level, portal_specular_level, portal_specular_level, 1};
    // A w of 0 makes this a directional light shining from +z. GL transforms it by the modelview
    // matrix current at the call, so the camera must already be in place.
    const GLfloat position[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, position);
    portal_light_ready = true;
}

static void draw_portal(const Portal& p, int window_width, int window_height) {
    check_gl_error("start drawPortal");
    const PortalRectangle r = portal_pixel_rectangle(p, window_width);
    glViewport(r.x, r.y, r.width, r.height);
    glScissor(r.x, r.y, r.width, r.height);
    // glClear ignores the viewport; without the scissor test the clears below would wipe the whole
    // host window.
    glEnable(GL_SCISSOR_TEST);
    check_gl_error("drawPortal a");
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor((GLfloat)p.clear_colour[0], (GLfloat)p.clear_colour[1], (GLfloat)p.clear_colour[2], 1);
    check_gl_error("drawPortal b");
    glPushMatrix();
    const double scale = p.use_view_scale ? prm::vscale : p.scale;
    check_gl_error("drawPortal c");
    if (prm::Drawing && core::graphics_on) {
        set_clear_colour((unsigned int)prm::background);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        check_gl_error("drawArena a");
        glPushMatrix();
        // GL applies the last of these to the vertices first: scale, then rotation, then
        // translation, so the translation is not scaled.
        glTranslated(prm::trx, prm::try_, prm::trz);
        glMultMatrixd(view_rotation_matrix.data());
        glScaled(scale, scale, scale);
        check_gl_error("drawArena b");
        // Set only around scene_drawer, and put back to 0 so that later drawing is not taken for a
        // portal's.
        portal_drawing_window = glutGetWindow();
        scene_drawer();
        portal_drawing_window = 0;
        glPopMatrix();
        check_gl_error("after pop 1");
    }
    glPopMatrix();
    check_gl_error("after pop 2");
    glDisable(GL_SCISSOR_TEST);
    // Gives the viewport back to the whole window, since the rectangle would otherwise stay in
    // force after this portal.
    glViewport(0, 0, window_width, window_height);
    check_gl_error("end drawPortal");
}

void draw_portals(int page_mask) {
    if (portals.empty() || !core::graphics_on) return;
    const int width = glutGet(GLUT_WINDOW_WIDTH), height = glutGet(GLUT_WINDOW_HEIGHT);
    // Saves enables, lighting, viewport and matrix mode, but not the matrices themselves; those
    // are pushed separately below.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHT0);
    glEnable(GL_NORMALIZE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The aspect is fixed at 1, so a rectangle that is not square stretches the scene. With the
    // eye at z = 8, the planes at 1 and 28 keep z from 7 down to -20.
    gluPerspective(60, 1, 1, 28);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0, 0, 8, 0, 0, 0, 0, 1, 0);
    if (!portal_light_ready) set_up_portal_light();
    // The page is compared as a whole number, not bit by bit: a portal with page_mask 3 is not
    // drawn for page 1. window_slot plays no part here.
    for (const Portal& p : portals)
        if (p.page_mask == page_mask) draw_portal(p, width, height);
    glPopAttrib();
    // Each matrix stack must be popped in its own mode, and glPopAttrib has just restored the
    // caller's mode, so the mode is set again for both.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// Makes the open window whose GLUT id is `id` current; false when no open window has it.
static bool make_window_with_id_current(int id, int* width, int* height) {
    for (int slot : {kViewWindow, kPanelWindow, kCommandWindow, kRootWindow}) {
        // Each open window is made current in order to read its id, so a failed search can leave a
        // different window current than before. The size is written only on a match.
        if (!window_is_open(slot) || !make_window_current(slot) || glutGetWindow() != id) continue;
        get_window_size(slot, width, height);
        return true;
    }
    return false;
}

// the options of `portal`, each a whole word
enum class PortalWord { init, ds, add, test, draw, set };
constexpr OptionRow<PortalWord> kPortalWords[] = {
    {"init", PortalWord::init, OptionMatch::exact}, {"ds", PortalWord::ds, OptionMatch::exact},
    {"add", PortalWord::add, OptionMatch::exact},   {"test", PortalWord::test, OptionMatch::exact},
    {"draw", PortalWord::draw, OptionMatch::exact}, {"set", PortalWord::set, OptionMatch::exact},
};

// portal init | ds D S | add [WORD] | test | draw | set N
COMMAND_HANDLER(portal_command) {
    // Words count from 1 but numbers from 0: in `portal ds 0.8 0.3`, words[1] is ds, doubles[1] is
    // 0.8 and doubles[2] is 0.3. A word that matches no option takes no branch.
    if (nargs < 1) return;
    const char* word = words[1];
    const std::optional<PortalWord> option = match_option_row(word, kPortalWords);
    if (option == PortalWord::init) {
        // Only the list is emptied; the light levels set by `portal ds` remain.
        portals.clear();
    } else if (option == PortalWord::ds) {
        portal_diffuse_level = nargs >= 2 ? (float)doubles[1] : 0.0f;
        portal_specular_level = nargs >= 3 ? (float)doubles[2] : 0.0f;
        request_window_redisplay(kPanelWindow);
    } else if (option == PortalWord::add) {
        if (nargs != 2) {
            print_output_text("portal add p\nor\nportal add AB\nwhere ");
            print_output_text("A,B = x|y|z|X|Y|Z and A not parallel to B\n");
        }
    } else if (option == PortalWord::test) {
        // These have zero-size rectangles, so they cover no pixels. Repeating the command appends
        // three more with the same names.
        add_arena_portal("Pluto", 0, 0, 0, 0, 0, 0);
        add_arena_portal("Mars", 1, 0, 0, 0, 0, 0);
        add_arena_portal("Venus", 2, 0, 0, 0, 0, 0);
    } else if (option == PortalWord::draw) {
        if (core::graphics_on) glDisable(GL_LIGHTING);
    } else if (option == PortalWord::set) {
        const int id = nargs >= 2 ? ints[1] : 0;
        int width = 0, height = 0;
        // On success the window found stays current after the command. The graphics test comes
        // first, so no window is touched without graphics.
        if (!core::graphics_on || !make_window_with_id_current(id, &width, &height)) {
            report_formatted_int("!no window with id %d", id);
            return;
        }
        // The longest text, with three 11-character integers, takes 41 bytes including the
        // terminator.
        char text[64];
        std::snprintf(text, sizeof text, "set %d %dx%d\n", id, width, height);
        write_text(stdout, text);
    }
}

void register_portal_commands() { register_command("portal", portal_command); }
