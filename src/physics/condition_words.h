// The condition words of the physics measures for `if` and `until` (core/conditions.h).
#pragma once

// Adds them; the physics registration calls it at start-up.
void add_physics_condition_words();
