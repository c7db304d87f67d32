#include "export/qmap.h"
#include "core/commands.h"
#include "render/knot_drawer.h"

void register_qmap_commands() {
    single_purpose_layers().enter("qmap preview", KnotLayer{kDrawQmapPreview, draw_qmap_preview},
                                  kLayerQmapPreview);
    single_purpose_layers().enter("qmap slopes", KnotLayer{kDrawQmapSlopes, measure_qmap_edge_slopes},
                                  kLayerQmapSlopes);
}

#include "export/qmap.h"

// Placeholder bodies: game-level maps come with their own module.
void draw_qmap_preview() {}
void measure_qmap_edge_slopes() {}
