// The pop-up menus of the control panel and the command window.
#pragma once

// Builds the menus and attaches them to the control panel and the command window.
void init_menus();
