// The mouse editing tools beyond moving, deleting and splitting: adding a loop,
// changing a cylinder's length, flexing a bead, turning worm segments, the bead drags
// of relaxation (with their drags along the viewing ray) and the join of open ends.
#pragma once

#include "model/vector.h"

// The worms as the tools see them, filled by the worms' owner at start-up; while it
// is empty no worm exists and the worm pivot acts on nothing. A segment is the owner's
// record, handed back to it as it came.
struct WormPivotServices {
    bool (*present)() = nullptr;
    // The segment keyed by the bead, null for none.
    void* (*find_segment)(int bead) = nullptr;
    // Angle 0 theta, 1 phi, 2 tau (radians) of the segment, written in place.
    double* (*angle)(void* segment, int which) = nullptr;
    // The segment after it along its worm, null at the end.
    void* (*next_segment)(void* segment) = nullptr;
    // Re-embeds every worm as beads.
    void (*rebuild_beads)() = nullptr;
};

namespace ui {
extern WormPivotServices worm_pivot_services;
// The two end beads a release would join (-1: none).
extern int join_candidate_a, join_candidate_b;
// The worm segment under the pick (remembered by the worm-pivot overlay), the angle the
// pivot changes (0 theta, 1 phi, 2 tau) and whether Shift was held at its last press
// (the angle then goes to every following segment; sketching also reads it).
extern void* worm_pivot_segment;
extern int worm_pivot_angle;
extern int worm_pivot_shift_held;
// The clock of the worm pivot's quick click, in seconds (the program clock; the tests
// put their own).
extern double (*edit_tool_clock)();
}  // namespace ui

// Windows within this many pixels of each other make two open ends join candidates.
constexpr double kJoinDistance = 4 * 12;

// The worms' owner installs its services.
void set_worm_pivot_services(const WormPivotServices& services);

// The loop the add-loop tool builds at the picked bead (kind 1) or cylinder (kind 2,
// from the bead to its next bead): a circle of bead_count beads of the add-loop edge
// length about centre in the plane of the unit vectors u and v, offset from the link
// along its outward direction. False for a bead outside the store or an edge that
// does not exist.
bool add_loop_geometry(int kind, int bead, Point& u, Point& v, Point& centre, double& radius,
                       int& bead_count);
// The outward direction at a bead (away from its centre of curvature, unit), zero at
// an open end or where the neighbours give none.
Point bead_outward_direction(int bead);

// The length tool: with the cylinder's midpoint m and half-vector h at the press, the
// bead and its next bead after the mouse moved dx pixels to the right (200 pixels
// double the length).
void cylinder_length_positions(const Point& m, const Point& h, int dx, Point& bead, Point& next);

// Sets the join candidates from the picked bead or cylinder (the window distances of
// the end pairs against the matrix); candidates -1 without a pair within
// kJoinDistance, while "join open ends" is off, or when the picked component is
// closed.
void find_join_candidate_with(const double mvp[16], const int viewport[4]);
void find_join_candidate();
void clear_join_candidates();
// On the release of a drag: joins the candidates with an undo point and says so, or
// goes back to the ".temp" of the press when the join would leave an unsafe position.
void join_picked_ends();

// The tools edit_mouse hands a left press (state 0) or release (1) on a picked
// element to, with the press position (x0, y0).
void add_loop_tool(int state, int pressed_kind);
void length_tool(int state, int x, int y);
void flex_tool(int state);
// The worm pivot: true when a worm segment was under the pick (its release then
// keeps the pick: it has no release step).
bool worm_pivot_tool(int state, int x, int y);
// Tools 0x4000, 0x8000 and 0x10000: a bead grabbed for relaxation to pull.
void relaxation_drag_tool(int state, int x, int y);
// The motion callback of the move tool: the drag with its region of influence, then
// the join candidates.
void move_tool_drag(int x, int y);
// The keys of the relaxation drags (edit_keyboard's step while relaxation runs with
// one of those tools); false when the key is not theirs to take.
bool relaxation_drag_key(unsigned char key, int down, int x, int y);
// The worm segment of the picked bead, remembered for the pivot (null without worms).
void* note_worm_pivot_segment();
