/*
 * Builds and edits a filament as a chain of edges in path order, each edge holding its own copies
 * of its two end vertices. A separate vertex list runs beside the edges; adding a point extends
 * both, while closing, opening, rotating and reversing change only the edges. After such edits
 * rebuild_vertices derives the list from the edges again, and number_vertices, which walks both in
 * step, relies on that agreement. Global counters supply serials and edge ids.
 */
#include "model/filament.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/filament_geometry.h"

using namespace model;

namespace model {
// Constructors take the current value and then advance it, so numbering starts at 0. These are
// plain integers without locking, so construction from several threads would need outside
// protection.
int vertex_serial_counter = 0;
int edge_id_counter = 0;
int filament_serial_counter = 0;
}  // namespace model

const char* const end_names[2] = {"end", "start"};
const char* const orientation_names[2] = {"unchanged", "reversed"};

// ---- records

Vertex::Vertex() : serial(vertex_serial_counter++) {}
Vertex::Vertex(const Point& p) : position(p), serial(vertex_serial_counter++) {}
Vertex::Vertex(double x, double y, double z) : position{x, y, z}, serial(vertex_serial_counter++) {}

// The start vertex is constructed before the end vertex, then the id is taken.
Edge::Edge() : edge_id(edge_id_counter++) {}
Edge::Edge(const Vertex& start, const Vertex& end)
    : start_vertex(start), end_vertex(end), edge_id(edge_id_counter++) {}

void renumber_edge(Edge& e) {
    e.edge_id = edge_id_counter++;
    e.mark = 1022;
}

// ---- BFilament and Filament

// "F" followed by the decimal serial.
static std::string serial_name(int serial) {
    // The longest 32-bit value needs "F", a sign, ten digits and the terminator: 13 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "F%d", serial);
    return text;
}

void BFilament::for_each_vertex(VertexCallback, void*) const {}
int BFilament::vertex_count() const { return 0; }

Filament::Filament() : serial(filament_serial_counter++), component(default_component()) {
    name = serial_name(serial);
}

void Filament::for_each_vertex(VertexCallback fn, void* context) const {
    for (const Vertex& v : vertices) fn(v, context);
}

int Filament::vertex_count() const { return (int)vertices.size(); }

// Takes a fresh serial and a matching name, as a new filament would, but leaves the colour and
// component settings as they were.
void init_filament(Filament& f) {
    f.serial = filament_serial_counter++;
    f.name = serial_name(f.serial);
    f.closed = 0;
    f.skip_drawing = 0;
    f.edges.clear();
    f.vertices.clear();
}

Filament construct_filament_from_points(const std::vector<Point>& points, bool close) {
    Filament f;
    for (const Point& p : points) filament_add_point(f, p);
    if (close) close_filament(f);
    return f;
}

void move_assign_filament(Filament& target, Filament& source) {
    // Without this test a self-move would reach the clears below and empty the filament.
    if (&target == &source) return;
    target = std::move(source);
    // A moved-from container holds unspecified contents by the standard; clearing makes the source
    // definitely empty.
    source.edges.clear();
    source.vertices.clear();
    source.name.clear();
    source.start_pot.clear();
    source.end_pot.clear();
}

// ---- current ends

const Vertex& filament_end_vertex(const Filament& f) {
    // The edges decide; the vertex list serves only while there are none. At least one vertex must
    // exist then, since back() on an empty container is undefined.
    return f.edges.empty() ? f.vertices.back() : f.edges.back().end_vertex;
}

const Vertex& filament_start_vertex(const Filament& f) {
    return f.edges.empty() ? f.vertices.front() : f.edges.front().start_vertex;
}

// ---- building and editing

bool filament_add_point(Filament& f, const Point& p) {
    if (f.closed) return false;
    Vertex v(p);
    // The edge comes before the push: with no edges yet, the end is the vertex list's last entry,
    // and pushing first would join v to itself. The first point makes no edge, so n points give n
    // - 1 edges.
    if (!f.vertices.empty()) f.edges.emplace_back(filament_end_vertex(f), v);
    f.vertices.push_back(v);
    return true;
}

bool filament_insert_point(Filament& f, bool at_end, const Vertex& v) {
    if (f.closed) return false;
    if (!f.vertices.empty()) {
        if (at_end)
            f.edges.emplace_back(filament_end_vertex(f), v);
        else
            f.edges.emplace_front(v, filament_start_vertex(f));
    }
    // Appended even when the edge went to the front, so the list is then out of path order until
    // rebuild_vertices runs.
    f.vertices.push_back(v);
    return true;
}

