// The edge store of graph mode: the beads 0 .. n-1 are the vertices, their edges live
// apart from the components, in one of two representations chosen by
// graph_representation (model/bead_store.h):
// - 1, the packed upper triangle: one 16-bit flag per pair (0,1), (0,2), ..., (0,m-1),
//   (1,2), ..., (m-2,m-1) of the m = graph_matrix_vertices vertices it was sized for
//   (never the capacity squared); non-zero is an edge;
// - 2, the adjacency lists: ten 16-bit slots per bead slot, grown with the bead arrays;
//   an entry is kind x 4096 + neighbour, a list ends at the first 0xffff.
// Both are kept side by side, so switching the representation converts nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr int kGraphListSlots = 10;          // slots per vertex; the last keeps the end mark
constexpr int kGraphListNeighbours = 9;      // neighbours a vertex may have in a list
constexpr int kGraphListVertexLimit = 4096;  // list vertex numbers fit in 12 bits
constexpr int kGraphEdgeKinds = 16;          // kinds 0 .. 15 in the high 4 bits
constexpr uint16_t kGraphListEnd = 0xffff;

namespace model {
// Vertices the packed triangle was sized for (its pairs are those of 0 .. this - 1).
extern int graph_matrix_vertices;
}  // namespace model

// n(n-1)/2, the pairs of n vertices.
size_t graph_pair_count(int n);
// Position of the pair a < b < n in the packed triangle of n vertices.
inline size_t graph_pair_index(int a, int b, int n) {
    return (size_t)a * (size_t)n - (size_t)a * (size_t)(a + 1) / 2 + (size_t)(b - a - 1);
}

// Sets the representation (1 matrix, 2 lists) without touching either store.
void set_graph_representation(int representation);
// A fresh, all-zero packed triangle for n vertices; false (the old one kept) when there
// is no memory for it.
bool size_graph_matrix(int vertices);
// Whether a and b (any order) are joined in the packed triangle; false for a pair
// outside it.
bool graph_matrix_edge(int a, int b);
// Sets the flag of the pair a != b inside the triangle (nothing outside it).
void set_graph_matrix_edge(int a, int b, uint16_t flag);
// The whole triangle as it is stored (graph_pair_count(graph_matrix_vertices) entries).
std::span<const uint16_t> graph_matrix_pairs();
// Sets every flag of the triangle to 0 (the triangle stays sized).
void clear_graph_matrix();

// Whether the lists are there (graph mode allocates them with the bead arrays).
bool graph_lists_ready();
// Empties every list slot of the bead store.
void clear_graph_lists();
// The slots of vertex v (kGraphListSlots entries); empty for a vertex outside the store.
std::span<const uint16_t> graph_list_of(int v);
// Adds the edge a-b of the kind to both lists (appending in the first empty slot unless
// the neighbour is already there). 1 when added or already there; 0 when a vertex is
// out of range (below 0, 4096 and above, beyond the store), a == b, the kind is outside
// 0..15 or a list is full: then neither list changes.
int add_graph_list_edge(int a, int b, int kind);
// Sets the list of vertex v to the entries (at most nine) and empties its other slots.
void set_graph_list(int v, std::span<const uint16_t> entries);
// Whether the a-b edge is in a's list (any kind).
bool graph_list_edge(int a, int b);
