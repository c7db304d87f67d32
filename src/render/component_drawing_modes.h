// Per-component drawing modes: each component may carry its own letters (set by the
// component forms of `mode`), drawn by the scene drawer of the display mode "new" in
// the order written: B the knot drawer's beads, b plain spheres of `bradius`, c
// cylinders of the component's own radius, s a smooth tube, x a trough (a sheet swept
// along the component with the cross-section `trough` installed). Unknown letters are
// ignored; a component without letters draws nothing.
#pragma once

// The scene drawer of the display mode "new": every component by its letters.
void draw_components_by_letters();
void draw_component_by_letters(int c);
// kind 1: the smooth tube, with the component's own radius; kind 2: the trough.
// Returns the polygons drawn for a trough (0 for a tube).
int draw_component_tube(int c, int kind);
