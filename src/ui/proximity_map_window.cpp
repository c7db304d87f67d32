/*
 * Shows the proximity matrix as a coloured square in a GLUT window of its own and turns that
 * window's events into calls on the map code. install_proximity_map_window fills the table
 * physics::proximity_map_window, through which the window is opened, placed, raised, redrawn and
 * closed. Each redraw colours the matrix into a texture and draws it under the map's offset, angle
 * and scale. The window id and the texture name are shared state and are reset together, because
 * the texture belongs to the window's GL context. Code that switches to the map window afterwards
 * makes the view window current again.
 */
#include "ui/proximity_map_window.h"

#include <GL/freeglut.h>

#include <cmath>
#include <vector>

#include "core/runtime.h"
#include "core/window_requests.h"
#include "physics/proximity_map.h"
#include "physics/relaxation_state.h"
#include "render/colours.h"
#include "render/materials.h"
#include "ui/line_editor.h"
#include "ui/platform.h"

// proximity_map_mouse passes the result of platform_modifiers on unconverted, so the two sets of
// bits must agree.
static_assert(kMapShift == kModifierShift && kMapControl == kModifierControl && kMapAlt == kModifierAlt,
              "the map takes the platform's modifier bits");

namespace {

// 0 means that no map window is open; the functions below test for this before they touch the
// window.
int map_window_id = 0;
// The picture as a texture of n x n cells (one texel each), made in the map window's
// own GL context.
unsigned int map_texture = 0;
// Kept between redraws so that its storage is reused; fill_texture rewrites all of it each time.
std::vector<unsigned char> texels;

void make_view_current() { make_window_current(kViewWindow); }

unsigned char channel_byte(double c) {
    // Clamping first keeps the result within a byte: 1.2 becomes 255 and -0.1 becomes 0, while 0.5
    // gives 127.5 and rounds to 128.
    c = c < 0 ? 0 : c > 1 ? 1 : c;
    return (unsigned char)std::lround(255 * c);
}

// Cell (i, j) of the square [0, n] x [0, n] is texel (column i, row j).
void fill_texture(int n) {
    // The cast makes the whole product a size_t, so a large n does not overflow int.
    texels.resize((size_t)n * n * 3);
    for (int i = 0; i < n; i++) {
        // Only cells with j >= i are read and coloured, and each colour is written to both mirror
        // positions: for n = 4 that is 10 colours for 16 cells.
        for (int j = i; j < n; j++) {
            double r, g, b;
            proximity_map_colour(proximity_matrix_value(i, j), &r, &g, &b);
            const unsigned char rgb[3] = {channel_byte(r), channel_byte(g), channel_byte(b)};
            for (int k = 0; k < 3; k++) {
                // Three bytes per texel, row by row: with n = 4, i = 1, j = 2 the first byte is at
                // (2 * 4 + 1) * 3 = 27 and its mirror image at (1 * 4 + 2) * 3 = 18.
                texels[((size_t)j * n + i) * 3 + k] = rgb[k];
                texels[((size_t)i * n + j) * 3 + k] = rgb[k];
            }
        }
    }
    if (!map_texture) glGenTextures(1, &map_texture);
    glBindTexture(GL_TEXTURE_2D, map_texture);
    // The rows are packed without padding. With GL's default alignment of 4, n = 5 would go wrong:
    // a row has 15 bytes and GL would step 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Nearest filtering keeps the cell edges sharp. The minifying filter must be set in any case,
    // since its default expects mipmaps and none are made here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, n, n, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
}

void draw_map(int n) {
    fill_texture(n);
    glEnable(GL_TEXTURE_2D);
    // Takes the texel colour as it is, so a colour left over from earlier drawing does not tint
    // the map.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glBegin(GL_QUADS);
    glTexCoord2d(0, 0), glVertex2d(0, 0);
    glTexCoord2d(1, 0), glVertex2d(n, 0);
    glTexCoord2d(1, 1), glVertex2d(n, n);
    glTexCoord2d(0, 1), glVertex2d(0, n);
    glEnd();
    // Must be off before the pick outline is drawn, or its lines would take their colour from the
    // texture.
    glDisable(GL_TEXTURE_2D);
}

void draw_pick_outline() {
    // The map lies at z = 0; 0.2 puts the outline in front of it and inside the -1..1 depth range
    // of the projection.
    const double x = physics::map_pick_x, y = physics::map_pick_y, z = 0.2;
    glColor3d(1, 1, 1);
    glBegin(GL_LINE_LOOP);
    glVertex3d(x, y, z);
    glVertex3d(x + 1, y, z);
    glVertex3d(x + 1, y + 1, z);
    glVertex3d(x, y + 1, z);
    glEnd();
}

// Reached from the window's close callback and from close_map. The texture name must go with the
// id: it means nothing in the context of the next window.
void window_closed() {
    map_window_id = 0;
    map_texture = 0;
    proximity_map_window_closed();
}

const WindowCallbacks& map_callbacks() {
    static const WindowCallbacks callbacks = [] {
        WindowCallbacks c;
        c.display = display_proximity_map;
        c.reshape = reshape_proximity_map;
        c.keyboard = proximity_map_keyboard;
        c.special = proximity_map_special;
        c.mouse = proximity_map_mouse;
        c.motion = proximity_map_drag;
        c.close = window_closed;
        return c;
    }();
    return callbacks;
}

bool open_map(int x, int y, int width, int height) {
    if (!platform_ready()) return false;
    // The display mode applies to windows created afterwards, so it has to be set before the
    // window is made.
    platform_set_display_mode(GLUT_DOUBLE | GLUT_RGBA | GLUT_DEPTH);
    const int id = platform_create_window("Plexorum Proximity Map", x, y, width, height);
    if (id <= 0) return false;
    map_window_id = id;
    map_texture = 0;
    // The new window is current only from its creation until make_view_current below; the
    // callbacks and the GL settings must be applied in between to reach it.
    platform_install_callbacks(map_callbacks());
    glDisable(GL_LIGHTING);
    glClearColor(0, 0, 0, 0);
    make_view_current();
    return true;
}

// Runs with the map window current and makes the view window current again.
template <typename F>
void in_map_window(F f) {
    // Without a map window f is not run and the current window stays as it is.
    if (map_window_id <= 0) return;
    platform_set_current_window(map_window_id);
    f();
    make_view_current();
}

void place_map(int x, int y, int width, int height) {
    in_map_window([&] {
        platform_reshape_window(width, height);
        platform_move_window(x, y);
    });
}

bool close_map() {
    if (map_window_id <= 0) return false;
    platform_destroy_window(map_window_id);
    window_closed();
    make_view_current();
    return true;
}

void post_map_redisplay() {
    // Addresses the window by its id, so there is no need to switch windows.
    if (map_window_id > 0) platform_post_redisplay(map_window_id);
}

void raise_map() {
    in_map_window([] { platform_raise_window(); });
}

MapButton map_button(int button) {
    switch (button) {
        case GLUT_MIDDLE_BUTTON: return MapButton::kMiddle;
        case GLUT_RIGHT_BUTTON: return MapButton::kRight;
        default: return MapButton::kLeft;
    }
}

}  // namespace

