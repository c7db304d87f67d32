#include "render/drawing_hooks.h"

#include <GL/gl.h>

#include "core/runtime.h"

void no_point_hook(const Point&) {}
void no_plain_hook() {}

// ---------------------------------------------------------------------------
// The OpenGL functions of the default table

static void gl_normal(const Point& p) {
    if (graphics_on) glNormal3d(p.x, p.y, p.z);
}
static void gl_vertex(const Point& p) {
    if (graphics_on) glVertex3d(p.x, p.y, p.z);
}
static void gl_begin_polygon() {
    if (graphics_on) glBegin(GL_POLYGON);
}
static void gl_begin_quads() {
    if (graphics_on) glBegin(GL_QUADS);
}
static void gl_begin_line_strip() {
    if (graphics_on) glBegin(GL_LINE_STRIP);
}
static void gl_begin_line_loop() {
    if (graphics_on) glBegin(GL_LINE_LOOP);
}
static void gl_end() {
    if (graphics_on) glEnd();
}

// Every slot does nothing until a set is installed.
DrawingHookTable drawing_hooks = {no_point_hook, no_point_hook, no_plain_hook, no_plain_hook,
                                  no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook,
                                  no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook};
DrawingHookTable default_drawing_hooks = drawing_hooks;

Point quad_corners[4];
Point quad_normals[4];

void install_default_hooks() {
    default_drawing_hooks = {gl_normal,          gl_vertex, gl_begin_polygon,    gl_end,
                             gl_begin_quads,     gl_end,    gl_begin_line_strip, gl_end,
                             gl_begin_line_loop, gl_end,    no_plain_hook,       no_plain_hook};
}

void emit_buffered_quad() {
    hook_begin_quads();
    for (int k = 0; k < 4; k++) {
        hook_normal(quad_normals[k]);
        hook_vertex(quad_corners[k]);
    }
    hook_end_quads();
}

bool draw_ring_band_as_strip(const Point* previous, const Point* previous_normals, const Point* ring,
                             const Point* ring_normals, int n) {
    if (!graphics_on || drawing_hooks.hook_begin_quads != gl_begin_quads ||
        drawing_hooks.hook_vertex != gl_vertex || drawing_hooks.hook_normal != gl_normal)
        return false;
    // Quad k of a strip joins vertices 2k, 2k+1, 2k+3, 2k+2: previous[k], ring[k],
    // ring[k+1], previous[k+1], the corner order of the band's separate quads.
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k <= n; k++) {
        const int i = k == n ? 0 : k;
        glNormal3d(previous_normals[i].x, previous_normals[i].y, previous_normals[i].z);
        glVertex3d(previous[i].x, previous[i].y, previous[i].z);
        glNormal3d(ring_normals[i].x, ring_normals[i].y, ring_normals[i].z);
        glVertex3d(ring[i].x, ring[i].y, ring[i].z);
    }
    glEnd();
    return true;
}

void* drawing_hook_slot(const DrawingHookTable& t, int slot) {
    switch (slot) {
        case kHookNormal: return (void*)t.hook_normal;
        case kHookVertex: return (void*)t.hook_vertex;
        case kHookBeginPolygon: return (void*)t.hook_begin_polygon;
        case kHookEndPolygon: return (void*)t.hook_end_polygon;
        case kHookBeginQuads: return (void*)t.hook_begin_quads;
        case kHookEndQuads: return (void*)t.hook_end_quads;
        case kHookBeginLineStrip: return (void*)t.hook_begin_line_strip;
        case kHookEndLineStrip: return (void*)t.hook_end_line_strip;
        case kHookBeginLineLoop: return (void*)t.hook_begin_line_loop;
        case kHookEndLineLoop: return (void*)t.hook_end_line_loop;
        case kHookSpareA: return (void*)t.hook_spare_a;
        case kHookSpareB: return (void*)t.hook_spare_b;
        default: return nullptr;
    }
}
