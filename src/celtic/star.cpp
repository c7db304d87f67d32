#include "celtic/star.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "celtic/box.h"
#include "celtic/cells.h"
#include "celtic/section.h"
#include "core/output.h"

namespace {

// Two corners are one point when every coordinate differs by at most this much.
constexpr double kSamePoint = 0.01;
// The farthest a star may reach (its corners are hashed on a grid of integers).
constexpr double kFarthest = 1e6;

bool same(const Point& a, const Point& b) {
    return std::abs(a.x - b.x) <= kSamePoint && std::abs(a.y - b.y) <= kSamePoint &&
           std::abs(a.z - b.z) <= kSamePoint;
}

// Links two cells that run an edge in opposite directions. Edges are found through a
// hash of their start corners on a grid twice the tolerance wide: a matching corner lies
// in the same or a next grid cell, and the pair is then checked by the tolerance itself.
struct BucketHash {
    size_t operator()(const std::array<int64_t, 3>& b) const {
        size_t h = 1469598103934665603ull;
        for (int64_t v : b) h = (h ^ static_cast<size_t>(v)) * 1099511628211ull;
        return h;
    }
};
using Bucket = std::array<int64_t, 3>;

Bucket bucket_of(const Point& p) {
    auto q = [](double v) { return static_cast<int64_t>(std::floor(v / (2 * kSamePoint))); };
    return {q(p.x), q(p.y), q(p.z)};
}

void identify_cells(std::vector<CelticCell>& cells) {
    // the edges (cell, edge) by the bucket of their start corner
    std::unordered_map<Bucket, std::vector<std::pair<size_t, size_t>>, BucketHash> starts;
    for (size_t i = 0; i < cells.size(); i++)
        for (size_t m = 0; m < 4; m++) starts[bucket_of(cells[i].corners[m])].push_back({i, m});
    for (size_t i = 0; i < cells.size(); i++) {
        CelticCell& a = cells[i];
        for (size_t k = 0; k < 4; k++) {
            const Point& from = a.corners[k];
            const Point& to = a.corners[(k + 1) % 4];
            const Bucket centre = bucket_of(to);
            std::vector<std::pair<size_t, size_t>> found;
            for (int64_t dx = -1; dx <= 1; dx++)
                for (int64_t dy = -1; dy <= 1; dy++)
                    for (int64_t dz = -1; dz <= 1; dz++) {
                        auto it = starts.find({centre[0] + dx, centre[1] + dy, centre[2] + dz});
                        if (it != starts.end())
                            found.insert(found.end(), it->second.begin(), it->second.end());
                    }
            std::sort(found.begin(), found.end());
            for (const auto& [j, m] : found) {
                if (j <= i) continue;
                CelticCell& b = cells[j];
                if (same(from, b.corners[(m + 1) % 4]) && same(to, b.corners[m])) {
                    a.neighbours[k] = b.index;
                    a.shared_edge[k] = static_cast<int8_t>(m);
                    b.neighbours[m] = a.index;
                    b.shared_edge[m] = static_cast<int8_t>(k);
                }
            }
        }
    }
}

Point at_angle(float radius, float angle) { return {radius * std::cos(angle), radius * std::sin(angle), 0}; }

}  // namespace

std::string build_celtic_star_stream(int sectors, int size, double scale, double phi0) {
    if (sectors < 3 || size < 1 || !(scale > 0) || !(size * scale <= kFarthest) || !std::isfinite(phi0) ||
        static_cast<long long>(size) * size * sectors > kMostBuiltCells) {
        report_message("!bad value for parameter");
        return {};
    }
    CelticDesign star;
    const float radius = static_cast<float>(size * scale);
    const float step = 2 * static_cast<float>(M_PI) / static_cast<float>(sectors);
    for (int k = 0; k < sectors; k++) {
        const float phi = static_cast<float>(phi0) + static_cast<float>(k) * step;
        const Point p[4] = {Point{0, 0, 0}, at_angle(radius / 2, phi - step / 2), at_angle(radius, phi),
                            at_angle(radius / 2, phi + step / 2)};
        add_celtic_face_cells(p, size, size, star.cells);
    }
    identify_cells(star.cells);
    print_printf("number of cells is %d\n", static_cast<int>(star.cells.size()));
    return encode_mesh_stream(star);
}

bool build_celtic_star(int sectors, int size, double scale, double phi0) {
    const std::string stream = build_celtic_star_stream(sectors, size, scale, phi0);
    return !stream.empty() && read_mesh_stream(stream);
}
