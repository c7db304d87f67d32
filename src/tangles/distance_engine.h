// The knot-distance engine: the matrix of the table knots at distance one (unpacked from
// the LZWE distance file), and the breadth-first search that marks every shortest path
// between two table knots.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tangles/rational_knots.h"

constexpr int kDistanceMatrixBytes = kRationalKnotSlots * kRationalKnotSlots / 8;  // 282752

// One table slot during a search.
struct GraphNode {
    int flag = 0;  // visited during a search; afterwards set for knots on a shortest path
    int distance = 0;
    int distance_from_first = 0;
    int distance_from_second = 0;
    int32_t p = 0, q = 0;
    int slot = 0;
    bool rational = false;
    GraphNode* queue_link = nullptr;
    GraphNode* parent = nullptr;
    double x = 0, y = 0, z = 0;
    int rank = 0;
};

// The matrix: entry a + size b is 1 when slots a and b are at distance one.
struct DistanceMatrix {
    int size = 0;
    std::vector<uint8_t> entries;
    bool at(int a, int b) const { return entries[size_t(a) + size_t(size) * size_t(b)] != 0; }
};

// The engine's last error (emptied by the caller at the start of a run) and the loaded
// matrix, if any.
const std::string& distance_engine_error_text();
void clear_distance_engine_error();
// Sets the error text and releases the matrix.
void distance_engine_error(const std::string& text);
const DistanceMatrix* loaded_distance_matrix();

// Loads the matrix from the LZWE file at path (1504 x 1504 bits, least significant bit
// first). A file of another size reports "!oh no! %d != %d!!" and loads nothing.
bool unpack_distance_matrix(const std::string& path);
// Installs a matrix of bits made elsewhere (the size is that of the table).
void set_distance_matrix_bits(const std::vector<uint8_t>& bits);

// The result of a shortest-path search between slots a and b.
struct ShortestPaths {
    std::vector<GraphNode> nodes;
    int distance = 0;
    int knot_count = 0;         // nodes on a shortest path
    std::vector<uint8_t> path;  // entry e + size h is 1 for an edge of a shortest path
};

// Two breadth-first searches over matrix, from a and from b, then the knots and edges
// of every shortest path. "echo -f" lines go to script. Nothing (and the error text set)
// when an end is not a knot, the knots are not connected, or the graph is larger than
// most_knots (0: no limit).
std::optional<ShortestPaths> shortest_path_graph(const DistanceMatrix& matrix, const RationalKnotTable& table,
                                                 int a, int b, FILE* script, bool debug, int most_knots = 0);

// The crossing number of p/q as Nxings gives it; (0, 0) and a run without end clear ok
// and set the error text.
int engine_crossing_number(int p, int q, bool& ok);

// The writer of the graph scripts of the 3-D requests, filled by its owner at start-up:
// integers as given to distance_engine_run; 1 when written, 0 after an error.
using GraphScriptRun = int (*)(const DistanceMatrix& matrix, const RationalKnotTable& table,
                               const std::vector<int>& integers);
void set_graph_script_run(GraphScriptRun run);
// Request bit of the 3-D graph requests; requests without it only load the matrix.
constexpr int kDistanceRequestGraph = 0x8;
constexpr int kDistanceRequestDebug = 0x2;
// One request: integers (first, second, flags, third, fourth, number), missing trailing
// values 0; path names "tDistvalues3.lzwe". 1 on success, 0 with the error text set.
int distance_engine_run(const std::vector<int>& integers, const std::string& path);
// The lines a run collected ("echo data unpacked (bindex = N)").
const std::vector<std::string>& distance_engine_messages();
bool distance_engine_debug();
