#include "core/commands.h"

void register_catalogue_commands() {}
