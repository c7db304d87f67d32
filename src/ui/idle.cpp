#include "ui/idle.h"

#include "core/commands.h"
#include "core/registration.h"

char* idle_command = nullptr;

void register_idle_commands() {}
