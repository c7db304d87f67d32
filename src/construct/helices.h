// Open curves: helices and conical spirals, cubic Bezier arcs between points of the
// utility sphere, and spools (random walks of unit steps wound between a cylinder and
// a sphere).
#pragma once

#include "core/commands.h"
#include "model/vector.h"

// The parameters of the last helix (zero before the first): the radius word "..."
// repeats them.
struct HelixParameters {
    double xfreq = 0, yfreq = 0, turns = 0, rise = 0, outer = 0, inner = 0;
};
namespace construct {
extern HelixParameters helix_previous;
extern bool helix_built;  // a helix was made: helix_previous holds its parameters
}  // namespace construct

// `helix` [NBEADS [RADIUS [RISE [NTURNS [XFREQ [YFREQ]]]]]] | ?; RADIUS is R,
// INNER/OUTER or "..." (the previous parameters; the defaults before any helix).
// The room is reserved before anything is deleted; the helix is named by its text.
void construct_helix(const CommandArgs& args);

// The point at t of the cubic Bezier curve with the control points p0..p3.
inline Point cubic_bezier_point(const Point& p0, const Point& p1, const Point& p2, const Point& p3,
                                double t) {
    const double s = 1 - t;
    const double a = s * s * s, b = 3 * t * s * s, c = 3 * t * t * s, d = t * t * t;
    return Point{a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y,
                 a * p0.z + b * p1.z + c * p2.z + d * p3.z};
}
// n + 1 points of the cubic Bezier curve with the control points p0..p3, for t = 0,
// 1/n, ..., 1 (t advanced by adding 1/n).
void sample_cubic_bezier(Point* out, int n, const Point& p0, const Point& p1, const Point& p2,
                         const Point& p3);
// The arc state: control points, ends placed, latitude and longitude (degrees).
struct ArcState {
    Point p[4];
    int ends = 0;
    double latitude = 0, longitude = 0;
};
namespace construct {
extern ArcState arc_state;
}  // namespace construct
// An open arc of nbeads beads (3 .. 1022) from the current control points.
void construct_bezier_arc(int nbeads);

namespace construct {
// Whether spools are appended closed (1, the start value) or open.
extern int spool_closed;
}  // namespace construct
// The walk of `spool`: n beads from (1.5, 0, 0), each step 1 long, between the cylinder
// of radius r and the sphere of radius R, moving by up to h in radius and height.
// False after a report when the parameters or a step fail.
bool spool_walk(int n, Point* out, double R, double r, double h);
// `spool` [N [R [r [h]]]] | closed [toggle | 0 | 1]. The walk goes to scratch space;
// the link is replaced (or appended to), named and described only when it succeeds.
void construct_spool(const CommandArgs& args);

DECLARE_COMMAND_HANDLER(helix_command);
DECLARE_COMMAND_HANDLER(arc_command);
DECLARE_COMMAND_HANDLER(spool_command);
