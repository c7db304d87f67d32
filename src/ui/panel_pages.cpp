#include "ui/panel_pages.h"

#include "ui/window_activity.h"
#include "ui/windows.h"

unsigned int current_panel_page = 1;
unsigned int current_panel_subpanel = 1;

static PanelButton back_button;
static PanelButton forward_button;
PanelButton* history_back_button = &back_button;
PanelButton* history_forward_button = &forward_button;

void show_panel_page(unsigned int page, unsigned int subpanel) {
    current_panel_page = page;
    current_panel_subpanel = subpanel;
    if (control_panel_active) post_window_redisplay(kPanelWindow);
}
