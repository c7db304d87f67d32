// The places in one relaxation step where the subsystems above physics act, and the
// ordered hooks registered at each of them.
//
// The step (relaxation_step, physics/relaxation.h) runs the hooks of a point where it
// reaches that point; the points below are listed in the order of the step. Within a
// point the hooks run by rank (lower first), equal ranks in registration order. Each
// owner adds its hooks from its registration function and checks its own switches in
// the hook (a rotor hook does nothing while no rotor is on).
#pragma once

#include <string>

#include "core/registry.h"

// The points, and who acts there at present.
enum class StepPoint {
    kExternalForces,   // among the force terms, after bending, before the end forces: the update plug-in
    kLastForces,       // after the last force term (the mouse pull), before the clusters move: the rotors
    kBeforeMoves,      // after the drag force, before the integrator moves the beads: free scenery
    kAfterWalls,       // after the walls, before the Lua hook's second call: solid scenery
    kAfterSplitting,   // after the stuck-component splitting, before the frame: centring on the mean
    kAfterShownFrame,  // with graphics and dstep > 0, after the frame of every dstep-th step: the sound
    kCount
};

using StepHook = void (*)();

// Adds a hook at a point; false (nothing added) when a hook of that name exists at
// any point.
bool add_step_hook(StepPoint point, const std::string& name, StepHook hook, int rank = 0);
// Removes the hook of that name (false when there is none).
bool remove_step_hook(const std::string& name);
// The hooks of a point in the order they run.
const NamedRegistry<StepHook>& step_hooks(StepPoint point);
// Runs the hooks of a point in order.
void run_step_hooks(StepPoint point);

namespace physics {
// In graph mode the step hands its work to this hook, with the number of steps (1),
// and does nothing else; graph mode's own module installs it.
extern void (*graph_step_hook)(int steps);
}  // namespace physics
