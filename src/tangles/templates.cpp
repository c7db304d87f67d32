#include "core/commands.h"

void register_template_commands() {}
