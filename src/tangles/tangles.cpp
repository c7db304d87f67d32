#include "core/commands.h"
#include "tangles/tangle_holder_markers.h"
#include "tangles/tangle_holder_renumbering.h"

void register_tangle_commands() {
    install_tangle_holder_listeners();
    install_tangle_holder_marker_source();
}
