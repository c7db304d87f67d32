// Drawing the knot workspace (model/workspace.h): its filaments and the traced axis.
#pragma once

#include "model/filament.h"

// One cylinder per edge in the workspace edge material and radius, then the vertex
// spheres in the vertex material and radius (filament_primitives); nothing for a
// filament marked not to be drawn.
void draw_filament(const Filament& f);
// Draws the workspace knot's filaments and the axis (called by the knot drawing while
// the drawing-mode letter n is set).
void draw_workspace();
