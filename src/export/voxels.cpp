#include "core/commands.h"

void register_voxel_commands() {}
