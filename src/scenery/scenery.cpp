#include "scenery/scenery.h"
#include "construct/centring.h"
#include "core/commands.h"
#include "physics/relaxation.h"
#include "physics/step_hooks.h"
#include "render/frame.h"
#include "scenery/attached_scenery.h"

static void draw_scenery_part() {
    if (scenery_drawing_on == 1) render_scenery();
}

// Attached scenery moves with the link when it is centred; the scenery is a part of the
// frame, and free and solid scenery take part in the relaxation step.
void register_scenery_commands() {
    centring_move_listeners().add("attached scenery", scenery_translate);
    frame_scene_parts().add("scenery", draw_scenery_part, kFrameScenery);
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