bool close_filament(Filament& f) {
    // Two edges are the minimum, because closing a single edge would only retrace it backwards.
    if (f.closed || f.edges.size() < 2) return false;
    f.closed = 1;
    f.edges.emplace_back(f.edges.back().end_vertex, f.edges.front().start_vertex);
    return true;
}

bool close_filament_if_ends_coincide(Filament& f) {
    if (f.closed || f.edges.size() < 2) return false;
    const Point& a = f.edges.front().start_vertex.position;
    const Point& b = f.edges.back().end_vertex.position;
    if (std::fabs(a.x - b.x) > 1e-5 || std::fabs(a.y - b.y) > 1e-5 || std::fabs(a.z - b.z) > 1e-5)
        return false;
    // The last edge ends on the start point, so it is dropped and close_filament draws a new one
    // to the exact first vertex. Edges AB, BC, CA' become AB, BC, CA. From two edges only one
    // remains, which stays open, yet the result is still true.
    f.edges.pop_back();
    if (f.edges.size() > 1) close_filament(f);
    return true;
}

bool open_filament(Filament& f) {
    if (!f.closed || f.edges.size() <= 2) return false;
    // The last edge in list order is the one removed, so rotate_filament_edges beforehand chooses
    // where the filament opens.
    f.edges.pop_back();
    f.closed = 0;
    return true;
}

void toggle_filament_closed(Filament& f) {
    if (f.closed)
        open_filament(f);
    else
        close_filament(f);
}

bool remove_end_edge(Filament& f, bool at_end) {
    if (f.closed || f.edges.empty()) return false;
    // Removing the only edge empties the filament completely instead of leaving a lone vertex.
    if (f.edges.size() == 1) {
        f.edges.clear();
        f.vertices.clear();
    } else if (at_end) {
        f.edges.pop_back();
    } else {
        f.edges.pop_front();
    }
    return true;
}

bool remove_edge_at(Filament& f, int index) {
    if (index < 0 || index >= (int)f.edges.size()) return false;
    f.edges.erase(std::next(f.edges.begin(), index));
    return true;
}

void rotate_filament_edges(Filament& f, int n) {
    if (!f.closed || f.edges.empty()) return;
    long long count = (long long)f.edges.size();
    // Adding a multiple of the count brings moderate negative shifts above zero, as % keeps the
    // dividend's sign. With 5 edges and n = -1, 509 % 5 = 4: the last four edges move to the front
    // and edge 0 becomes the last. The splice relinks nodes without copying, so ids and marks stay
    // with their edges.
    long long r = ((long long)n + 102 * count) % count;
    if (r < 0) r += count;  // only for shifts below -102 times the edge count
    if (r > 0) f.edges.splice(f.edges.begin(), f.edges, std::prev(f.edges.end(), r), f.edges.end());
}

void reverse_filament(Filament& f) {
    if (f.edges.size() >= 2) f.edges.reverse();
    // Reversing the order alone would leave each edge pointing the old way. AB, BC becomes BC, AB
    // and, after the swap, CB, BA.
    for (Edge& e : f.edges) std::swap(e.start_vertex, e.end_vertex);
}

void rebuild_vertices(Filament& f) {
    f.vertices.clear();
    for (const Edge& e : f.edges) f.vertices.push_back(e.start_vertex);
    // A closed filament's last end is its first start, already listed, so n edges give n vertices;
    // an open one gives n + 1.
    if (!f.closed && !f.edges.empty()) f.vertices.push_back(f.edges.back().end_vertex);
    if (prm::verbose >= 2) {
        int code = filament_sanity_code(f);
        if (code == 0)
            print_printf("filament %d passes sanity check\n", f.number);
        else
            report_formatted_two_ints("!filament %d fails sanity check with code %d", f.number, code);
    }
}

// ---- queries and iteration

int edge_count(const Filament& f) { return (int)f.edges.size(); }

double edge_length(const Edge& e) { return point_distance(e.start_vertex.position, e.end_vertex.position); }

bool next_edge_position(Filament& f, EdgePosition& pos) {
    // The position must refer to an edge, not to end(). At the end of an open filament it stays
    // unchanged and the result is false; a closed one wraps to the first edge.
    EdgePosition next = std::next(pos);
    if (next != f.edges.end()) {
        pos = next;
        return true;
    }
    if (!f.closed) return false;
    pos = f.edges.begin();
    return true;
}

