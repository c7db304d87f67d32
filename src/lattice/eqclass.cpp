#include "core/commands.h"

void register_eqclass_commands() {}
