/*
 * Measures the link in the bead store: nearest edges, radii, boxes, distances, levels crossed,
 * bead angles and edge lengths. The thickness functions share one search record, which they clear
 * and then feed pair by pair through thickness_pair_test, so the winning pair stays readable until
 * the next clearing. The other measures read the bead positions and edge order directly, and an
 * average over beads takes two passes, first the mean point and then the distances from it.
 * max_level_crossings also overwrites the beads' scratch vectors.
 */
#include "physics/geometry.h"

#include <algorithm>
#include <cmath>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_angles.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "physics/condition_words.h"
#include "physics/data.h"
#include "physics/link_extent.h"
#include "physics/measure_commands.h"
#include "physics/writhe.h"

using namespace physics;

namespace physics {
double thickness_best_distance = 1e18;
int thickness_edge_first = -1;
int thickness_edge_second = -1;
Point thickness_near_first;
Point thickness_near_second;
}  // namespace physics

void clear_thickness_search() {
    thickness_best_distance = 1e18;
    thickness_edge_first = thickness_edge_second = -1;
    thickness_near_first = thickness_near_second = Point{};
}

// Only A's line is used to reject a pair, so callers run the test in both orders. With A from x =
// 0 to 1 and B from x = 2 to 3 on the same axis, the projections are 2 and 3, both above the
// length 1, and the pair is skipped before the costlier segment distance.
void thickness_pair_test(int a, int b) {
    const Point &a0 = model::bead_positions[a], &a1 = model::bead_positions[model::bead_next[a]];
    const Point &b0 = model::bead_positions[b], &b1 = model::bead_positions[model::bead_next[b]];
    Point along, to_b0, to_b1;
    point_subtract(along, a1, a0);
    const double length = point_length(along);
    // An edge of no length has no direction to project on: its pairs are always measured.
    if (length > 0) {
        point_scale(along, along, 1.0 / length);
        point_subtract(to_b0, b0, a0);
        point_subtract(to_b1, b1, a0);
        const double s0 = point_dot(to_b0, along), s1 = point_dot(to_b1, along);
        // Both comparisons are strict: a bead of B exactly level with an end of A still gets the
        // pair measured.
        if ((s0 > length && s1 > length) || (s0 < 0 && s1 < 0)) return;
    }
    Point near_a, near_b;
    const double d = segment_segment_distance(a0, a1, b0, b1, near_a, near_b);
    // On a tie the earlier pair stays. The edge starts and near points are written together, so
    // the first point always lies on the first edge.
    if (d < thickness_best_distance) {
        thickness_best_distance = d;
        thickness_edge_first = a;
        thickness_edge_second = b;
        thickness_near_first = near_a;
        thickness_near_second = near_b;
    }
}

double compute_absolute_thickness() {
    clear_thickness_search();
    for_each_edge_pair([](int j, int, int k, int) {
        thickness_pair_test(j, k);
        thickness_pair_test(k, j);
    });
    return thickness_best_distance;
}

double compute_min_edge_distance() {
    // With a single component the last one has no other to be paired with, so the full search
    // takes over.
    if (model::component_count < 2) return compute_absolute_thickness();
    clear_thickness_search();
    for_each_edge_pair_with_last([](int j, int, int k, int) {
        thickness_pair_test(j, k);
        thickness_pair_test(k, j);
    });
    return thickness_best_distance;
}

// Runs a fresh search and so replaces the stored pair. Without any pair the result is 1 / 1e18 =
// 1e-18.
double inverse_thickness() { return 1.0 / compute_absolute_thickness(); }

// Beads at x = 0 and x = 2 have the mean 1 and squared distances 1 and 1, so the result is sqrt(2
// / 2) = 1.
double compute_radius_of_gyration() {
    if (model::bead_count <= 0) return 0;
    // The sum relies on a default Point being the origin.
    Point centre;
    for (int b = 0; b < model::bead_count; b++) point_add(centre, centre, model::bead_positions[b]);
    point_scale(centre, centre, 1.0 / model::bead_count);
    double sum = 0;
    for (int b = 0; b < model::bead_count; b++)
        sum += point_distance_squared(model::bead_positions[b], centre);
    return std::sqrt(sum / model::bead_count);
}

void compute_link_bounding_box(Point& max_corner, Point& min_corner) {
    if (model::bead_count <= 0) {
        max_corner = Point{};
        min_corner = Point{};
        return;
    }
    // Starting from a bead and not from the origin keeps the origin out of the box of a link that
    // lies away from it.
    max_corner = min_corner = model::bead_positions[0];
    for (int b = 1; b < model::bead_count; b++) {
        point_max(max_corner, max_corner, model::bead_positions[b]);
        point_min(min_corner, min_corner, model::bead_positions[b]);
    }
}

