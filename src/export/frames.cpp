#include "core/commands.h"

void register_frame_commands() {}