void display_proximity_map() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const int n = physics::proximity_map_size;
    // For smaller or empty data the window is only cleared. The test also keeps n = 0 away from
    // the divisions below.
    if (n > 3 && !physics::proximity_matrix.empty()) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // GL applies these to a vertex from last to first: centre the square on the origin, scale,
        // turn, move back by n/2 plus the offset, then shrink to unit size. With n = 10, scale 2,
        // no turn and no offset, corner (10, 10) becomes (5, 5), (10, 10), (15, 15) and finally
        // (1.5, 1.5). The offset is thus measured in cells, and turning and scaling keep the
        // centre fixed.
        glScaled(1.0 / n, 1.0 / n, 1);
        glTranslated(physics::map_offset[0] + n / 2.0, physics::map_offset[1] + n / 2.0, 0);
        glRotated(physics::map_angle, 0, 0, 1);
        glScaled(physics::map_scale, physics::map_scale, 1);
        glTranslated(-n / 2.0, -n / 2.0, 0);
        draw_map(n);
        if (physics::map_highlight) draw_pick_outline();
    }
    // Has to come before make_view_current, because the swap acts on the current window.
    platform_swap_buffers();
    make_view_current();
}

void reshape_proximity_map(int width, int height) {
    glViewport(0, 0, width, height);
    double x0, x1, y0, y1;
    proximity_map_projection(width, height, &x0, &x1, &y0, &y1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(x0, x1, y0, y1, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    proximity_map_reshaped(width, height);
}

void proximity_map_keyboard(unsigned char key, int x, int y) {
    // A key that the map does not take goes on to the command window's handler, so commands can be
    // typed while the map has the focus.
    if (!proximity_map_key(key)) command_window_keyboard(key, x, y);
}

void proximity_map_special(int key, int, int) {
    switch (key) {
        case GLUT_KEY_LEFT: proximity_map_special_key(MapKey::kLeft); break;
        case GLUT_KEY_RIGHT: proximity_map_special_key(MapKey::kRight); break;
        case GLUT_KEY_UP: proximity_map_special_key(MapKey::kUp); break;
        case GLUT_KEY_DOWN: proximity_map_special_key(MapKey::kDown); break;
        case GLUT_KEY_PAGE_UP: proximity_map_special_key(MapKey::kPageUp); break;
        case GLUT_KEY_PAGE_DOWN: proximity_map_special_key(MapKey::kPageDown); break;
        // the modifier keys themselves arrive here in freeglut: they move nothing either
        default: proximity_map_special_key(MapKey::kOther); break;
    }
}

void proximity_map_mouse(int button, int state, int x, int y) {
    // the wheel arrives as buttons 3 and 4: the map has no use for it
    if (button != GLUT_LEFT_BUTTON && button != GLUT_MIDDLE_BUTTON && button != GLUT_RIGHT_BUTTON) return;
    // The release of any of the three buttons ends the press; which one it was is not passed on.
    if (state == GLUT_UP) {
        proximity_map_release();
        return;
    }
    // GLUT counts y down from the top edge, the map up from the bottom: in a window 400 high, y =
    // 30 becomes 370. The drag handler must convert in the same way, or a drag would jump at its
    // start.
    proximity_map_press(map_button(button), platform_modifiers(), x, physics::map_window_height - y);
}

void proximity_map_drag(int x, int y) { proximity_map_motion(x, physics::map_window_height - y); }

// Opens no window itself; it only fills the table, so it must run before the map code calls
// through these entries. The two colour functions are supplied by the same route.
void install_proximity_map_window() {
    physics::proximity_map_window.open = open_map;
    physics::proximity_map_window.place = place_map;
    physics::proximity_map_window.close = close_map;
    physics::proximity_map_window.post_redisplay = post_map_redisplay;
    physics::proximity_map_window.raise = raise_map;
    physics::proximity_map_window.hsv = hsv_to_rgb;
    physics::proximity_map_window.sine = sine_colour_function;
}