void compute_component_bounding_box(Point& max_out, Point& min_out, int component) {
    if (component < 0 || component >= model::component_count) return;
    component_bounding_box(component, max_out, min_out);
}

double max_bead_distance_from_origin() {
    double best = 0;
    for (int b = 0; b < model::bead_count; b++) {
        const double d = point_length(model::bead_positions[b]);
        if (d > best) best = d;
    }
    return best;
}

double component_radius_of_gyration(int c, double* mean_square) {
    if (c < 0 || c >= model::component_count) {
        if (mean_square) *mean_square = 0;
        return 0;
    }
    const Component& k = model::component_table[c];
    // The bead range includes both ends: beads 3 to 7 give n = 5.
    const int n = k.last_bead - k.first_bead + 1;
    Point centre;
    for (int b = k.first_bead; b <= k.last_bead; b++) point_add(centre, centre, model::bead_positions[b]);
    point_scale(centre, centre, 1.0 / n);
    double sum = 0;
    for (int b = k.first_bead; b <= k.last_bead; b++)
        sum += point_distance_squared(model::bead_positions[b], centre);
    if (mean_square) *mean_square = sum / n;
    return std::sqrt(sum / n);
}

double radius_of_gyration_first_component() {
    return model::component_count > 0 ? component_radius_of_gyration(0) : 0;
}

// By the triangle inequality no two beads are farther apart than this value, but it can exceed
// their real distance: beads at x = 0, 0 and 3 have the mean 1 and the farthest distance 2, so 4
// is returned.
double link_span_about_centroid() {
    if (model::bead_count <= 0) return 0;
    Point centre;
    for (int b = 0; b < model::bead_count; b++) point_add(centre, centre, model::bead_positions[b]);
    point_scale(centre, centre, 1.0 / model::bead_count);
    double far = 0;
    for (int b = 0; b < model::bead_count; b++)
        far = std::max(far, point_distance(model::bead_positions[b], centre));
    return 2 * far;
}

double compute_axial_radius_range(double& max_out, double& min_out) {
    max_out = min_out = 0;
    if (model::bead_count <= 0) return 0;
    max_out = min_out = std::hypot(model::bead_positions[0].x, model::bead_positions[0].y);
    // Bead 0 has set both limits, so the loop starts at 1. Only beads are measured, not the points
    // of the edges between them.
    for (int b = 1; b < model::bead_count; b++) {
        const double r = std::hypot(model::bead_positions[b].x, model::bead_positions[b].y);
        max_out = std::max(max_out, r);
        min_out = std::min(min_out, r);
    }
    return min_out;
}

// Compares squared distances and takes roots only at the end. Along an edge the distance from the
// origin peaks at an end bead, but its minimum may lie inside: the edge from (-1, 1, 0) to (1, 1,
// 0) gives sqrt(2) and 1.
double compute_bead_distance_range(double& max_out, double& min_out) {
    double smallest = 1e19, largest = -108;
    bool any = false;
    const Point origin{};
    for_each_edge([&](int j, int) {
        any = true;
        const Point &a = model::bead_positions[j], &b = model::bead_positions[model::bead_next[j]];
        Point near;
        closest_point_on_segment(near, origin, a, b);
        for (const double d2 :
             {point_length_squared(a), point_length_squared(b), point_length_squared(near)}) {
            smallest = std::min(smallest, d2);
            largest = std::max(largest, d2);
        }
    });
    // Without an edge the start values are still in place and must not reach the square roots.
    if (!any) {
        max_out = min_out = 0;
        return 0;
    }
    max_out = std::sqrt(largest);
    min_out = std::sqrt(smallest);
    return max_out;
}

// An index out of range returns before any output is written, so the caller's old values remain.
void compute_component_extent(Point& max_out, Point& min_out, double& radius, int c) {
    if (c < 0 || c >= model::component_count) return;
    component_bounding_box(c, max_out, min_out);
    Point centre;
    compute_component_centroid(centre, c);
    const Component& k = model::component_table[c];
    radius = 0;
    for (int b = k.first_bead; b <= k.last_bead; b++)
        radius = std::max(radius, point_distance(model::bead_positions[b], centre));
}

