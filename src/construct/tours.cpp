#include "construct/tours.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/store_listeners.h"

namespace {

// A uniform grid over the old positions; each cell holds the unvisited beads in it
// (swap-removed on visit). The nearest unvisited bead is found by searching shells of
// cells around the query's cell until no closer bead can lie further out.
class TourGrid {
  public:
    TourGrid(const std::vector<Point>& points) : points_(points) {
        const int n = (int)points.size();
        lo_ = hi_ = points[0];
        for (const Point& p : points) {
            lo_ = Point{std::min(lo_.x, p.x), std::min(lo_.y, p.y), std::min(lo_.z, p.z)};
            hi_ = Point{std::max(hi_.x, p.x), std::max(hi_.y, p.y), std::max(hi_.z, p.z)};
        }
        // about two beads per cell; a flat or thin cloud gets cells by its larger extents
        const double cells = std::max(1.0, n / 2.0);
        const double extent[3] = {hi_.x - lo_.x, hi_.y - lo_.y, hi_.z - lo_.z};
        const double largest = std::max({extent[0], extent[1], extent[2], 1e-12});
        double volume = 1;
        for (double e : extent) volume *= std::max(e, largest * 1e-3);
        size_ = std::cbrt(volume / cells);
        if (!(size_ > 0) || !std::isfinite(size_)) size_ = largest;
        for (int k = 0; k < 3; k++) dims_[k] = (int)std::min(1024.0, std::floor(extent[k] / size_) + 1);
        cells_.resize((size_t)dims_[0] * dims_[1] * dims_[2]);
        slot_.resize(n);
        cell_of_.resize(n);
        for (int b = 0; b < n; b++) {
            int c[3];
            coords(points[b], c);
            const size_t id = index(c);
            cell_of_[b] = id;
            slot_[b] = (int)cells_[id].size();
            cells_[id].push_back(b);
        }
    }

    void remove(int b) {
        std::vector<int>& cell = cells_[cell_of_[b]];
        const int at = slot_[b];
        const int moved = cell.back();
        cell[at] = moved;
        slot_[moved] = at;
        cell.pop_back();
    }

    // Nearest remaining bead to p (lowest number among equal distances); -1 when none.
    int nearest(const Point& p) const {
        int c[3];
        coords(p, c);
        int best = -1;
        double best_d2 = std::numeric_limits<double>::infinity();
        const int max_shell = std::max({dims_[0], dims_[1], dims_[2]});
        for (int r = 0; r <= max_shell; r++) {
            // beads in shell r lie at least (r - 1) cell sizes away from p
            if (best >= 0 && r >= 1) {
                const double reach = (r - 1) * size_;
                if (reach * reach > best_d2) break;
            }
            const int i0 = std::max(c[0] - r, 0), i1 = std::min(c[0] + r, dims_[0] - 1);
            const int j0 = std::max(c[1] - r, 0), j1 = std::min(c[1] + r, dims_[1] - 1);
            const int k0 = std::max(c[2] - r, 0), k1 = std::min(c[2] + r, dims_[2] - 1);
            for (int i = i0; i <= i1; i++) {
                for (int j = j0; j <= j1; j++) {
                    const bool rim = i == c[0] - r || i == c[0] + r || j == c[1] - r || j == c[1] + r;
                    // inside the shell's (i, j) rim only its two k faces belong to shell r
                    const int step = rim ? 1 : std::max(2 * r, 1);
                    for (int k = rim ? k0 : c[2] - r; k <= (rim ? k1 : c[2] + r); k += step) {
                        if (k < 0 || k >= dims_[2]) continue;
                        const int cc[3] = {i, j, k};
                        for (int b : cells_[index(cc)]) {
                            const double d2 = point_distance_squared(points_[b], p);
                            if (d2 < best_d2 || (d2 == best_d2 && b < best)) best_d2 = d2, best = b;
                        }
                    }
                }
            }
        }
        return best;
    }

  private:
    void coords(const Point& p, int c[3]) const {
        const double v[3] = {p.x - lo_.x, p.y - lo_.y, p.z - lo_.z};
        for (int k = 0; k < 3; k++) c[k] = std::clamp((int)std::floor(v[k] / size_), 0, dims_[k] - 1);
    }
    size_t index(const int c[3]) const { return ((size_t)c[0] * dims_[1] + c[1]) * dims_[2] + c[2]; }

    const std::vector<Point>& points_;
    Point lo_{}, hi_{};
    double size_ = 1;
    int dims_[3] = {1, 1, 1};
    std::vector<std::vector<int>> cells_;
    std::vector<int> slot_;
    std::vector<size_t> cell_of_;
};

}  // namespace

void nearest_neighbour_tour() {
    if (model::bead_count <= 5) {
        print_output_text("need more beads\n");
        return;
    }
    const int n = model::bead_count;
    std::memcpy(model::bead_scratch_vectors, model::bead_positions, sizeof(Point) * n);
    const std::vector<Point> old(model::bead_positions, model::bead_positions + n);
    TourGrid grid(old);
    BeadRenumbering old_to_new(static_cast<size_t>(n), -1);
    grid.remove(0);
    old_to_new[0] = 0;
    for (int k = 1; k < n; k++) {
        const int b = grid.nearest(model::bead_positions[k - 1]);
        grid.remove(b);
        model::bead_positions[k] = old[b];
        old_to_new[b] = k;
    }
    notify_bead_renumbering(old_to_new);
    prm::locdirty = prm::dirty = 1;
}
