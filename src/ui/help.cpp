#include "ui/help.h"

#include "core/commands.h"

void open_control_panel_help() {}

void register_help_commands() {}
