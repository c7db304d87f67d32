#include "model/filament_geometry.h"

#include <climits>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/segment.h"
#include "model/vector.h"

// ---- queries

int filament_sanity_code(const Filament& f) {
    if (f.vertex_count() != (int)f.vertices.size()) return 2;
    if (f.edges.size() > (size_t)INT_MAX) return 1;
    const long long ne = (long long)f.edges.size(), nv = (long long)f.vertices.size();
    if (ne == 0 && nv == 0) return 0;
    if (f.closed) {
        if (ne > 0 && f.edges.front().start_vertex.serial != f.edges.back().end_vertex.serial) return 4;
        if (nv != ne) return 3;
    } else if (nv - 1 != ne) {
        return 3;
    }
    int previous_end = -1;
    for (const Edge& e : f.edges) {
        if (e.start_vertex.serial == e.end_vertex.serial) return 5;
        if (previous_end >= 0 && e.start_vertex.serial != previous_end) return 6;
        previous_end = e.end_vertex.serial;
    }
    return 0;
}

// Does the ray from p in direction (0, 1) cross the segment a-b (xy plane)? Segments
// nearly parallel to the ray (two-dimensional cross product below 1e-5) are not crossed.
static bool ray_crosses_edge(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    // cross((dx, dy), (0, 1)) = dx
    if (std::fabs(dx) < 1e-5) return false;
    const double s = (p.x - a.x) / dx;  // parameter along the edge
    if (s < 0 || s > 1) return false;
    const double t = a.y + s * dy - p.y;  // distance along the ray
    return t >= 0;
}

bool filament_contains_point(const Filament& f, const Point& p) {
    int crossings = 0;
    for (const Edge& e : f.edges)
        if (ray_crosses_edge(p, e.start_vertex.position, e.end_vertex.position)) ++crossings;
    return crossings % 2 == 1;
}

double distance_to_filament(const Filament& f, const Point& p) {
    double best = 1e19;
    if (!f.edges.empty()) {
        for (const Edge& e : f.edges) {
            double d = point_segment_distance(p, e.start_vertex.position, e.end_vertex.position);
            if (d < best) best = d;
        }
        return best;
    }
    for (const Vertex& v : f.vertices) {
        double d = point_distance(p, v.position);
        if (d < best) best = d;
    }
    return best;
}

double filament_distance(const Filament& a, const Filament& b) {
    if (a.vertices.size() != b.vertices.size()) return 0;
    double sum = 0;
    for (auto i = a.vertices.begin(), j = b.vertices.begin(); i != a.vertices.end(); ++i, ++j)
        sum += point_distance_squared(i->position, j->position);
    return std::sqrt(sum);
}

double filament_length(const Filament& f) {
    double sum = 0;
    for (const Edge& e : f.edges) sum += edge_length(e);
    return sum;
}

// Without edges: the mean of the vertices (the origin when there are none).
Point filament_centre(const Filament& f) {
    Point sum{0, 0, 0};
    if (!f.edges.empty()) {
        for (const Edge& e : f.edges) {
            Point m;
            point_midpoint(m, e.start_vertex.position, e.end_vertex.position);
            point_add(sum, sum, m);
        }
        point_scale(sum, sum, 1.0 / (double)f.edges.size());
        return sum;
    }
    if (f.vertices.empty()) return sum;
    for (const Vertex& v : f.vertices) point_add(sum, sum, v.position);
    point_scale(sum, sum, 1.0 / (double)f.vertices.size());
    return sum;
}

Point filament_first_point(const Filament& f) {
    if (!f.edges.empty()) return f.edges.front().start_vertex.position;
    if (!f.vertices.empty()) return f.vertices.front().position;
    return Point{0, 0, 0};
}

Point filament_last_point(const Filament& f) {
    if (!f.edges.empty()) return f.edges.back().end_vertex.position;
    if (!f.vertices.empty()) return f.vertices.back().position;
    return Point{0, 0, 0};
}

// Over the edge starts and, for an open filament, the end of its last edge, so that the
// box holds every vertex of the chain.
void filament_bounding_box(const Filament& f, Point& min_out, Point& max_out) {
    min_out = Point{1e9, 1e9, 1e9};
    max_out = Point{-1e9, -1e9, -1e9};
    auto take = [&](const Point& p) {
        point_min(min_out, min_out, p);
        point_max(max_out, max_out, p);
    };
    for (const Edge& e : f.edges) take(e.start_vertex.position);
    if (!f.closed && !f.edges.empty()) take(f.edges.back().end_vertex.position);
}

// ---- reworking

