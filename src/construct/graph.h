// Graph mode, as the rest of the program sees it.
#pragma once

#include <cstdio>

// Runs n steps of the graph relaxation (graph mode hands each relaxation step here).
void graph_relaxation_step(int n);
// Draws the edges of the graph (the knot drawer's whole frame in graph mode).
void draw_graph_edges();
// Writes the graph of graph mode to the stream (`osave`, and `save` in graph mode);
// 1 when written, 0 after a report.
int save_graph_file(FILE* file, const char* name);
// Prints each vertex of the graph with its coordinates and neighbours and, with to_file,
// writes the coordinate lines to path; 0 when the file cannot be opened.
int print_graph_adjacency(const char* path, bool to_file);
