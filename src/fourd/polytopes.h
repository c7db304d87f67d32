// The regular four-dimensional polytopes of the 4-D scene: edge skeletons read from the
// text files "%dcell.ascii" on the read path, rotated and projected like every 4-D
// point and drawn as thin cylinders.
//
// The file, one item a line: the vertex count V; V lines of four reals, the fourth
// coordinate (w) first and then x, y, z; the edge count E; E lines of two vertex indices
// counted from 0.
#pragma once

#include <string_view>
#include <vector>

#include "fourd/rotation_4d.h"

struct PolytopeEdge {
    int a = 0, b = 0;
};

struct Polytope4d {
    std::vector<vector4> vertices;
    std::vector<PolytopeEdge> edges;
};

// The polytopes `4doptions display p N` chooses from (indices 0 to 7).
constexpr int kPolytopeIndexCount = 8;
// The cell count of an index (5, 8, 16, 24, 120, 600, 108, 109), 0 outside 0..7.
int polytope_cell_count(int index);

// Reads a polytope file's text into OUT (NAME names the file in the messages). A count
// that is no integer or is negative, a vertex line with fewer than four finite numbers,
// an edge line with fewer than two integers, or a file that ends before its last line
// is refused: false after the report, OUT untouched. An edge index outside 0..V-1 is
// reported ("!bad value of %d found for a!", "... for b!") and becomes 0.
bool read_polytope_text(std::string_view text, const char* name, Polytope4d& out);

namespace fourd {
// The polytope drawn now, the index last tried (-1 before the first) and whether a
// polytope is loaded.
extern Polytope4d loaded_polytope;
extern int loaded_polytope_index;
extern int polytope_loaded;
}  // namespace fourd

// Draws the polytope of INDEX, reading its file first when INDEX differs from the one
// last tried. An index outside 0..7 draws nothing and keeps what is loaded. A file that
// cannot be read or is refused keeps the polytope loaded before (still drawn), and the
// same index is not tried again until another was.
void load_polytope(int index);

// The cylinder of radius `cradius` between the projections of two 4-D points.
void draw_4d_segment(const vector4& a, const vector4& b);
