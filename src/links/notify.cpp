#include "core/commands.h"

void register_notify_commands() {}
