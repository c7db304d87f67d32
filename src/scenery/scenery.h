// Scenery objects, as the rest of the program sees them.
#pragma once

#include "model/vector.h"

// 1 while a solid scenery object exists (relaxation then keeps beads out of it).
extern unsigned char solid_scenery_present;
// 1 when new scenery is free-moving (relaxation then moves it every step).
extern unsigned char scenery_dynamic_default;
// True when the point lies inside a solid scenery object.
bool point_inside_scenery(const Point& p);
// Moves the free-moving scenery entities one relaxation step.
void move_free_scenery();
// 1 while the scenery list is drawn in every frame.
extern char scenery_drawing_on;
// Draws the scenery list (one frame).
void render_scenery();
