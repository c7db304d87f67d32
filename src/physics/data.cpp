#include "core/commands.h"

void register_data_commands() {}
