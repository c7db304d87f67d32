#include "core/registration.h"
#include "core/commands.h"
#include "physics/relaxation.h"
#include "physics/step_hooks.h"
#include "scenery/scenery.h"

void register_scenery_commands() {
    add_step_hook(StepPoint::kBeforeMoves, "free_scenery", [] {
        if (scenery_dynamic_default == 1) move_free_scenery();
    });
    add_step_hook(StepPoint::kAfterWalls, "solid_scenery", [] {
        if (solid_scenery_present == 1) reverse_velocities_inside(point_inside_scenery);
    });
}

#include "scenery/scenery.h"

unsigned char solid_scenery_present = 0;
unsigned char scenery_dynamic_default = 0;

// The scenery list comes with its own module; until then it is empty.
bool point_inside_scenery(const Point&) { return false; }
void move_free_scenery() {}

char scenery_drawing_on = 0;
void render_scenery() {}
