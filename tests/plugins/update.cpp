// The update plug-in: `update` moves every bead by (1, 0, 0) in place; `copy` and
// `paste` change nothing.
#include "links/plugin_interface.h"

extern "C" void update(PluginState* state) {
    for (int i = 0; i < state->bead_count; i++) state->positions[i].x += 1.0;
}
extern "C" void copy(PluginState*) {}
extern "C" void paste(PluginState*) {}
