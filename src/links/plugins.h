// Plug-ins, as the rest of the program sees them.
#pragma once

// Called once per relaxation step while the parameter extforce is on: hands the bead
// arrays to the update plug-in, which may change forces and positions.
void update_plugin_each_step();
