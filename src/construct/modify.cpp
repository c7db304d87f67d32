#include "core/commands.h"

void register_link_modification_commands() {}
