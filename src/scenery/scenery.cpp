#include "core/commands.h"

void register_scenery_commands() {}

#include "scenery/scenery.h"

unsigned char solid_scenery_present = 0;
unsigned char scenery_dynamic_default = 0;

// The scenery list comes with its own module; until then it is empty.
bool point_inside_scenery(const Point&) { return false; }
void move_free_scenery() {}

char scenery_drawing_on = 0;
void render_scenery() {}
