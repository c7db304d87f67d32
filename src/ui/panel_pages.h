// Which control-panel page is shown, and the panel's back and forward buttons.
#pragma once

// Bit masks of the control-panel page and subpanel shown now (page 1, subpanel 1 at start).
extern unsigned int current_panel_page;
extern unsigned int current_panel_subpanel;

// Shows that page and subpanel of the control panel and redraws the panel window.
void show_panel_page(unsigned int page, unsigned int subpanel);

// A push button of the control panel; a disabled button ignores clicks and is drawn grey.
struct PanelButton {
    int enabled = 0;
};

// The two buttons that step the navigation history back and forward.
extern PanelButton* history_back_button;
extern PanelButton* history_forward_button;
