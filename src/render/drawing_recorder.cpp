/*
 * Counts the calls made through a hook table and checks that quads arrive as begin, four
 * normal/vertex pairs and end, with the pairs equal to the shared quad buffer. The normal, vertex,
 * begin-quads and end-quads functions drive a small state machine kept in the file's static
 * variables. Results gather in drawing_record, and clear_drawing_record resets both the record and
 * the state machine.
 */
#include "render/drawing_recorder.h"

#include "core/parameters.h"
#include "render/knot_drawer.h"

using namespace render;

namespace render {
DrawingRecord drawing_record;
}  // namespace render

// Where the recorder stands inside a quad: between begin and end, how many
// normal/vertex pairs have come, and whether the next call must be the vertex.
static bool in_quad = false;
static int pairs_seen = 0;
static bool vertex_due = false;
static Point last_normal;

void clear_drawing_record() {
    // Assigning a fresh record would also reset the keep flag, so it is carried across.
    const bool keep = drawing_record.keep_quads;
    drawing_record = DrawingRecord{};
    drawing_record.keep_quads = keep;
    in_quad = false;
    pairs_seen = 0;
    vertex_due = false;
}

static void record_normal(const Point& p) {
    drawing_record.calls[kHookNormal]++;
    // Polygons and lines send their normals through this slot too, so outside a quad a normal is
    // counted but not checked.
    if (!in_quad) return;
    if (vertex_due) drawing_record.protocol_errors++;
    last_normal = p;
    vertex_due = true;
}

static void record_vertex(const Point& p) {
    drawing_record.calls[kHookVertex]++;
    if (!in_quad) return;
    // Tested before the comparison because pairs_seen indexes the four-entry buffer. A fifth pair
    // is dropped here with vertex_due still set, so the end adds a second error.
    if (!vertex_due || pairs_seen >= 4) {
        drawing_record.protocol_errors++;
        return;
    }
    if (!points_equal(p, quad_corners[pairs_seen]) || !points_equal(last_normal, quad_normals[pairs_seen]))
        drawing_record.buffer_mismatches++;
    pairs_seen++;
    vertex_due = false;
}

static void record_begin_quads() {
    drawing_record.calls[kHookBeginQuads]++;
    // The inner begin costs one error and then starts a fresh quad, which can still end
    // well-formed.
    if (in_quad) drawing_record.protocol_errors++;
    in_quad = true;
    pairs_seen = 0;
    vertex_due = false;
}

static void record_end_quads() {
    drawing_record.calls[kHookEndQuads]++;
    if (!in_quad || pairs_seen != 4 || vertex_due) {
        drawing_record.protocol_errors++;
    } else {
        drawing_record.quads++;
        if (drawing_record.keep_quads) {
            RecordedQuad q;
            // Copied by value, since the next quad overwrites the shared buffer.
            for (int k = 0; k < 4; k++) q.corners[k] = quad_corners[k], q.normals[k] = quad_normals[k];
            q.component = drawing_component;
            q.count = prm::par_Npoly;
            drawing_record.kept.push_back(q);
        }
    }
    in_quad = false;
    pairs_seen = 0;
    vertex_due = false;
}

// The other slots only count.
template <int Slot>
static void record_call() {
    drawing_record.calls[Slot]++;
}

void install_recording_hooks(DrawingHookTable& t) {
    t.hook_normal = record_normal;
    t.hook_vertex = record_vertex;
    t.hook_begin_polygon = record_call<kHookBeginPolygon>;
    t.hook_end_polygon = record_call<kHookEndPolygon>;
    t.hook_begin_quads = record_begin_quads;
    t.hook_end_quads = record_end_quads;
    t.hook_begin_line_strip = record_call<kHookBeginLineStrip>;
    t.hook_end_line_strip = record_call<kHookEndLineStrip>;
    t.hook_begin_line_loop = record_call<kHookBeginLineLoop>;
    t.hook_end_line_loop = record_call<kHookEndLineLoop>;
    t.hook_spare_a = record_call<kHookSpareA>;
    t.hook_spare_b = record_call<kHookSpareB>;
}
