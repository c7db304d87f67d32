/*
 * Reduces the current link's beads to a few numbers: bounding box, mean position, reach from the
 * mean, component means and total edge length. The results are computed anew from the bead store
 * on each call and nothing is cached, so they follow an edit at once.
 */
#include "physics/link_extent.h"

#include <algorithm>

#include "model/bead_store.h"
#include "physics/geometry.h"

double compute_link_extent(Point& max_corner, Point& min_corner, Point& centroid, double& radius) {
    max_corner = min_corner = centroid = Point{};
    radius = 0;
    if (model::bead_count <= 0) return 0;
    compute_link_bounding_box(max_corner, min_corner);
    for (int b = 0; b < model::bead_count; b++) point_add(centroid, centroid, model::bead_positions[b]);
    point_scale(centroid, centroid, 1.0 / model::bead_count);
    // A second pass is needed because the distances are measured from the finished mean.
    for (int b = 0; b < model::bead_count; b++)
        radius = std::max(radius, point_distance(model::bead_positions[b], centroid));
    return radius;
}

double link_extent_radius() {
    Point max_corner, min_corner, centroid;
    double radius;
    return compute_link_extent(max_corner, min_corner, centroid, radius);
}

void compute_component_centroid(Point& out, int c) {
    if (c < 0 || c >= model::component_count) return;
    const Component& k = model::component_table[c];
    Point sum{};
    // last_bead is inclusive, so beads 4..6 are three and the sum is divided by 3.
    for (int b = k.first_bead; b <= k.last_bead; b++) point_add(sum, sum, model::bead_positions[b]);
    point_scale(out, sum, 1.0 / (k.last_bead - k.first_bead + 1));
}

double total_link_length() {
    double length = 0;
    for_each_edge([&](int j, int) {
        length += point_distance(model::bead_positions[j], model::bead_positions[model::bead_next[j]]);
    });
    return length;
}
