#include "core/registration.h"
#include "core/commands.h"

void register_select_commands() {}

#include "ui/select.h"

int select_display_flags = 0;
