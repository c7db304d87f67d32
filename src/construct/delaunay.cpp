#include "core/commands.h"

void register_delaunay_commands() {}

#include "construct/delaunay.h"

// Placeholder body: the triangulation comes with its own module.
void draw_delaunay_triangulation() {}
