// Filaments: one polygonal chain of a knot held as a value.
//
// A Filament holds an ordered list of Edges (the authority) and the derived ordered
// list of Vertexes. Every edge carries copies of its two end vertices; two copies of one
// vertex share its serial. Filaments, edges and vertices are values: copied whole and
// never shared.
//
// Invariants of a sound filament (filament_sanity_code names each breach):
//  1. the end vertex of each edge has the serial of the start vertex of the next edge;
//  2. no edge begins and ends at the same vertex;
//  3. closed: the last edge ends where the first starts and there are as many vertices
//     as edges; open: one vertex more than edges, or neither;
//  4. `vertices` holds the start vertex of every edge and, when open, the end vertex of
//     the last edge.
// The operations that remove or reorder edges change the edge list alone; rebuild_vertices
// restores invariant 4.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "model/bead_store.h"
#include "model/vector.h"

namespace model {
// Process-wide identity counters: each starts at 0 and grows by one per construction.
extern int vertex_serial_counter;
extern int edge_id_counter;
extern int filament_serial_counter;
}  // namespace model

// Word tables of filament ends for the pot joiner: end_names[0] "end", [1] "start";
// orientation_names[0] "unchanged", [1] "reversed".
extern const char* const end_names[2];
extern const char* const orientation_names[2];

struct Vertex {
    Point position;
    Point spare_vector_1;  // carried along, read by nothing
    Point spare_vector_2;
    double spare_weight = 1.0;
    int serial;      // identity: copies of one vertex share it
    int number = 0;  // bead index when made from the store; renewed by number_vertices
    int mark = 0;
    unsigned char spare_flag = 0;
    Point vertex_colour{0.4, 0.4, 0.4};
    double vertex_size = 0.1;

    // A new vertex at the origin (or the given point) with the next serial.
    Vertex();
    explicit Vertex(const Point& p);
    Vertex(double x, double y, double z);
};

struct Edge {
    Vertex start_vertex;
    Vertex end_vertex;
    int mark = 1022;  // 0 unmarked; every other value (1022 included) marked
    int edge_id;

    // Two new vertices at the origin, mark 1022, the next edge id.
    Edge();
    // Copies of the two given vertices, mark 1022, the next edge id.
    Edge(const Vertex& start, const Vertex& end);
};

using EdgeList = std::list<Edge>;
using VertexList = std::list<Vertex>;
using EdgePosition = EdgeList::iterator;

// Called for every vertex of a filament with the caller's context pointer.
using VertexCallback = void (*)(const Vertex& vertex, void* context);

// What every filament has: the data the binary knot format reads and writes.
class BFilament {
  public:
    int attributes = 0;     // bit 0 asks for closing when the knot is finished
    int closed = 0;         // 1 when the last vertex is joined to the first
    Point colour{0, 0, 0};  // red, green, blue

    BFilament() = default;
    BFilament(const BFilament&) = default;
    BFilament(BFilament&&) = default;
    BFilament& operator=(const BFilament&) = default;
    BFilament& operator=(BFilament&&) = default;
    virtual ~BFilament() = default;
    virtual void for_each_vertex(VertexCallback fn, void* context) const;
    virtual int vertex_count() const;
};

class Filament : public BFilament {
  public:
    EdgeList edges;         // the chain in order: the authority
    VertexList vertices;    // derived from edges (invariant 4)
    std::string name;       // "F" followed by the serial
    std::string start_pot;  // pot holding the start (pot joiner)
    std::string end_pot;    // pot holding the end
    unsigned char skip_drawing = 0;
    double sort_key = 0;  // cached key of the knot's sorting
    int mark = 0;         // selection mark and random sort key
    int number = 0;       // place in its knot, given by renumbering
    int serial;           // identity, fixed at construction
    // Settings of the component the filament stands for (name, flag bits, drawing letters,
    // texture repeats, twist, tube radius, ncur, nseg): those of its component when made from
    // the store, else the defaults of a new component record. The bead range, closed flag and
    // colour of this record are not used: `closed` and `colour` above are the filament's own.
    Component component;

    // Empty and open, with the next filament serial and the name F<serial>.
    Filament();
    Filament(const Filament&) = default;
    // Assigning a filament to itself changes nothing.
    Filament& operator=(const Filament&) = default;
    // move_assign_filament.
    Filament(Filament&&) noexcept = default;
    Filament& operator=(Filament&&) noexcept = default;

