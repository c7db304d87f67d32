#include "construct/delaunay.h"
#include "core/commands.h"
#include "render/knot_drawer.h"

void register_delaunay_commands() {
    single_purpose_layers().enter("delaunay", KnotLayer{kDrawDelaunay, draw_delaunay_triangulation},
                                  kLayerDelaunay);
}

#include "construct/delaunay.h"

// Placeholder body: the triangulation comes with its own module.
void draw_delaunay_triangulation() {}
