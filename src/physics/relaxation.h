// The relaxation step, its integrators and collision test, and the relaxation runs.
//
// A step sums the enabled force terms (physics/forces.h) into bead_forces, moves
// every bead with the integrator of the dynamics mode (each displacement clamped to
// the parameter max-dr), refuses single moves that bring one of the moved bead's two
// segments closer than the parameter close to another segment (collision modes 2
// and 4), then applies walls and the per-step bookkeeping. The subsystems above
// physics act at fixed points of the step through its hooks (physics/step_hooks.h).
// The bead repulsion and the collision test run on worker threads
// (physics/relaxation_threads.h) and give the same bits at any thread count; the
// step itself is called from the main thread only.
#pragma once

#include "model/vector.h"

// ---------------------------------------------------------------------------
// State of the step

namespace physics {
// Non-zero while steps may run; relaxation_step does nothing while it is 0.
// Clearing it stops a running relaxation at its next step.
extern int relaxation_running;
}  // namespace physics
// Stops a running relaxation at its next step.
void stop_relaxation();

namespace physics {
// Coefficients derived from the parameters at the start of every step.
extern double relax_mech;           // hooke * 0.05
extern double relax_elec;           // charge * 0.1
extern double relax_elec_exponent;  // (power + 1) / 2, applied to a squared distance
extern double relax_dt;             // tinc * 0.05
}  // namespace physics

// An integrator: writes the proposed new position of bead b into out (which may be
// the bead's own position slot); the stored position is not changed otherwise.
using RelaxMoveFunction = void (*)(int b, Point& out);
namespace physics {
extern RelaxMoveFunction relax_move_function;  // damped_step_move at start

// 1 undamped, 2 damped (default), 64 z-only moves; other values keep the current
// move function.
extern int dynamics_mode;
// 1 collisions allowed, 2 no collisions, 4 fast no collisions (default); any other
// value moves no bead. Modes 2 and 4 run the same collision procedure
// (physics/collision_step.h), which decides as a scan of every edge for each move.
extern unsigned collision_mode;
// Per component class (index mod 6): non-zero = the component's own edges take part
// in the collision test. All 1 by default.
extern int self_avoid_slots[6];
// When set the integrators scale the force by the bead's reciprocal mass.
extern int rmass_enabled;

// Called at the start of every step when set (relaxation presets).
extern void (*relax_step_hook)();
// Called with 0 before the forces and with 1 after the walls when set (the Lua
// glue's relax option installs it).
extern void (*lua_relax_hook)(int phase);
}  // namespace physics

// ---------------------------------------------------------------------------
// The step

void relaxation_step();
void derive_force_coefficients();

// Integrators (see RelaxMoveFunction); all clamp the displacement to max-dr.
void damped_step_move(int b, Point& out);
void damped_step_move_rmass(int b, Point& out);
void undamped_step_move(int b, Point& out);
void undamped_step_move_rmass(int b, Point& out);
void z_only_step_move(int b, Point& out);

// True when the segment from p to the position of bead n stays at least close away
// from every edge it must avoid: the edges of component c that contain neither b
// nor n (only while c's self-avoid slot is on) and every edge of every other
// component. Scans every edge.
bool collision_check_move(const Point& p, int b, int n, int c);

// The walls chosen by walindex.
void apply_wall();
// Negates the velocity of every bead at a point inside (the scenery's solid objects).
void reverse_velocities_inside(bool (*inside)(const Point& p));

// The module defaults: self-avoidance on for every slot, no pulled bead, power 5,
// charge 15, tinc 15, hooke 1, damped dynamics, fast collision tests, the damped
// integrator, relaxation bead limit 3000. Prints nothing.
void reset_relaxation_defaults();

// ---------------------------------------------------------------------------
// Runs

namespace physics {
extern int relax_steps_left;       // steps still to run in the idle modes
extern int relax_bead_limit;       // most beads for which relaxation may start with graphics
extern double fps_limit_interval;  // seconds between two steps of the frame-limited mode
extern double rmsgo_timeout;       // seconds (4 at start)
}  // namespace physics

// Blocking run of max(n, 1) steps.
void run_relaxation_now(int n);
// Starts an idle relaxation of n steps (blocking without graphics).
void run_relaxation_steps(int n);
// Starts the frame-limited mode for max(n, 1) steps (blocking without graphics).
void start_frame_limited_relaxation(int n);
// True when relaxation must not start (too many beads, with graphics).
bool check_relaxation_bead_limit();
// Idle functions of the relax (1) and frame-limited (13) interaction modes.
void relax_mode_idle();
void frame_limited_idle();
// The control panel's relax button, after it has set or cleared relaxation_running.
void relax_button_action(int n);
// The control panel's bead-deletion button.
void panel_delete_button_action();

// True when no bead's two segments come closer than close to a segment they must
// avoid (the collision test with every bead at its present position).
bool is_position_safe();
// True with fewer than two components; otherwise false as soon as two components'
// bounding spheres (centroid, largest bead distance from it) overlap.
bool components_separated();
// Square root of the summed squared distances of the beads from the positions saved
// in bead_scratch_vectors.
double compute_displacement_from_saved();

// A running relaxation stops at its next step.
void reset_relaxation_running();
