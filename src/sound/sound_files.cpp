#include "core/commands.h"

void register_sound_file_commands() {}
