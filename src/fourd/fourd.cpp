#include "core/commands.h"

void register_4d_commands() {}

#include "fourd/fourd.h"

int spin_surface_from_file = 0;
int projection_4d_mode = 0;
int drawing_bits_4d = 0;

// Placeholder body: the four-dimensional scene comes with its own module.
void draw_4d_scene() {}
