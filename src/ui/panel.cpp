#include "core/commands.h"

void register_panel_commands() {}

#include "ui/panel.h"

int panel_memo_enabled = 1;

unsigned char idle_draws_control_panel = 1;

// The panel's pages are drawn by the panel code when it arrives; nothing to draw yet.
void draw_control_panel() {}

#include "ui/window_activity.h"
#include "ui/windows.h"

// The sliders come with the panel's widgets; until then only the redraw is asked for.
void redraw_control_panel() {
    if (control_panel_active) post_window_redisplay(kPanelWindow);
}
