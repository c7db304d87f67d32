#include "core/commands.h"

void register_leap_commands() {}
