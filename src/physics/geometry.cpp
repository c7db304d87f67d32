#include "physics/geometry.h"

#include <cmath>

#include "core/commands.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "physics/condition_words.h"
#include "physics/writhe.h"

int thickness_edge_first = 0;
int thickness_edge_second = 0;

namespace {

constexpr double kNoPairDistance = 1e18;

// Distance of the edges starting at beads j and k.
double edge_distance(int j, int k) {
    return segment_segment_distance(bead_positions[j], bead_positions[bead_next[j]], bead_positions[k],
                                    bead_positions[bead_next[k]]);
}

}  // namespace

// The smallest edge distance over the pairs an iterator visits; remembers the pair.
template <typename PairIterator>
static double closest_edge_pair(PairIterator for_each_pair) {
    double best = kNoPairDistance;
    for_each_pair([&](int j, int, int k, int) {
        const double d = edge_distance(j, k);
        if (d < best) {
            best = d;
            thickness_edge_first = j;
            thickness_edge_second = k;
        }
    });
    return best;
}

double compute_absolute_thickness() {
    return closest_edge_pair([](auto&& visit) { for_each_edge_pair(visit); });
}

double compute_min_edge_distance() {
    if (component_count < 2) return compute_absolute_thickness();
    return closest_edge_pair([](auto&& visit) { for_each_edge_pair_with_last(visit); });
}

double compute_radius_of_gyration() {
    if (bead_count <= 0) return 0;
    Point centre;
    for (int b = 0; b < bead_count; b++) point_add(centre, centre, bead_positions[b]);
    point_scale(centre, centre, 1.0 / bead_count);
    double sum = 0;
    for (int b = 0; b < bead_count; b++) sum += point_distance_squared(bead_positions[b], centre);
    return std::sqrt(sum / bead_count);
}

void compute_link_bounding_box(Point& max_corner, Point& min_corner) {
    if (bead_count <= 0) {
        max_corner = Point{};
        min_corner = Point{};
        return;
    }
    max_corner = min_corner = bead_positions[0];
    for (int b = 1; b < bead_count; b++) {
        point_max(max_corner, max_corner, bead_positions[b]);
        point_min(min_corner, min_corner, bead_positions[b]);
    }
}

void compute_component_bounding_box(Point& max_out, Point& min_out, int component) {
    if (component < 0 || component >= component_count) return;
    component_bounding_box(component, max_out, min_out);
}

double max_bead_distance_from_origin() {
    double best = 0;
    for (int b = 0; b < bead_count; b++) {
        const double d = point_length(bead_positions[b]);
        if (d > best) best = d;
    }
    return best;
}

void register_geometry_commands() {
    add_physics_condition_words();
    register_writhe_commands();
}
