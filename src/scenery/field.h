// Field lines: curves traced from start points through a vector field or an iterated
// map and drawn around the link in every frame (the knot drawer's layer of drawing-mode
// letter F). The fields: the Lorenz flow, the magnetic field of the link carrying a
// current, the Chirikov standard map and its three-dimensional variant. The start
// points: the beads, a square grid, a cubic grid or installed custom locations.
#pragma once

#include <vector>

#include "core/commands.h"
#include "model/vector.h"

enum FieldType { kFieldLorenz, kFieldMagnetic, kFieldStandardMap, kField3dStandardMap };
enum FieldTracer { kTraceBeads, kTraceGrid, kTraceCubic, kTraceCustom };

// The settings that reset_field_lines restores (K is kept: it is set once at start).
struct FieldLineSettings {
    int type = kFieldLorenz;
    int tracer = kTraceBeads;
    int npoints = 432;      // points per line
    int ncells = 8;         // grid cells per side
    double step = 0.02;     // step along the magnetic field
    double gsize = 10;      // grid half-size
    double deltat = 0.001;  // Euler step of the Lorenz flow
    double poff = 0, toff = 0;
    double start = 0;  // size of the red start markers (drawn above 0.5)
};
namespace scenery {
extern FieldLineSettings field_settings;
// The standard map's parameter (0.6 at program start; reset leaves it).
extern double field_K;
// The start points of the custom method (copies of the beads at `field install`).
extern std::vector<Point> field_custom_locations;
// Colour of the lines (packed 0xAABBGGRR).
extern unsigned int field_colour;
// Points and lines drawn by the last frame.
extern int field_points_drawn;
extern int field_lines_drawn;
}  // namespace scenery

// The per-frame constants of the link's edges as straight wires carrying a current
// (every edge of a closed component, the open ones without their closing edge), one
// array per quantity so the field sum runs as one loop.
struct MagneticWires {
    std::vector<double> ax, ay, az;  // A
    std::vector<double> bx, by, bz;  // B
    std::vector<double> ex, ey, ez;  // unit(B - A)
    std::vector<double> length;      // |B - A|
    std::vector<double> tolerance2;  // (1e-9 (1 + |B - A|))^2
    int count = 0;
    // Takes the edges of the current link (allocating only when the link grew).
    void build_from_link();
    // The sum over the wires of u ((|B - A| + (A - P).e) / |B - P| - (A - P).e / |A - P|) / d,
    // e = unit(B - A), d the distance of P from the line AB, u = unit((A - P) x e).
    // A wire is skipped where d, |A - P| or |B - P| is below its tolerance.
    Point field_at(const Point& p) const;
};

// Where a tracer's points go: a line strip or a run of single points.
struct FieldLineOutput {
    virtual ~FieldLineOutput() = default;
    virtual void begin(bool points) = 0;
    virtual void vertex(const Point& p) = 0;
    virtual void end() = 0;
};

// The start points of the current method, in order.
void field_start_points(std::vector<Point>& out);
// The lines of the current field type from one start point (the wires are used by the
// magnetic type only). Counts the points and lines drawn.
void trace_field_lines(const Point& start, const MagneticWires& wires, FieldLineOutput& out);
// The dump file "f" of `Debug` 8888 that one drawing pass writes every magnetic line's
// points to. Opening asks the secure-mode check, in secure mode too when `Debug` was set
// by a line running in secure mode; true when the file is open. Closing ends the dump
// and sets `Debug` back to 0.
bool open_field_line_dump();
void close_field_line_dump();
// One frame: every line of the current field and method, then the start markers.
void draw_field_lines();
// The settings of FieldLineSettings back to their defaults, the custom locations freed.
void reset_field_lines();

DECLARE_COMMAND_HANDLER(field_command);
