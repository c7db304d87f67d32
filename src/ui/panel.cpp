#include "ui/panel.h"
#include "core/commands.h"
#include "physics/relaxation_display.h"
#include "render/specials.h"
#include "ui/interaction_modes.h"

// The relaxation runs draw the panel and set the view's interaction mode through the
// window code.
// Placeholder body: the objects of the current page, drawn into the scene (the show
// word "cpanel"), come with the panel pages.
static void draw_control_panel_page_in_scene() {}

void register_panel_commands() {
    relaxation_display.draw_control_panel = draw_control_panel;
    relaxation_display.idle_draws_control_panel = [] { return idle_draws_control_panel != 0; };
    relaxation_display.set_run_mode = set_relaxation_interaction_mode;
    special_element_slots.control_panel_page = draw_control_panel_page_in_scene;
}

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
