#include "core/registration.h"
#include "core/commands.h"

void register_rigid_motion_commands() {}