std::list<Filament> cut_filament_at_marks(const Filament& f, int key, int& count) {
    std::list<Filament> pieces;
    count = 0;
    for (const Edge& e : f.edges)
        if (e.mark == key) ++count;
    if (count == 0) return pieces;

    Filament current;
    for (const Edge& e : f.edges) {
        if (e.mark == 0) {
            current.edges.push_back(e);
        } else if (!current.edges.empty()) {
            pieces.push_back(std::move(current));
            current = Filament();
        }
    }
    if (!current.edges.empty()) pieces.push_back(std::move(current));

    // A closed filament cut into pieces: the piece after the last cut continues into the
    // piece before the first one.
    if (f.closed && pieces.size() >= 2 &&
        pieces.front().edges.front().start_vertex.serial == pieces.back().edges.back().end_vertex.serial) {
        if (prm::verbose >= 2)
            print_printf("splicing filaments %s and %s\n", pieces.front().name.c_str(),
                         pieces.back().name.c_str());
        Filament& first = pieces.front();
        first.edges.splice(first.edges.begin(), pieces.back().edges);
        pieces.pop_back();
    }
    for (Filament& piece : pieces) {
        rebuild_vertices(piece);
        int code = filament_sanity_code(piece);
        if (code != 0) print_printf("filament %s sanity %d\n", piece.name.c_str(), code);
    }
    return pieces;
}

// Angle in degrees between two unit directions; the dot product is clamped so that
// rounding cannot make a straight continuation undefined.
static double angle_between_units(const Point& a, const Point& b) {
    double d = point_dot(a, b);
    if (d > 1) d = 1;
    if (d < -1) d = -1;
    return std::acos(d) * 57.29577951308232;
}

static Point edge_direction(const Edge& e) {
    Point d;
    point_subtract(d, e.end_vertex.position, e.start_vertex.position);
    point_unit(d, d);  // a zero-length edge keeps its zero direction
    return d;
}

bool merge_edges_by_angle(Filament& f, double threshold) {
    print_printf("merging edges with angle less than %f\n", threshold);
    EdgeList merged;
    auto it = f.edges.begin();
    while (it != f.edges.end()) {
        // A run always takes its first edge, then every following edge whose direction
        // stays within the threshold of the first edge's direction.
        const Point d0 = edge_direction(*it);
        Edge run(it->start_vertex, it->end_vertex);
        for (++it; it != f.edges.end(); ++it) {
            if (angle_between_units(edge_direction(*it), d0) > threshold) break;
            run.end_vertex = it->end_vertex;
        }
        merged.push_back(run);
    }
    const size_t n = merged.size();
    if (n < 3 && !(n == 2 && !f.closed)) {
        report_message("!too much merging went on!");
        return false;
    }
    if (n >= f.edges.size()) {
        print_output_text("nothing merged\n");
        return false;
    }
    print_printf("merged from %lu to %lu edges\n", (unsigned long)f.edges.size(), (unsigned long)n);
    f.edges.swap(merged);
    rebuild_vertices(f);
    return true;
}

// Edges of length L or less go. The chain stays joined: the kept edge before a dropped
// run ends where the run ended (cyclically on a closed filament); on an open filament a
// run before the first kept edge makes that edge start where the run started.
bool drop_short_edges(Filament& f, double length) {
    EdgeList kept;
    bool dropped_any = false;
    const Vertex* lead_start = nullptr;  // start of a dropped run before the first kept edge
    for (const Edge& e : f.edges) {
        if (edge_length(e) > length) {
            kept.push_back(e);
            if (kept.size() == 1 && lead_start && !f.closed) kept.back().start_vertex = *lead_start;
        } else {
            dropped_any = true;
            if (kept.empty()) {
                if (!lead_start) lead_start = &e.start_vertex;
            } else {
                kept.back().end_vertex = e.end_vertex;
            }
        }
    }
    if (!dropped_any) return false;
    // Closed: the last kept edge ends where the first kept edge starts.
    if (f.closed && !kept.empty()) kept.back().end_vertex = kept.front().start_vertex;
    f.edges.swap(kept);
    rebuild_vertices(f);
    return true;
}

// Respacing builds the whole new edge list at once; more edges than this could never
// enter the bead store, and would only exhaust memory on the way.
constexpr int kMostRespacedEdges = 10000000;

