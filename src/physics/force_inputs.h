// What the mouse hands to the force terms: the bead pulled in relax mode and its pull,
// the bead dragged in select mode and the drag along the viewing ray. The mouse
// handlers write these; the step reads them (physics/forces.h).
#pragma once

#include "model/vector.h"

namespace physics {
// The bead the mouse pulls in relax mode (-1 for none) and the force put on it.
extern int pulled_bead;
extern Point pull_vector;
// Set by the relax-mode mouse handlers from a button press until its release, with
// the button code (2 for the left button, 1 for the others).
extern int relax_mouse_drag_active;
extern int relax_mouse_drag_button;

// The bead held by a mouse drag, -1 for none; renumbering the beads updates it. The
// drag force pulls it toward the drag target, the spare position slot
// bead_positions[bead_capacity].
extern int grabbed_bead;
// The select-mode bead drag along the viewing ray: while ray_drag_active the drag
// target moves along drag_ray_direction (unit) in the sense ray_drag_direction_sign.
extern int ray_drag_active;
extern int ray_drag_direction_sign;
extern Point drag_ray_direction;

// The view follows the drag force into select mode: every step asks for it with 1
// while the parameter drag is on and with 0 while it is off. The selection code
// installs it; until then nothing is asked.
extern void (*drag_select_mode_hook)(int on);
}  // namespace physics

// The mouse's owner functions for these inputs.
// The bead the relax-mode pull acts on (-1 for none).
void set_pulled_bead(int bead);
// The bead a mouse drag holds (-1 for none).
void set_grabbed_bead(int bead);
// Lets go of the pulled and the grabbed bead.
void release_dragged_beads();
// A new button press: no bead pulled and no relax-mode drag under way.
void end_relax_mouse_drag();
// The ray drag of the held bead: on (1) or off (0), and its sense along the ray.
void set_ray_drag(int active, int sign);
// The direction (unit) the ray drag moves the drag target along.
void set_drag_ray_direction(const Point& direction);
