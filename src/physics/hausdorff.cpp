#include "core/commands.h"

void register_hausdorff_commands() {}
