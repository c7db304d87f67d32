// The component rows of the control panel, as the rest of the program sees them.
#pragma once

// Sorts the first components by name, relabels and rebinds the panel's component
// rows and redraws the panel.
void update_component_panel();
