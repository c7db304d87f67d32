#include "core/registration.h"
#include "core/commands.h"

void register_panel_commands() {}

#include "ui/panel.h"

int panel_memo_enabled = 1;