void respace_filament(Filament& f, double target) {
    if (target <= 0) return;
    const double total = filament_length(f);
    const double count = total / target + 0.5;
    // also refuses infinite and undefined lengths, which have no number of edges
    if (!(count < (double)kMostRespacedEdges)) {
        report_message("!too many edges!");
        return;
    }
    const int n = (int)count;
    if (n < 1) {
        report_message("!too few edges!");
        return;
    }
    double h = total / n - 1e-5;
    if (h <= 0) h = total / n;  // a path shorter than the slack itself
    std::vector<Point> points;
    points.reserve((size_t)n + 1);
    auto current = f.edges.begin();
    double s = 0;
    bool moving = true;
    while ((int)points.size() < n + 1) {
        Point p;
        point_step_towards(p, current->start_vertex.position, current->end_vertex.position, s);
        points.push_back(p);
        if (!moving) continue;
        s += h;
        while (s >= edge_length(*current)) {
            auto next = std::next(current);
            if (next == f.edges.end()) {
                if (prm::verbose >= 2) print_output_text("hit the end!\n");
                moving = false;
                break;
            }
            s -= edge_length(*current);
            current = next;
        }
    }
    EdgeList edges;
    std::vector<Vertex> made;
    made.reserve(points.size());
    for (const Point& p : points) made.emplace_back(p);
    for (int k = 0; k < n; k++) edges.emplace_back(made[(size_t)k], made[(size_t)k + 1]);
    // A closed filament closes onto its first new vertex instead of a vertex just short of it.
    if (f.closed) edges.back().end_vertex = made.front();
    f.edges.swap(edges);
    rebuild_vertices(f);
}

void subdivide_edges(Filament& f, int n) {
    if (n <= 1) return;
    EdgeList pieces;
    for (const Edge& e : f.edges) {
        Vertex from = e.start_vertex;
        for (int k = 1; k < n; k++) {
            Point p;
            point_lerp(p, e.start_vertex.position, e.end_vertex.position, (double)k / n);
            Vertex v(p);
            pieces.emplace_back(from, v);
            from = v;
        }
        pieces.emplace_back(from, e.end_vertex);
    }
    f.edges.swap(pieces);
    rebuild_vertices(f);
}

// Meeting point in the xy plane of the line through a0, a1 with the line through b0, b1
// (z = 0); false for lines parallel to within 1e-7.
static bool lines_meet_2d(const Point& a0, const Point& a1, const Point& b0, const Point& b1, Point& m) {
    const double ux = a1.x - a0.x, uy = a1.y - a0.y;
    const double vx = b1.x - b0.x, vy = b1.y - b0.y;
    const double denominator = ux * vy - uy * vx;
    if (std::fabs(denominator) < 1e-7) return false;
    const double t = ((b0.x - a0.x) * vy - (b0.y - a0.y) * vx) / denominator;
    m = Point{a0.x + t * ux, a0.y + t * uy, 0};
    return true;
}

bool split_at_neighbour_lines(Filament& f) {
    if (!f.closed || f.edges.empty()) return false;
    if (prm::verbose >= 3) print_edge_list(f, "before");
    EdgeList result;
    bool split = false;
    for (auto it = f.edges.begin(); it != f.edges.end(); ++it) {
        const Edge& p = it == f.edges.begin() ? f.edges.back() : *std::prev(it);
        const Edge& n = std::next(it) == f.edges.end() ? f.edges.front() : *std::next(it);
        Point m;
        if (lines_meet_2d(p.start_vertex.position, p.end_vertex.position, n.start_vertex.position,
                          n.end_vertex.position, m)) {
            Vertex corner(m);
            result.emplace_back(it->start_vertex, corner);
            result.emplace_back(corner, it->end_vertex);
            split = true;
            if (prm::verbose >= 3)
                print_printf("Edge %d split into %d and %d\n", it->edge_id,
                             std::prev(result.end(), 2)->edge_id, result.back().edge_id);
        } else {
            result.push_back(*it);
            if (prm::verbose >= 3) print_printf("Edge %d not split\n", it->edge_id);
        }
    }
    if (split) f.edges.swap(result);
    if (prm::verbose >= 3) print_edge_list(f, "after");
    return split;
}

void shift_open_ends_z(Filament& f, double dz) {
    if (f.closed || f.edges.size() < 2) return;
    f.edges.front().start_vertex.position.z += dz;
    f.edges.back().end_vertex.position.z += dz;
}

void scale_filament(Filament& f, double s) { scale_filament(f, s, s, s); }

void scale_filament(Filament& f, double a, double b, double c) {
    for (Vertex& v : f.vertices) {
        v.position.x *= a;
        v.position.y *= b;
        v.position.z *= c;
    }
}

void scale_filament(Filament& f, const Point& s) { scale_filament(f, s.x, s.y, s.z); }

void prepare_filament_scenery(const Filament&) {
    execute_command_string("scenery init");
    execute_command_string("scenery on");
    execute_command_string("scenery dscale 0.05");
}

void report_insane_filament(const Filament& f) {
    int code = filament_sanity_code(f);
    if (code != 0) print_printf("*** filament %s is insane with error code %d!\n", f.name.c_str(), code);
}
