#include "ui/component_panel.h"

// Placeholder body: the component rows come with the control panel.
void update_component_panel() {}
