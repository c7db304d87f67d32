#include "core/commands.h"

void register_profile_commands() {}
