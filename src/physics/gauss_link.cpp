#include "physics/gauss_link.h"

#include <cstdio>
#include <new>

#include "core/output.h"
#include "physics/crossing_core.h"

using namespace physics;

namespace physics {
std::vector<std::vector<Point>> gauss_link_polylines;
}  // namespace physics

namespace {

constexpr int kFirstComponentCapacity = 22;
constexpr int kFirstPointCapacity = 200;
// Room the per-point chain arrays keep beyond the point count.
constexpr int kChainSlack = 20;

// The component being built: created by its first point.
std::vector<Point> component_being_built;
bool building_component = false;

// The copy. The vectors are sized to their capacity; the counts say how much is in use.
std::vector<GaussLinkComponent> copy_components;
std::vector<Point> copy_points;
std::vector<int> gauss_prev, gauss_next;
int copy_component_count = 0;
int copy_point_count = 0;

// The crossing data of the last find: the projection handed to the core, its hits, the
// records in creation order and the chains.
ProjectedLink projection;
std::vector<CrossingHit> hits;
GaussCrossing* crossings_head = nullptr;
GaussCrossing* crossings_tail = nullptr;
int crossings_found = 0;
std::vector<CrossingRecord*> chain_heads;
std::vector<int> chain_counts;

// The allocation line on standard output: "allocated %d components" or "... beads".
void announce(int size, const char* what) {
    char line[64];
    std::snprintf(line, sizeof line, "allocated %d %s\n", size, what);
    write_text(stdout, line);
}

// Room for the components and points of one input: the first use allocates the first
// capacities; an array that is too small is replaced by a zeroed one of exactly the
// needed size. False when the memory cannot be had.
bool make_room(int components, int points) {
    try {
        if (copy_components.empty() && copy_points.empty()) {
            copy_components.assign(kFirstComponentCapacity, GaussLinkComponent{});
            announce(kFirstComponentCapacity, "components");
            copy_points.assign(kFirstPointCapacity, Point{});
            gauss_prev.assign(kFirstPointCapacity, 0);
            gauss_next.assign(kFirstPointCapacity, 0);
            announce(kFirstPointCapacity, "beads");
        }
        if (components > (int)copy_components.size()) {
            std::vector<GaussLinkComponent>(components, GaussLinkComponent{}).swap(copy_components);
            announce(components, "components");
        }
        if (points > (int)copy_points.size()) {
            std::vector<Point> fresh_points(points, Point{});
            std::vector<int> fresh_prev(points, 0), fresh_next(points, 0);
            copy_points.swap(fresh_points);
            gauss_prev.swap(fresh_prev);
            gauss_next.swap(fresh_next);
            announce(points, "beads");
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Copies the input and sets the neighbours: inside each component prev[i] = i - 1 and
// next[i] = i + 1, closed by prev[first] = last and next[last] = first.
void build_copy(const std::vector<std::vector<Point>>& components) {
    int index = 0;
    for (int c = 0; c < (int)components.size(); c++) {
        GaussLinkComponent& component = copy_components[c];
        component.first = index;
        component.last = index + (int)components[c].size() - 1;
        component.closed = true;
        for (const Point& p : components[c]) {
            gauss_prev[index] = index - 1;
            gauss_next[index] = index + 1;
            copy_points[index++] = p;
        }
        gauss_prev[component.first] = component.last;
        gauss_next[component.last] = component.first;
    }
    copy_component_count = (int)components.size();
    copy_point_count = index;
}

// The projection along z: plane (x, y), depth z; the segments of every component from
// its first point to its last, segment i running from point i to next[i].
void project_copy() {
    projection.x.resize(copy_point_count);
    projection.y.resize(copy_point_count);
    projection.depth.resize(copy_point_count);
    for (int i = 0; i < copy_point_count; i++) {
        projection.x[i] = copy_points[i].x;
        projection.y[i] = copy_points[i].y;
        projection.depth[i] = copy_points[i].z;
    }
    projection.clear_edges();
    for (int c = 0; c < copy_component_count; c++)
        for (int i = copy_components[c].first; i <= copy_components[c].last; i++)
            projection.add_edge(i, gauss_next[i], c);
}

// Records the core's hits in pair order: over and under segment, positions, sign, point,
// height and label angle; each goes into the chains of both its segments.
void record_crossings() {
    for (const CrossingHit& hit : hits) {
        const int a = projection.edge_start[hit.a], b = projection.edge_start[hit.b];
        add_crossing_record(hit, crossing_sense(projection, hit), a, b, crossings_found++,
                            0.5 * (copy_points[a].z + copy_points[b].z), crossings_head, crossings_tail,
                            chain_heads.data(), chain_counts.data());
    }
}

}  // namespace

void reset_gauss_link() {
    gauss_link_polylines.clear();
    component_being_built.clear();
    building_component = false;
}

void add_gauss_link_point(double x, double y, double z) {
    building_component = true;
    component_being_built.push_back(Point{x, y, z});
}

void end_gauss_link_component() {
    if (!building_component) return;  // a component needs its first point
    gauss_link_polylines.push_back(std::move(component_being_built));
    component_being_built.clear();
    building_component = false;
}

void gauss_link_code_text(std::string& out) { compute_projection_gauss_code(out, gauss_link_polylines); }

void compute_projection_gauss_code(std::string& out, const std::vector<std::vector<Point>>& components) {
    out.clear();
    if (find_gauss_link_crossings(components) < 0) return;
    number_gauss_link_visits();
    write_gauss_link_code(out);
    free_gauss_link_crossings();
}

int find_gauss_link_crossings(const std::vector<std::vector<Point>>& components) {
    free_gauss_link_crossings();
    int points = 0;
    for (const std::vector<Point>& component : components) {
        if (component.empty()) return -1;  // not supported: every component has a point
        points += (int)component.size();
    }
    if (!make_room((int)components.size(), points)) return -1;
    build_copy(components);
    try {
        if ((int)chain_heads.size() < copy_point_count) {
            chain_heads.assign(copy_point_count + kChainSlack, nullptr);
            chain_counts.assign(copy_point_count + kChainSlack, 0);
        }
        for (int i = 0; i < copy_point_count; i++) {
            chain_heads[i] = nullptr;
            chain_counts[i] = 0;
        }
        project_copy();
        find_projected_crossings(projection, hits);
        record_crossings();
    } catch (const std::bad_alloc&) {
        free_gauss_link_crossings();
        copy_component_count = copy_point_count = 0;
        return -1;
    }
    return crossings_found;
}

void free_gauss_link_crossings() {
    delete_crossing_list(crossings_head);
    crossings_head = crossings_tail = nullptr;
    crossings_found = 0;
    for (int i = 0; i < copy_point_count && i < (int)chain_heads.size(); i++) {
        chain_heads[i] = nullptr;
        chain_counts[i] = 0;
    }
}

void number_gauss_link_visits() {
    for (GaussCrossing* r = crossings_head; r; r = r->next) r->number = 0;
    int visit = 1, number = 0;
    for_each_gauss_link_visit(
        [&](int, CrossingRecord* r, bool over) { number_crossing_visit(r, over, visit, number); });
}

void write_gauss_link_code(std::string& out) {
    out.clear();
    int component = -1;
    char passage[32];
    // "|" before every component but the first, also those without crossings
    auto open_components_up_to = [&](int c) {
        for (; component < c; component++)
            if (component >= 0) out += '|';
    };
    for_each_gauss_link_visit([&](int c, CrossingRecord* r, bool over) {
        open_components_up_to(c);
        std::snprintf(passage, sizeof passage, "%c%d%c", over ? 'a' : 'b', r->number,
                      r->sign > 0 ? '+' : '-');
        out += passage;
    });
    open_components_up_to(copy_component_count - 1);
}

GaussLinkCopy gauss_link_copy() {
    GaussLinkCopy copy;
    copy.component_count = copy_component_count;
    copy.point_count = copy_point_count;
    copy.components = copy_components.data();
    copy.points = copy_points.data();
    copy.prev = gauss_prev.data();
    copy.next = gauss_next.data();
    copy.component_capacity = (int)copy_components.size();
    copy.point_capacity = (int)copy_points.size();
    copy.crossings = crossings_head;
    copy.crossing_count = crossings_found;
    copy.heads = chain_heads.empty() ? nullptr : chain_heads.data();
    copy.counts = chain_counts.data();
    return copy;
}
