#include "core/commands.h"

void register_spline_commands() {}
