// Snapshots of the link as scenery: the link is drawn as a smooth tube into a square of
// the back buffer and becomes the texture of a billboard quad.
#include "scenery/scenery_snapshot.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "physics/geometry.h"
#include "render/drawing_state.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/textures.h"
#include "scenery/scenery.h"
#include "ui/platform.h"
#include "ui/windows.h"

using namespace scenery;

namespace {

// The link fitted into the box of half-side 9 about the origin, as `fitto 9` fits it:
// centred on its bounding box and scaled uniformly by its largest half-extent.
void fit_beads_for_snapshot() {
    if (model::bead_count <= 0) return;
    Point hi, lo;
    compute_link_bounding_box(hi, lo);
    Point c;
    point_midpoint(c, hi, lo);
    const double h = std::max({(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2});
    const double f = h > 0 ? 9 / h : 1;
    for (int b = 0; b < model::bead_count; b++) {
        Point& p = model::bead_positions[b];
        point_subtract(p, p, c);
        point_scale(p, p, f);
    }
}

}  // namespace

void snapshot_pixel_alpha(unsigned char* rgba, int pixel_count) {
    for (int i = 0; i < pixel_count; i++) {
        unsigned char* p = rgba + 4 * i;
        p[3] = (p[0] + p[1] + p[2] >= 20) ? 255 : 0;
    }
}

bool view_window_can_hold_snapshot(int size) {
    const WindowRecord& view = ui::window_table[kViewWindow];
    const int smallest = std::min(view.width, view.height);
    if (size <= smallest) return true;
    report_formatted("!snapshot viewport size must not be greater than minimum window dimensions (%d)",
                     smallest);
    return false;
}

SceneryEntity* take_scenery_snapshot(int attachment, int index) {
    const ScenerySettings& s = scenery_settings;
    const int size = s.snapshot_size;
    const WindowRecord& view = ui::window_table[kViewWindow];
    if (view.id == kWindowNotOpen) return nullptr;
    if (!view_window_can_hold_snapshot(size)) return nullptr;
    platform_set_current_window(view.id);

    save_restore_drawing_state(0);
    set_knot_drawing_mode(kDrawSmoothTubes);
    prm::sradius = s.snapshot_cyl_rad;
    // The picture shows the link fitted to the box; the link itself keeps its place
    // and size.
    std::vector<Point> beads(model::bead_positions, model::bead_positions + std::max(model::bead_count, 0));
    fit_beads_for_snapshot();
    if (s.snapshot_luxo) execute_command_string("luxo");

    GLint viewport[4];
    GLfloat clear[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glViewport(0, 0, size, size);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-10, 10, -10, 10, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    gluLookAt(0, 0, 5, 0, 0, 0, 0, 1, 0);
    draw_knot();
    glFinish();
    std::vector<unsigned char> pixels((size_t)size * size * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);

    std::copy(beads.begin(), beads.end(), model::bead_positions);
    save_restore_drawing_state(1);

    snapshot_pixel_alpha(pixels.data(), size * size);
    int flags = attachment | kSceneryBillboard;
    if (attachment == kSceneryTxt) flags |= kSceneryFixedSize;
    SceneryEntity* e = new_scenery_entity(kSceneryQuad, flags);
    e->index = index;
    e->texture = create_mipmapped_texture(pixels.data(), size, size, GL_RGBA);
    return e;
}
