#include "core/commands.h"

void register_menu_commands() {}

#include "ui/menus.h"

// Placeholder body: the pop-up menus come with the menu code.
void init_menus() {}
