#include "physics/small_measures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "core/random.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "model/vector.h"

using namespace physics;

namespace physics {
double ascii_direction_offset = 0;
}  // namespace physics

namespace {

const Point kOrigin{0, 0, 0};

// Bisection deep enough for any crossing of doubles; a guard against edges that only
// graze the sphere.
constexpr int kBisectionDepth = 80;

// True when r2 lies strictly between the squared distances a and b.
bool sphere_between(double a, double b, double r2) { return (a < r2 && r2 < b) || (a > r2 && r2 > b); }

// True when both ends lie outside the sphere but the segment dips inside it.
bool passes_inside(const Point& p, const Point& q, double a, double b, double r, double r2) {
    return a > r2 && b > r2 && point_segment_distance(kOrigin, p, q) < r;
}

// Writes the crossings of the sphere by segment p-q (squared distances a and b).
void write_sphere_crossings(const Point& p, const Point& q, double a, double b, double r, FILE* f,
                            int depth) {
    const double r2 = r * r;
    Point m;
    point_midpoint(m, p, q);
    const double mm = point_length_squared(m);
    if (std::fabs(b - a) < 1e-4 && sphere_between(a, b, r2)) {
        std::fprintf(f, "%f %f %f\n", m.x, m.y, m.z);
        return;
    }
    if (depth >= kBisectionDepth) return;
    if (mm == r2) {
        // the midpoint itself lies on the sphere (a segment through the origin halves
        // onto it); a half beyond it can only hold a crossing when it dips inside
        std::fprintf(f, "%f %f %f\n", m.x, m.y, m.z);
        if (a > r2 && point_segment_distance(kOrigin, p, m) < r)
            write_sphere_crossings(p, m, a, mm, r, f, depth + 1);
        if (b > r2 && point_segment_distance(kOrigin, m, q) < r)
            write_sphere_crossings(m, q, mm, b, r, f, depth + 1);
        return;
    }
    if (sphere_between(a, mm, r2) || passes_inside(p, m, a, mm, r, r2))
        write_sphere_crossings(p, m, a, mm, r, f, depth + 1);
    if (sphere_between(b, mm, r2) || passes_inside(m, q, mm, b, r, r2))
        write_sphere_crossings(m, q, mm, b, r, f, depth + 1);
}

// The largest squared distance from a bead of component i to its nearest bead of j.
double directed_hausdorff_squared(int i, int j) {
    const Component& ci = model::component_table[i];
    const Component& cj = model::component_table[j];
    double largest = 0;
    for (int p = ci.first_bead; p <= ci.last_bead; p++) {
        double nearest = INFINITY;
        for (int q = cj.first_bead; q <= cj.last_bead; q++)
            nearest =
                std::min(nearest, point_distance_squared(model::bead_positions[p], model::bead_positions[q]));
        largest = std::max(largest, nearest);
    }
    return largest;
}

const char kDirectionCharacters[8] = {'-', '/', '|', '\\', '-', '/', '|', '\\'};

}  // namespace

int count_sphere_piercings(double r, FILE* points) {
    const double r2 = r * r;
    int count = 0;
    for_each_edge([&](int j, int) {
        const Point& p = model::bead_positions[j];
        const Point& q = model::bead_positions[model::bead_next[j]];
        const double a = point_length_squared(p), b = point_length_squared(q);
        if (sphere_between(a, b, r2))
            count += 1;
        else if (passes_inside(p, q, a, b, r, r2))
            count += 2;
        else
            return;
        if (points) write_sphere_crossings(p, q, a, b, r, points, 0);
    });
    return count;
}

int count_beads_by_octant(double r, int counts[8]) {
    std::fill(counts, counts + 8, 0);
    int total = 0;
    for (int i = 0; i < model::bead_count; i++) {
        const Point& p = model::bead_positions[i];
        if (std::sqrt(point_length_squared(p)) < r) continue;
        counts[(p.z < 0) + 2 * (p.y < 0) + 4 * (p.x < 0)]++;
        total++;
    }
    return total;
}

double component_hausdorff_distance(int i, int j) {
    return std::sqrt(std::max(directed_hausdorff_squared(i, j), directed_hausdorff_squared(j, i)));
}

std::string ascii_link_picture(int width, int height) {
    // the depth list: (z, bead) of the beads drawn, lowest first
    std::vector<std::pair<double, int>> depth;
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (k.last_bead - k.first_bead + 1 <= 3) continue;
        const int first = k.closed ? k.first_bead : k.first_bead + 1;
        const int last = k.closed ? k.last_bead : k.last_bead - 1;
        for (int b = first; b <= last; b++) depth.emplace_back(model::bead_positions[b].z, b);
    }
    std::sort(depth.begin(), depth.end());

    std::vector<std::string> rows((size_t)height, std::string((size_t)width, ' '));
    for (const auto& [z, b] : depth) {
        const Point& p = model::bead_positions[b];
        // truncated toward zero, so -1 < value < size is inside (NaN is not)
        const double column_value = (p.x + 10.22) * width / 20.44;
        const double row_value = (10.22 - p.y) * height / 20.44;
        if (!(column_value > -1 && column_value < width && row_value > -1 && row_value < height)) continue;
        const int column = (int)column_value, row = (int)row_value;
        const Point& before = model::bead_positions[model::bead_prev[b]];
        const Point& after = model::bead_positions[model::bead_next[b]];
        const double theta = std::atan2(after.y - before.y, after.x - before.x) * 180 / std::numbers::pi;
        const int sector = round_to_int(floor_modulo(theta - ascii_direction_offset, 360) / 45) % 8;
        rows[(size_t)row][(size_t)column] = kDirectionCharacters[sector];
    }
    std::string picture;
    picture.reserve((size_t)(width + 1) * (size_t)height);
    for (const std::string& row : rows) {
        picture += row;
        picture += '\n';
    }
    return picture;
}
