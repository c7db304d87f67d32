#include "scenery/rotors.h"
#include "core/commands.h"
#include "physics/step_hooks.h"
#include "render/specials.h"

// Placeholder body: the rotors are drawn by their module when it arrives.
static void draw_rotors() {}

void register_rotor_commands() {
    special_element_slots.rotors = draw_rotors;
    add_step_hook(StepPoint::kLastForces, "rotors", [] {
        if (rotors_on) apply_rotors();
    });
}

#include "scenery/rotors.h"

int rotors_on = 0;

// The rotors come with their own module; until then none is attached.
void apply_rotors() {}
