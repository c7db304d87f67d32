#include "render/workspace_drawing.h"

#include <vector>

#include "model/workspace.h"
#include "render/primitives.h"

void draw_filament(const Filament& f) {
    if (f.skip_drawing) return;
    const std::vector<WorkspacePrimitive> parts = filament_primitives(f);
    call_display_list(workspace_edge_material);
    for (const WorkspacePrimitive& p : parts)
        if (!p.sphere) draw_cylinder_between(p.a, p.b, workspace_edge_radius);
    call_display_list(workspace_vertex_material);
    for (const WorkspacePrimitive& p : parts)
        if (p.sphere) draw_bead_sphere(p.a, workspace_vertex_radius);
}

void draw_workspace() {
    workspace_edge_material = 7;
    workspace_vertex_material = 1;
    workspace_edge_radius = workspace_vertex_radius = 0.05;
    for (const Filament& f : workspace_knot.filaments) draw_filament(f);
    workspace_edge_radius = workspace_vertex_radius = 0.07;
    workspace_vertex_material = 4;
    workspace_edge_material = 10;
    if (vertex_count(medial_axis) >= 1) draw_filament(medial_axis);
}