// Stores each bead in the frame of d, so that z is its height along d, then counts for each level
// the edges with ends on opposite sides. The heights are true distances only when d has length 1.
int max_level_crossings(const Point& d) {
    if (model::bead_count <= 0) return 0;
    Point p, q;
    complete_orthogonal_frame(p, q, d);
    double low = 0, high = 0;
    for (int b = 0; b < model::bead_count; b++) {
        const Point& x = model::bead_positions[b];
        model::bead_scratch_vectors[b] = Point{point_dot(p, x), point_dot(q, x), point_dot(d, x)};
        const double h = model::bead_scratch_vectors[b].z;
        if (b == 0 || h < low) low = h;
        if (b == 0 || h > high) high = h;
    }
    constexpr int kLevels = 108;
    // The levels run from 0.1 below the lowest bead to 0.1 above the highest. For heights 0 to
    // 10.5 the step is 10.7 / 107 = 0.1, from -0.1 up to 10.6.
    const double step = (high - low + 0.2) / (kLevels - 1);
    int most = 0;
    for (int level = 0; level < kLevels; level++) {
        const double h = low - 0.1 + level * step;
        int count = 0;
        for_each_edge([&](int j, int) {
            const double h0 = model::bead_scratch_vectors[j].z,
                         h1 = model::bead_scratch_vectors[model::bead_next[j]].z;
            // An edge with an end exactly on the level is not counted, nor is one lying in it.
            if ((h0 < h && h1 > h) || (h0 > h && h1 < h)) count++;
        });
        most = std::max(most, count);
    }
    return most;
}

namespace physics {
bool angle_turning_mode = false;
bool angle_short_form = false;
}  // namespace physics

void component_angle_stats(int c) {
    if (c < 0 || c >= model::component_count) return;
    const Component& k = model::component_table[c];
    // The end beads of an open component have only one edge and hence no angle: beads 4 to 9 are
    // measured from 5 to 8.
    const int first = k.closed ? k.first_bead : k.first_bead + 1;
    const int last = k.closed ? k.last_bead : k.last_bead - 1;
    double smallest = 1e9, largest = 0, sum = 0;
    int smallest_bead = -1, largest_bead = -1, used = 0;
    for (int b = first; b <= last; b++) {
        double a = bead_edge_angle(b);
        // Turned before the comparisons, so the extremes and the average refer to turning angles:
        // 170 becomes 10, and a straight bead counts as 0.
        if (angle_turning_mode) a = 180 - a;
        if (a < smallest) smallest = a, smallest_bead = b;
        if (a > largest) largest = a, largest_bead = b;
        sum += a;
        used++;
    }
    // An open component of two beads has no inner bead: the average is 0/0 then.
    const double average = used > 0 ? sum / used : std::nan("");
    if (angle_short_form) {
        print_printf("%d %f %d %f %d %f %f\n", c, smallest, smallest_bead, largest, largest_bead,
                     largest / smallest, average);
        return;
    }
    // When no bead was measured the extreme beads are still -1, which must not index the neighbour
    // arrays.
    auto prev = [](int b) { return b < 0 ? -1 : model::bead_prev[b]; };
    auto next = [](int b) { return b < 0 ? -1 : model::bead_next[b]; };
    print_printf("#%d: min %f (%d<--%d-->%d) max %f (%d<--%d-->%d)  max/min %f  aver %f\n", c, smallest,
                 prev(smallest_bead), smallest_bead, next(smallest_bead), largest, prev(largest_bead),
                 largest_bead, next(largest_bead), largest / smallest, average);
}

double component_edge_length_stats(bool print, int c, double& ratio, double& average, double& total) {
    if (c < 0 || c >= model::component_count) return 0;
    const Component& k = model::component_table[c];
    // An edge is named by its starting bead, so the loop ends at the last start; starts 0 to 4
    // make 5 edges.
    const int last = last_edge_start(c);
    double shortest = 1e13, longest = 0;
    int shortest_bead = -1, longest_bead = -1;
    total = 0;
    for (int b = k.first_bead; b <= last; b++) {
        const double l = point_distance(model::bead_positions[b], model::bead_positions[model::bead_next[b]]);
        total += l;
        if (l < shortest) shortest = l, shortest_bead = b;
        if (l > longest) longest = l, longest_bead = b;
    }
    const int edges = last - k.first_bead + 1;
    average = edges > 0 ? total / edges : std::nan("");
    ratio = longest / shortest;
    // The aspect is the length over the circumference of a circle of radius cyl_rad: length 62.83
    // with radius 1 gives 10.00.
    if (print)
        print_printf("#%d: Nb %d tot %f aspect %.2f min %f (%d) max %f (%d) max/min %f aver %f\n", c,
                     k.last_bead - k.first_bead + 1, total, total / (2 * M_PI * prm::cyl_rad), shortest,
                     shortest_bead, longest, longest_bead, ratio, average);
    // Recording does not depend on print, so a silent call also leaves its total in the data.
    if (data_recording_on) record_data_value('l', total);
    return total;
}

void register_geometry_commands() {
    add_physics_condition_words();
    register_writhe_commands();
    register_measure_commands();
}
