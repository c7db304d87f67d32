#include "core/commands.h"

void register_identify_commands() {}
