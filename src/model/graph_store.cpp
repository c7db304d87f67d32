/*
 * Keeps graph edges in two independent stores reached through global pointers: a packed triangle
 * of pair flags and fixed-width neighbour lists. The triangle has to be sized before an edge can
 * be set, and its pointer and vertex count change together because both fix where a pair lies. The
 * lists are only filled and read here, and appending and lookup rely on the end marks that
 * clear_graph_lists writes.
 */
#include "model/graph_store.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "model/bead_store.h"

using namespace model;

namespace model {
int graph_matrix_vertices = 0;
}  // namespace model

// The guard keeps a negative n from wrapping to a huge size_t; 5 vertices give 5 x 4 / 2 = 10
// pairs.
size_t graph_pair_count(int n) { return n < 2 ? 0 : (size_t)n * (size_t)(n - 1) / 2; }

void set_graph_representation(int representation) { graph_representation = representation; }

bool size_graph_matrix(int vertices) {
    if (vertices < 0) return false;
    const size_t pairs = graph_pair_count(vertices);
    // At least one element is requested, so 0 or 1 vertices still give a non-null triangle.
    uint16_t* fresh = static_cast<uint16_t*>(std::calloc(pairs ? pairs : 1, sizeof(uint16_t)));
    if (!fresh) return false;
    std::free(graph_adjacency_matrix);
    graph_adjacency_matrix = fresh;
    graph_matrix_vertices = vertices;
    return true;
}

bool graph_matrix_edge(int a, int b) {
    if (a > b) std::swap(a, b);
    // After the swap a is the smaller, so these tests cover both vertices. With 4 vertices the
    // pair (1,3) lies at 4 - 1 + 1 = 4, after (0,1), (0,2), (0,3) and (1,2).
    if (!graph_adjacency_matrix || a < 0 || a == b || b >= graph_matrix_vertices) return false;
    return graph_adjacency_matrix[graph_pair_index(a, b, graph_matrix_vertices)] != 0;
}

void set_graph_matrix_edge(int a, int b, uint16_t flag) {
    if (a > b) std::swap(a, b);
    if (!graph_adjacency_matrix || a < 0 || a == b || b >= graph_matrix_vertices) return;
    graph_adjacency_matrix[graph_pair_index(a, b, graph_matrix_vertices)] = flag;
}

std::span<const uint16_t> graph_matrix_pairs() {
    if (!graph_adjacency_matrix) return {};
    return {graph_adjacency_matrix, graph_pair_count(graph_matrix_vertices)};
}

void clear_graph_matrix() {
    if (graph_adjacency_matrix)
        std::memset(graph_adjacency_matrix, 0, graph_pair_count(graph_matrix_vertices) * sizeof(uint16_t));
}

bool graph_lists_ready() { return graph_adjacency_list != nullptr; }

void clear_graph_lists() {
    if (!graph_adjacency_list) return;
    const size_t slots = ((size_t)bead_capacity + 5) * kGraphListSlots;
    for (size_t k = 0; k < slots; k++) graph_adjacency_list[k] = kGraphListEnd;
}

static bool list_vertex(int v) { return graph_adjacency_list && v >= 0 && v < bead_capacity; }

std::span<const uint16_t> graph_list_of(int v) {
    if (!list_vertex(v)) return {};
    return {graph_adjacency_list + (size_t)v * kGraphListSlots, (size_t)kGraphListSlots};
}

// The slot where b goes in a's list: its own slot when it is there, else the first
// empty one; -1 when the list is full.
static int slot_for(int a, int b) {
    const uint16_t* list = graph_adjacency_list + (size_t)a * kGraphListSlots;
    // Stops before the tenth slot, which therefore keeps its end mark even when the list is full.
    for (int s = 0; s < kGraphListNeighbours; s++) {
        if (list[s] == kGraphListEnd) return s;
        if ((list[s] & 0x0fff) == b) return s;
    }
    return -1;
}

int add_graph_list_edge(int a, int b, int kind) {
    if (!list_vertex(a) || !list_vertex(b) || a == b || a >= kGraphListVertexLimit ||
        b >= kGraphListVertexLimit || kind < 0 || kind >= kGraphEdgeKinds)
        return 0;
    // kind 15 with neighbour 4095 would read as the end mark
    if (kind * kGraphListVertexLimit + (a > b ? a : b) >= kGraphListEnd) return 0;
    const int sa = slot_for(a, b), sb = slot_for(b, a);
    if (sa < 0 || sb < 0) return 0;
    uint16_t* la = graph_adjacency_list + (size_t)a * kGraphListSlots;
    uint16_t* lb = graph_adjacency_list + (size_t)b * kGraphListSlots;
    // Only an empty slot is written, so an edge already present keeps its old kind. Kind 2 with
    // neighbour 5 is stored as 2 x 4096 + 5 = 8197, and the mask 0x0fff gives back 5.
    if (la[sa] == kGraphListEnd) la[sa] = (uint16_t)(kind * kGraphListVertexLimit + b);
    if (lb[sb] == kGraphListEnd) lb[sb] = (uint16_t)(kind * kGraphListVertexLimit + a);
    return 1;
}

// Changes v's list alone; keeping the neighbours' lists in step is up to the caller.
void set_graph_list(int v, std::span<const uint16_t> entries) {
    if (!list_vertex(v)) return;
    uint16_t* list = graph_adjacency_list + (size_t)v * kGraphListSlots;
    for (int s = 0; s < kGraphListSlots; s++)
        list[s] = s < kGraphListNeighbours && (size_t)s < entries.size() ? entries[s] : kGraphListEnd;
}

bool graph_list_edge(int a, int b) {
    for (uint16_t e : graph_list_of(a)) {
        if (e == kGraphListEnd) break;
        if ((e & 0x0fff) == b) return true;
    }
    return false;
}
