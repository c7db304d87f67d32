#include "render/drawing_hooks.h"

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "core/runtime.h"

using namespace render;

void no_point_hook(const Point&) {}
void no_plain_hook() {}

// ---------------------------------------------------------------------------
// The OpenGL functions of the default table

static void gl_normal(const Point& p) {
    if (core::graphics_on) glNormal3d(p.x, p.y, p.z);
}
static void gl_vertex(const Point& p) {
    if (core::graphics_on) glVertex3d(p.x, p.y, p.z);
}
static void gl_begin_polygon() {
    if (core::graphics_on) glBegin(GL_POLYGON);
}
static void gl_begin_quads() {
    if (core::graphics_on) glBegin(GL_QUADS);
}
static void gl_begin_line_strip() {
    if (core::graphics_on) glBegin(GL_LINE_STRIP);
}
static void gl_begin_line_loop() {
    if (core::graphics_on) glBegin(GL_LINE_LOOP);
}
static void gl_end() {
    if (core::graphics_on) glEnd();
}

namespace render {
// Every slot does nothing until a set is installed.
DrawingHookTable drawing_hooks = {no_point_hook, no_point_hook, no_plain_hook, no_plain_hook,
                                  no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook,
                                  no_plain_hook, no_plain_hook, no_plain_hook, no_plain_hook};
DrawingHookTable default_drawing_hooks = drawing_hooks;

Point quad_corners[4];
Point quad_normals[4];
}  // namespace render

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

void set_buffered_quad(const Point (&corners)[4], const Point (&normals)[4]) {
    for (int k = 0; k < 4; k++) {
        quad_corners[k] = corners[k];
        quad_normals[k] = normals[k];
    }
}

bool draw_ring_band_as_strip(const Point* previous, const Point* previous_normals, const Point* ring,
                             const Point* ring_normals, int n) {
    if (!core::graphics_on || drawing_hooks.hook_begin_quads != gl_begin_quads ||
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

// ---------------------------------------------------------------------------
// Quad batches

namespace {
struct QuadBatchStyle {
    PlainHook begin_quads;
    PlainHook work;
};
std::vector<QuadBatchStyle> quad_batch_styles;
}  // namespace

void allow_quad_batches(PlainHook begin_quads, PlainHook work) {
    for (QuadBatchStyle& s : quad_batch_styles)
        if (s.begin_quads == begin_quads) {
            s.work = work;
            return;
        }
    quad_batch_styles.push_back({begin_quads, work});
}

PlainHook quad_batch_work() {
    if (!core::graphics_on || drawing_hooks.hook_vertex != gl_vertex ||
        drawing_hooks.hook_normal != gl_normal || drawing_hooks.hook_end_quads != gl_end)
        return nullptr;
    for (const QuadBatchStyle& s : quad_batch_styles)
        if (s.begin_quads == drawing_hooks.hook_begin_quads) return s.work;
    return nullptr;
}

// The batch: the quads' corners in client arrays, each corner that equals a corner of
// the quad before (or, for the last quad of a run, of the run's first) sent once, drawn
// with one glDrawElements of the polygons' triangles when the outermost batch ends.
namespace {
struct QuadBatch {
    int depth = 0;              // batches begun and not yet ended: the outermost one draws
    bool colour_known = false;  // a colour was set in the batch: its corners carry one
    int colour_serial = 0;      // counts the colours set, so corners of different ones stay apart
    float colour[3] = {0, 0, 0};
    std::vector<float> positions, normals, colours;
    std::vector<GLuint> indices;
    // The corners of the first and the last quad: buffer values, colour serial, index.
    Point first_corners[4], first_normals[4], last_corners[4], last_normals[4];
    int first_serial = -1, last_serial = -1;
    GLuint first_index[4], last_index[4];
    int quads = 0;
};
QuadBatch batch;

void draw_quad_batch() {
    if (!batch.indices.empty()) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_NORMAL_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, batch.positions.data());
        glNormalPointer(GL_FLOAT, 0, batch.normals.data());
        if (batch.colour_known) {
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(3, GL_FLOAT, 0, batch.colours.data());
        }
        glDrawElements(GL_TRIANGLES, (GLsizei)batch.indices.size(), GL_UNSIGNED_INT, batch.indices.data());
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        // The current normal and colour end as the polygons would have left them.
        const float* n = &batch.normals[batch.normals.size() - 3];
        glNormal3f(n[0], n[1], n[2]);
        if (batch.colour_known) {
            glDisableClientState(GL_COLOR_ARRAY);
            glColor3fv(batch.colour);
        }
    }
    batch.positions.clear();
    batch.normals.clear();
    batch.colours.clear();
    batch.indices.clear();
    batch.quads = 0;
    batch.first_serial = batch.last_serial = -1;
}

bool same_corner(const Point& p, const Point& n, int serial, const Point& q, const Point& m, int other) {
    return serial == other && p.x == q.x && p.y == q.y && p.z == q.z && n.x == m.x && n.y == m.y &&
           n.z == m.z;
}
}  // namespace

