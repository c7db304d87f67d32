// Graph mode, as the rest of the program sees it.
#pragma once

// Runs n steps of the graph relaxation (graph mode hands each relaxation step here).
void graph_relaxation_step(int n);
// Draws the edges of the graph (the knot drawer's whole frame in graph mode).
void draw_graph_edges();