bool previous_edge_position(Filament& f, EdgePosition& pos) {
    if (pos != f.edges.begin()) {
        --pos;
        return true;
    }
    if (!f.closed) return false;
    pos = std::prev(f.edges.end());
    return true;
}

Edge edge_before(Filament& f, EdgePosition pos) {
    // Wraps whether or not the filament is closed, and returns a copy, so changes to it don't
    // reach the list.
    if (pos == f.edges.begin()) return f.edges.back();
    return *std::prev(pos);
}

Edge edge_after(Filament& f, EdgePosition pos) {
    EdgePosition next = std::next(pos);
    if (next == f.edges.end()) return f.edges.front();
    return *next;
}

// ---- marking and numbering

void mark_edge_range(Filament& f, int start, int k, int value) {
    int n = (int)f.edges.size();
    if (k == 0 || n == 0) return;
    // Widened before negating, since the smallest int has no positive counterpart. Past this test
    // k can be negated as an int and no edge is marked twice.
    if (k > n || -(long long)k > n) return;
    // Negative starts count from the back. With 5 edges, start -1 and k = 3, a closed filament
    // marks 4, 0, 1; an open one marks 4 and stops. A negative k walks backwards.
    int s = start % n;
    if (s < 0) s += n;
    EdgePosition pos = std::next(f.edges.begin(), s);
    int remaining = k > 0 ? k : -k;
    while (true) {
        pos->mark = value;
        if (--remaining == 0) return;
        if (k > 0) {
            if (++pos == f.edges.end()) {
                if (!f.closed) return;
                pos = f.edges.begin();
            }
        } else {
            if (pos == f.edges.begin()) {
                if (!f.closed) return;
                pos = std::prev(f.edges.end());
            } else {
                --pos;
            }
        }
    }
}

// The start vertex of every edge takes the next number; each end copy takes the number of
// the vertex it stands for (the next edge's start, the first start for a closing edge, a new
// number for an open filament's last end), and the vertex list follows the edges, so every
// copy of one vertex carries one number.
void number_vertices(Filament& f, int& counter) {
    if (f.edges.empty()) return;
    const int first = counter;
    for (Edge& e : f.edges) e.start_vertex.number = counter++;
    // Three edges from counter 10 get starts 10, 11, 12. Closed, the last end is 10 again and the
    // counter stops at 13; open, it is 13 and the counter stops at 14.
    int last_end = f.closed ? first : counter++;
    for (auto it = f.edges.begin(); it != f.edges.end(); ++it) {
        auto next = std::next(it);
        it->end_vertex.number = next == f.edges.end() ? last_end : next->start_vertex.number;
    }
    auto v = f.vertices.begin();
    for (const Edge& e : f.edges) {
        if (v == f.vertices.end()) return;
        // Serials show whether the entry is the same vertex as the edge's start; where they
        // differ, the entry keeps its old number.
        if (v->serial == e.start_vertex.serial) v->number = e.start_vertex.number;
        ++v;
    }
    if (v != f.vertices.end() && v->serial == f.edges.back().end_vertex.serial) v->number = last_end;
}

void mark_vertex(Vertex& v, int value) {
    v.mark = value;
    print_printf("marking Vertex %d as %d\n", v.number, v.mark);
}

// ---- text

std::string vertex_text(const Vertex& v) {
    char text[32];
    std::snprintf(text, sizeof text, "#%d %d", v.number, v.mark);
    return text;
}

void print_filament_vertices(const Filament& f, const char* title) {
    print_output_text(title);
    for (const Vertex& v : f.vertices) {
        print_output_text(vertex_text(v).c_str());
        print_output_text(" ");
    }
    print_output_text("\n");
}

void print_edge_list(const Filament& f, const char* title) {
    print_formatted("%s:\n", title);
    for (auto it = f.edges.begin(); it != f.edges.end(); ++it) {
        // Neighbours wrap around for open filaments too: with ids 0, 1, 2 the first line reads "2
        // <--> 0 <---> 1".
        int previous = it == f.edges.begin() ? f.edges.back().edge_id : std::prev(it)->edge_id;
        auto next = std::next(it);
        int following = next == f.edges.end() ? f.edges.front().edge_id : next->edge_id;
        print_printf("%d <--> %d <---> %d\n", previous, it->edge_id, following);
    }
}
