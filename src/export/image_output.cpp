#include "core/commands.h"

void register_image_output_commands() {}
