#include "core/commands.h"

void register_stats_commands() {}
