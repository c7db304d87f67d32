// Tracing a Celtic design into knot paths: the six moves from a tertiary point, the
// crossings at the edge midpoints and their alternating over/under signs.
#pragma once

#include <string>
#include <vector>

#include "celtic/cells.h"
#include "model/vector.h"

struct CelticPathPoint {
    // The point of the other strand at the same crossing, whose segment passes the same
    // edge midpoint; unset when the segment from this point crosses nothing.
    CelticPointRef twin;
    // +1 over, -1 under, 0 no crossing: for the segment from this point to the next.
    int sign = 0;
    Point position;
    int cell_index = 0;
    int tertiary_index = 0;
    Point normal;
    // Turn here in units of 45 degrees, negative clockwise (the head holds the closing turn).
    int turn = 0;
    int serial = 0;
};

// A path's points run in order and wrap from the last to the first.
struct KnotPath {
    std::vector<CelticPathPoint> points;
    int closed = 0;
    Point colour;
    int point_count() const { return static_cast<int>(points.size()); }
};

// The moves from a tertiary point, in the order they are tried.
enum CelticMove { kMoveNW = 0, kMoveSE = 1, kMoveN = 2, kMoveE = 3, kMoveW = 4, kMoveS = 5 };

namespace celtic {
extern std::vector<KnotPath> paths;
// The statistics of the last full trace.
extern int crossing_count;
extern int nugatory_count;
extern int smallest_path;
// Prints every step (the designer's stepping keys set it; a full trace clears it).
extern int step_trace;
}  // namespace celtic

// The move's name as the step trace prints it ("NW", "SE", "N", "E", "W", "S").
const char* celtic_move_name(int move);

// Frees the paths, restarts the point serials and clears the trace marks of every cell.
void delete_knot_paths();

// Traces every path of the design from scratch. true on success, with the total steps
// (points) and paths; false after the reason was reported, the paths traced so far
// kept. Prints the statistics line when verbose is on.
bool complete_knot_diagram(int* steps = nullptr, int* path_count = nullptr);

// Starts a path at the highest unvisited tertiary point of the first active cell that
// has one; false when none is left ("Can't find any new paths." when print is set).
bool find_new_knot_path(bool print);

// Moves the current path one step; false when it is complete, failed or cannot move.
bool add_knot_path_segment();

// The turn of a move after the back move (-1: the path's first step), in units of 45
// degrees; false for a pair the move rules never allow.
bool check_turning_angle(int move, int back_move, int* turn);

// Gives the crossings alternating signs along each path and counts crossings,
// nugatory crossings and the shortest path.
void celtic_compute_xings();

// Points of a closed path (0 for an open one); adds the path's nugatory crossings (a
// crossing passed twice in a row) to the nugatory count.
int draw_nugatories(const KnotPath& path);
// Where the path passes a crossing twice in a row (the midpoints draw_nugatories counts),
// without counting them.
std::vector<Point> nugatory_points(const KnotPath& path);
