#include "core/commands.h"

void register_qmap_commands() {}

#include "export/qmap.h"

// Placeholder bodies: game-level maps come with their own module.
void draw_qmap_preview() {}
void measure_qmap_edge_slopes() {}
