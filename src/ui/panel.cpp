#include "core/registration.h"
#include "core/commands.h"

void register_panel_commands() {}

#include "ui/panel.h"

int panel_memo_enabled = 1;

unsigned char idle_draws_control_panel = 1;

// The panel's pages are drawn by the panel code when it arrives; nothing to draw yet.
void draw_control_panel() {}
