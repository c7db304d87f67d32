// The control-panel group of the utility sphere: whether it shows, its radius, the
// subdivision depth of the icos and luxo kinds, and its kind.
#pragma once

// Adds the group on the page and sub-panel, its title's lower-left corner at (x, y) and
// the controls below it.
void build_utility_sphere_panel(unsigned page, unsigned subpanel, double x, double y);