    void for_each_vertex(VertexCallback fn, void* context) const override;
    int vertex_count() const override;
};

// ---- lifetime

// Takes the next filament serial, names the filament F<serial>, opens it, clears
// skip_drawing and empties both lists.
void init_filament(Filament& f);
// A new filament with every point added in order; when close is set and the result has at
// least 2 edges it is closed (the closing edge joins the last end to the first start).
Filament construct_filament_from_points(const std::vector<Point>& points, bool close);
// The target takes over the source's edges, vertices and strings (left empty in the source)
// and copies the other fields.
void move_assign_filament(Filament& target, Filament& source);
// Gives the edge the next edge id and mark 1022; its vertices stay.
void renumber_edge(Edge& e);

// ---- building and editing (true when the filament changed)

// Refused (false) on a closed filament; otherwise appends a vertex at p and, when there
// was a vertex, the edge from the current end to it.
bool filament_add_point(Filament& f, const Point& p);
// Refused on a closed filament; adds the edge at the end (current end -> v) or at the front
// (v -> current start) when there was a vertex; v is appended to `vertices` either way.
bool filament_insert_point(Filament& f, bool at_end, const Vertex& v);
// False when closed or with fewer than 2 edges; else closes with the edge last end -> first start.
bool close_filament(Filament& f);
// When the ends coincide within 1e-5 the last edge goes and, with more than one edge left,
// the filament is closed; the result tells whether the ends coincided.
bool close_filament_if_ends_coincide(Filament& f);
// A closed filament with more than 2 edges loses its closing edge and opens.
bool open_filament(Filament& f);
void toggle_filament_closed(Filament& f);
// False when closed or without edges; removes the last (at_end) or first edge; a single edge
// empties both lists.
bool remove_end_edge(Filament& f, bool at_end);
// Removes the edge at the 0-based index; false when out of range.
bool remove_edge_at(Filament& f, int index);
// Closed filaments only: moves the last edge to the front (n mod edge count) times.
void rotate_filament_edges(Filament& f, int n);
// Reverses the edge order and swaps each edge's start and end.
void reverse_filament(Filament& f);
// Rebuilds `vertices` from the edges; at verbose 2 or more reports the sanity check.
void rebuild_vertices(Filament& f);

// ---- queries and iteration

int edge_count(const Filament& f);
inline int vertex_count(const Filament& f) { return f.vertex_count(); }
double edge_length(const Edge& e);
// The number of the edge's start vertex.
inline int edge_number(const Edge& e) { return e.start_vertex.number; }
// Steps to the next (previous) edge, wrapping on a closed filament; false at an open end.
bool next_edge_position(Filament& f, EdgePosition& pos);
bool previous_edge_position(Filament& f, EdgePosition& pos);
// Copies of the neighbouring edges, cyclically.
Edge edge_before(Filament& f, EdgePosition pos);
Edge edge_after(Filament& f, EdgePosition pos);
// The current end and start vertices (of the edges, else of the vertex list).
// Preconditions: the filament has a vertex.
const Vertex& filament_end_vertex(const Filament& f);
const Vertex& filament_start_vertex(const Filament& f);

// ---- marking and numbering

// Marks with value every edge for which pred holds; returns how many.
template <class Pred>
int mark_filament_edges_where(Filament& f, Pred pred, int value) {
    int n = 0;
    for (Edge& e : f.edges)
        if (pred(e)) {
            e.mark = value;
            ++n;
        }
    return n;
}
// Marks |k| consecutive edges from edge (start mod edge count), forward for k > 0 and
// backward for k < 0, wrapping on a closed filament; nothing when |k| > edge count.
void mark_edge_range(Filament& f, int start, int k, int value);
// Numbers the start vertex of every edge (and an open filament's last end) from counter on.
void number_vertices(Filament& f, int& counter);
// Sets the mark and prints "marking Vertex <number> as <mark>".
void mark_vertex(Vertex& v, int value);

// ---- text

// "#<number> <mark>".
std::string vertex_text(const Vertex& v);
void print_filament_vertices(const Filament& f, const char* title);
void print_edge_list(const Filament& f, const char* title);
