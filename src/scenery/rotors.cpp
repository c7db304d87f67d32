#include "core/commands.h"

void register_rotor_commands() {}

#include "scenery/rotors.h"

int rotors_on = 0;

// The rotors come with their own module; until then none is attached.
void apply_rotors() {}
