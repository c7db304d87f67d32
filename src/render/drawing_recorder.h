// The recording drawing set: counts what the drawing hooks receive and checks the
// quad protocol, so that draw paths can be tested and timed without a display. It is
// one of the program's own sets (drawing_functions.h): the `draw` command cannot
// install it.
#pragma once

#include <vector>

#include "model/vector.h"
#include "render/drawing_hooks.h"

// One quad as the end-quads hook saw it in the shared buffer.
struct RecordedQuad {
    Point corners[4];
    Point normals[4];
    int component;  // drawing_component at the time
    int count;      // par-Npoly before the generator counted this quad
};

struct DrawingRecord {
    long calls[kDrawingHookCount] = {};  // calls per slot
    long quads = 0;                      // well-formed quads (begin, 4 normal/vertex pairs, end)
    // Quads that broke the protocol: a begin inside a quad, a vertex without its
    // normal, an end without a begin or after other than four pairs.
    long protocol_errors = 0;
    // Normal/vertex pairs of a quad that differ from the shared buffer's entries.
    long buffer_mismatches = 0;
    bool keep_quads = false;  // when set, every well-formed quad is kept below
    std::vector<RecordedQuad> kept;
};

namespace render {
extern DrawingRecord drawing_record;
}  // namespace render

// Clears the counts and kept quads (keep_quads stays as it is).
void clear_drawing_record();
// Puts the counting functions into all twelve slots.
void install_recording_hooks(DrawingHookTable& table);
