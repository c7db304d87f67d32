#include "core/commands.h"

void register_export_commands() {}
