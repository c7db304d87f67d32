#include "core/commands.h"

void register_video_commands() {}