void begin_quad_batch() {
    batch.quads = 0;  // a run of its own: its last quad may close on its first
    if (batch.depth++ > 0) return;
    batch.colour_known = false;
}

void set_quad_colour(double r, double g, double b) {
    if (batch.depth == 0) {
        glColor3d(r, g, b);
        return;
    }
    // Corners already in the batch take the colour that was current before.
    if (!batch.colour_known) draw_quad_batch();
    batch.colour_known = true;
    batch.colour[0] = (float)r, batch.colour[1] = (float)g, batch.colour[2] = (float)b;
    batch.colour_serial++;
}

void add_buffered_quad_to_batch() {
    GLuint index[4];
    for (int k = 0; k < 4; k++) {
        const Point& c = quad_corners[k];
        const Point& n = quad_normals[k];
        // Corners 0 and 1 follow corners 3 and 2 of the quad before; corners 2 and 3 of
        // a band's last quad are corners 1 and 0 of its first.
        const int before = 3 - k;
        if (k < 2 && same_corner(c, n, batch.colour_serial, batch.last_corners[before],
                                 batch.last_normals[before], batch.last_serial)) {
            index[k] = batch.last_index[before];
            continue;
        }
        if (k >= 2 && same_corner(c, n, batch.colour_serial, batch.first_corners[before],
                                  batch.first_normals[before], batch.first_serial)) {
            index[k] = batch.first_index[before];
            continue;
        }
        index[k] = (GLuint)(batch.positions.size() / 3);
        batch.positions.insert(batch.positions.end(), {(float)c.x, (float)c.y, (float)c.z});
        batch.normals.insert(batch.normals.end(), {(float)n.x, (float)n.y, (float)n.z});
        if (batch.colour_known) batch.colours.insert(batch.colours.end(), batch.colour, batch.colour + 3);
    }
    // The polygon's own triangles, corners in the order OpenGL draws them.
    for (int k : {1, 2, 0, 2, 3, 0}) batch.indices.push_back(index[k]);
    for (int k = 0; k < 4; k++) {
        batch.last_corners[k] = quad_corners[k];
        batch.last_normals[k] = quad_normals[k];
        batch.last_index[k] = index[k];
    }
    batch.last_serial = batch.colour_serial;
    if (batch.quads++ == 0) {
        std::memcpy(batch.first_corners, batch.last_corners, sizeof batch.first_corners);
        std::memcpy(batch.first_normals, batch.last_normals, sizeof batch.first_normals);
        std::memcpy(batch.first_index, batch.last_index, sizeof batch.first_index);
        batch.first_serial = batch.last_serial;
    }
}

void end_quad_batch() {
    if (batch.depth == 0 || --batch.depth > 0) return;
    draw_quad_batch();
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
