// Graph mode, as the rest of the program sees it: the beads are the vertices of a
// graph whose edges live in the graph store (model/graph_store.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "model/vector.h"

namespace construct {
// Vertices numbered above this stay in the plane z = 0 while the graph relaxes.
extern int graph_zfree_limit;
// Hue of each vertex for the `cgraph` colouring (below -102.2: not assigned yet).
extern std::vector<double> graph_vertex_hues;
// Whether the `cgraph` colouring is drawn (the relaxation clears it).
extern bool graph_colouring_on;
}  // namespace construct

// Runs n steps of the graph relaxation (graph mode hands each relaxation step here).
void graph_relaxation_step(int n);
// Draws the edges of the graph (the knot drawer's whole frame in graph mode).
void draw_graph_edges();
// Writes the graph of graph mode to the stream (`osave`, and `save` in graph mode);
// 1 when written.
int save_graph_file(FILE* file, const char* name);
// Prints each vertex of the graph with its coordinates and neighbours and, with to_file,
// writes the coordinate lines to path; 0 when the file cannot be opened.
int print_graph_adjacency(const char* path, bool to_file);
// Reads a graph file in the current representation; 1 when loaded, 0 after a report
// (the graph and the link unchanged).
int load_graph_file(const char* path);

// The `tree` construction: ROOTS chains grown from vertex 0 below the limit.
struct TreeSettings {
    double pcon = 0, pbra = 0;  // chance to continue a chain, and to branch in two
    int roots = 0;
    int limit = 102;  // the working size W (vertex numbers stay below W - 1)
};
struct TreeResult {
    int vertices = 1;  // next free vertex
    int branches = 0;
    std::vector<std::pair<int, int>> edges;  // in the order they were grown
};
// Grows the tree with the shared random generator.
TreeResult grow_random_tree(const TreeSettings& settings);

// The `penta` rings: level k holds 5 x 2^k vertices from 5 x (2^k - 1) on.
struct PentaEdge {
    int a, b, kind;
};
// The edges of the rings of the levels (joins between opposite outer vertices first, as
// kind 1, when asked for), in the order they are stored.
std::vector<PentaEdge> penta_edges(int levels, bool join);
// Vertices of that many levels.
int penta_vertex_count(int levels);

// The graph file: n (int32), the edges (the packed triangle in an n x n block of int16,
// or per vertex a count k <= 9 and k list entries), the positions (n x 3 float64); all
// little-endian.
struct GraphFileContents {
    int vertices = 0;
    std::vector<uint16_t> pairs;               // matrix: the packed triangle of the vertices
    std::vector<std::vector<uint16_t>> lists;  // lists: each vertex's entries
    std::vector<Point> positions;
};
std::vector<uint8_t> encode_graph_file(const GraphFileContents& graph, bool as_lists);
// Reads the bytes of a graph file of the representation; false with the refusal in
// error (a negative or too large vertex count, a count above nine, an entry naming no
// vertex, too few bytes).
bool decode_graph_file(std::span<const uint8_t> bytes, bool as_lists, GraphFileContents& graph,
                       std::string& error);
