// The control-panel page of the proximity map.
#pragma once

// Installs the page's enter action, which builds the page once after the first `map`.
void register_map_panel_page();
