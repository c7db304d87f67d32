// The pop-up menus of the control panel and the command window (right button): pages,
// window layouts, web pages, local copies of template scripts, companion programs,
// reset and exit. Every entry runs a command line or a call the language also offers.
#pragma once

namespace ui {
// Companion programs registered with `menu NAME` before the menus are built.
extern int facetmill_registered;
extern int glyphcast_registered;
extern int companion_count;
}  // namespace ui

// Builds the menus and attaches them to the control panel and the command window.
void init_menus();
// A colour-scheme entry (`panel colmenu LABEL COMMAND`): at most 20; the command runs
// under the secure mode it was stored in.
void add_colour_scheme_entry(const char* label, const char* command);

// The page and subpanel bit a "Control Panel" entry of value >= 0 shows: value mod 100
// and 1 << (value div 100).
void menu_value_page(int value, int* page, unsigned* subpanel);
// The menus' actions, by the entry's value.
void control_panel_menu_action(int value);
void colour_scheme_menu_action(int value);
void window_layout_menu_action(int value);
void create_local_menu_action(int value);
void extras_menu_action(int value);
void root_menu_action(int value);
// Copies the template of NAME ("DemoA.pxs" from "DemoA-template.pxs") into a new file
// NAME of the current folder, never over an existing one.
void create_local_copy(const char* name);
