#include "core/commands.h"

void register_nurbs_commands() {}
