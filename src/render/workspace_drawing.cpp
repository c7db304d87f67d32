/*
 * Draws workspace filaments as cylinders and spheres, taking materials and radii from shared model
 * state, which is why draw_workspace sets a style before each group.
 */
#include "render/workspace_drawing.h"

#include <vector>

#include "model/workspace.h"
#include "render/primitives.h"

void draw_filament(const Filament& f) {
    if (f.skip_drawing) return;
    const std::vector<WorkspacePrimitive> parts = filament_primitives(f);
    call_display_list(model::workspace_edge_material);
    // Edges and vertices are drawn in separate passes so that each material list is called once
    // per filament.
    for (const WorkspacePrimitive& p : parts)
        if (!p.sphere) draw_cylinder_between(p.a, p.b, model::workspace_edge_radius);
    call_display_list(model::workspace_vertex_material);
    for (const WorkspacePrimitive& p : parts)
        if (p.sphere) draw_bead_sphere(p.a, model::workspace_vertex_radius);
}

void draw_workspace() {
    set_workspace_style(7, 0.05, 1, 0.05);
    for (const Filament& f : model::workspace_knot.filaments) draw_filament(f);
    set_workspace_style(10, 0.07, 4, 0.07);
    if (vertex_count(model::medial_axis) >= 1) draw_filament(model::medial_axis);
}
