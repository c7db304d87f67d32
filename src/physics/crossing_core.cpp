#include "physics/crossing_core.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "physics/exact_sign.h"

namespace {

inline DepthPoint point_of(const ProjectedLink& link, int i) { return {link.x[i], link.y[i], link.depth[i]}; }

// True when point p lies to the left of the line b0 -> b1 or on it, in the perturbed view
// (on it only when the three points are collinear in space).
inline bool left_of(const ProjectedLink& link, int b0, int b1, int p) {
    return perturbed_cross_sign(point_of(link, b0), point_of(link, b1), point_of(link, b0),
                                point_of(link, p)) >= 0;
}

inline bool same_component_adjacent(const ProjectedLink& link, int a, int b) {
    return link.edge_component[a] == link.edge_component[b] &&
           (link.edge_end[a] == link.edge_start[b] || link.edge_end[b] == link.edge_start[a]);
}

// The crossing of edges a and b (a before b) whose images cross by the rule: fractions
// and point. Images parallel in the plane cross only in the perturbed view; their
// fractions are its limits.
void locate_crossing(const ProjectedLink& link, int a, int b, CrossingHit& hit) {
    const int a0 = link.edge_start[a], a1 = link.edge_end[a];
    const int b0 = link.edge_start[b], b1 = link.edge_end[b];
    const double* x = link.x.data();
    const double* y = link.y.data();
    const double dax = x[a1] - x[a0], day = y[a1] - y[a0];
    const double dbx = x[b1] - x[b0], dby = y[b1] - y[b0];
    const double denom = dax * dby - day * dbx;
    double t, u;
    if (exact_cross_sign(x[a0], y[a0], x[a1], y[a1], x[b0], y[b0], x[b1], y[b1]) == 0) {
        const DepthPoint pa0 = point_of(link, a0), pa1 = point_of(link, a1);
        const DepthPoint pb0 = point_of(link, b0), pb1 = point_of(link, b1);
        t = perturbed_crossing_fraction(pa0, pa1, pb0, pb1);
        u = perturbed_crossing_fraction(pb0, pb1, pa0, pa1);
    } else {
        const double rx = x[b0] - x[a0], ry = y[b0] - y[a0];
        t = std::clamp((rx * dby - ry * dbx) / denom, 0.0, 1.0);
        u = std::clamp((rx * day - ry * dax) / denom, 0.0, 1.0);
    }
    hit.a = a;
    hit.b = b;
    hit.fa = t;
    hit.fb = u;
    hit.x = x[a0] + t * dax;
    hit.y = y[a0] + t * day;
}

bool images_cross(const ProjectedLink& link, int a, int b) {
    const int a0 = link.edge_start[a], a1 = link.edge_end[a];
    const int b0 = link.edge_start[b], b1 = link.edge_end[b];
    if (left_of(link, b0, b1, a0) == left_of(link, b0, b1, a1)) return false;
    return left_of(link, a0, a1, b0) != left_of(link, a0, a1, b1);
}

// The crossing of edges a and b (a before b) when there is one.
bool intersect_edges(const ProjectedLink& link, int a, int b, CrossingHit& hit) {
    if (!images_cross(link, a, b)) return false;
    locate_crossing(link, a, b, hit);
    return true;
}

// Crossings that lie on one edge at fractions too close for the floating point to order
// are ordered exactly in the perturbed view, and their fractions made to follow that
// order (a step of one unit in the last place where they tie), so that every walk along
// the edge meets them in the order the diagram has.
void order_close_crossings(const ProjectedLink& link, std::vector<CrossingHit>& hits) {
    constexpr double kClose = 1e-9;
    struct OnEdge {
        int edge;
        double f;
        int hit;
        bool as_a;
    };
    std::vector<OnEdge> on;
    on.reserve(2 * hits.size());
    for (int k = 0; k < (int)hits.size(); k++) {
        on.push_back({hits[k].a, hits[k].fa, k, true});
        on.push_back({hits[k].b, hits[k].fb, k, false});
    }
    std::sort(on.begin(), on.end(), [](const OnEdge& p, const OnEdge& q) {
        return p.edge != q.edge ? p.edge < q.edge : p.f < q.f;
    });
    for (size_t i = 0; i < on.size();) {
        size_t j = i + 1;
        while (j < on.size() && on[j].edge == on[i].edge && on[j].f - on[j - 1].f <= kClose) j++;
        if (j - i > 1) {
            const int e = on[i].edge;
            const DepthPoint e0 = point_of(link, link.edge_start[e]), e1 = point_of(link, link.edge_end[e]);
            auto other = [&](const OnEdge& o) {
                const CrossingHit& h = hits[o.hit];
                return o.as_a ? h.b : h.a;
            };
            std::stable_sort(on.begin() + i, on.begin() + j, [&](const OnEdge& p, const OnEdge& q) {
                const int op = other(p), oq = other(q);
                const int c = compare_perturbed_crossings(
                    e0, e1, point_of(link, link.edge_start[op]), point_of(link, link.edge_end[op]),
                    point_of(link, link.edge_start[oq]), point_of(link, link.edge_end[oq]));
                if (c != 0) return c < 0;
                // collinear in space: in the order of the fractions, then of the edges
                return p.f != q.f ? p.f < q.f : op < oq;
            });
            std::vector<double> fs;
            for (size_t k = i; k < j; k++) fs.push_back(on[k].f);
            std::sort(fs.begin(), fs.end());
            for (size_t k = 1; k < fs.size(); k++)
                if (fs[k] <= fs[k - 1]) fs[k] = std::nextafter(fs[k - 1], 2.0);
            for (size_t k = i; k < j; k++) {
                CrossingHit& h = hits[on[k].hit];
                (on[k].as_a ? h.fa : h.fb) = fs[k - i];
            }
        }
        i = j;
    }
}

// Work buffers of the sweep: the edges sorted by the smallest x of their boxes, and the
// boxes in that order.
struct SweepBuffers {
    std::vector<int32_t> order;
    std::vector<double> xmin, xmax, ymin, ymax;
};
SweepBuffers sweep;

// Calls fn(a, b) with a < b for every pair of non-adjacent edges whose boxes overlap.
template <class F>
void sweep_edge_boxes(const ProjectedLink& link, F&& fn) {
    const int n = link.edge_count();
    sweep.order.resize(n);
    std::iota(sweep.order.begin(), sweep.order.end(), 0);
    const double* x = link.x.data();
    const double* y = link.y.data();
    const int32_t* s = link.edge_start.data();
    const int32_t* e = link.edge_end.data();
    std::sort(sweep.order.begin(), sweep.order.end(),
              [&](int32_t p, int32_t q) { return std::min(x[s[p]], x[e[p]]) < std::min(x[s[q]], x[e[q]]); });
    sweep.xmin.resize(n);
    sweep.xmax.resize(n);
    sweep.ymin.resize(n);
    sweep.ymax.resize(n);
    for (int k = 0; k < n; k++) {
        const int g = sweep.order[k];
        sweep.xmin[k] = std::min(x[s[g]], x[e[g]]);
        sweep.xmax[k] = std::max(x[s[g]], x[e[g]]);
        sweep.ymin[k] = std::min(y[s[g]], y[e[g]]);
        sweep.ymax[k] = std::max(y[s[g]], y[e[g]]);
    }
    const double* xmin = sweep.xmin.data();
    const double* ymin = sweep.ymin.data();
    const double* ymax = sweep.ymax.data();
    for (int i = 0; i < n; i++) {
        const double right = sweep.xmax[i], low = ymin[i], high = ymax[i];
        for (int j = i + 1; j < n && xmin[j] <= right; j++) {
            if (ymin[j] > high || ymax[j] < low) continue;
            const int p = sweep.order[i], q = sweep.order[j];
            const int a = std::min(p, q), b = std::max(p, q);
            if (a == b || same_component_adjacent(link, a, b)) continue;
            fn(a, b);
        }
    }
}

}  // namespace

bool planar_segments_cross(double p0x, double p0y, double p1x, double p1y, double q0x, double q0y, double q1x,
                           double q1y) {
    const bool p0_left = exact_cross_sign(q0x, q0y, q1x, q1y, q0x, q0y, p0x, p0y) >= 0;
    const bool p1_left = exact_cross_sign(q0x, q0y, q1x, q1y, q0x, q0y, p1x, p1y) >= 0;
    if (p0_left == p1_left) return false;
    const bool q0_left = exact_cross_sign(p0x, p0y, p1x, p1y, p0x, p0y, q0x, q0y) >= 0;
    const bool q1_left = exact_cross_sign(p0x, p0y, p1x, p1y, p0x, p0y, q1x, q1y) >= 0;
    return q0_left != q1_left;
}

CrossingSense crossing_sense(const ProjectedLink& link, const CrossingHit& hit) {
    const int a0 = link.edge_start[hit.a], a1 = link.edge_end[hit.a];
    const int b0 = link.edge_start[hit.b], b1 = link.edge_end[hit.b];
    const double* z = link.depth.data();
    const double ha = z[a0] + hit.fa * (z[a1] - z[a0]);
    const double hb = z[b0] + hit.fb * (z[b1] - z[b0]);
    constexpr double kDegrees = 180 / std::numbers::pi;
    const double theta_a = std::atan2(link.y[a1] - link.y[a0], link.x[a1] - link.x[a0]) * kDegrees;
    const double theta_b = std::atan2(link.y[b1] - link.y[b0], link.x[b1] - link.x[b0]) * kDegrees;
    CrossingSense sense;
    sense.a_over = hb < ha;
    const double theta_over = sense.a_over ? theta_a : theta_b;
    const double theta_under = sense.a_over ? theta_b : theta_a;
    const double sine = std::sin((theta_under - theta_over) / kDegrees);
    if (std::fabs(sine) > 1e-12) {
        sense.sign = sine > 0 ? 1 : -1;
    } else {
        // nearly parallel strands: the sign of the perturbed view's cross product
        const int o0 = sense.a_over ? a0 : b0, o1 = sense.a_over ? a1 : b1;
        const int u0 = sense.a_over ? b0 : a0, u1 = sense.a_over ? b1 : a1;
        auto at = [&](int i) { return DepthPoint{link.x[i], link.y[i], link.depth[i]}; };
        sense.sign = perturbed_cross_sign(at(o0), at(o1), at(u0), at(u1)) > 0 ? 1 : -1;
    }
    sense.theta_over = theta_over;
    return sense;
}

namespace {

void sort_hits_in_pair_order(const ProjectedLink& link, std::vector<CrossingHit>& hits) {
    // pair order: component of a, component of b, then the edges
    const int32_t* comp = link.edge_component.data();
    std::sort(hits.begin(), hits.end(), [comp](const CrossingHit& p, const CrossingHit& q) {
        if (comp[p.a] != comp[q.a]) return comp[p.a] < comp[q.a];
        if (comp[p.b] != comp[q.b]) return comp[p.b] < comp[q.b];
        if (p.a != q.a) return p.a < q.a;
        return p.b < q.b;
    });
}

}  // namespace

void find_projected_crossings(const ProjectedLink& link, std::vector<CrossingHit>& hits) {
    hits.clear();
    CrossingHit hit;
    sweep_edge_boxes(link, [&](int a, int b) {
        if (intersect_edges(link, a, b, hit)) hits.push_back(hit);
    });
    order_close_crossings(link, hits);
    sort_hits_in_pair_order(link, hits);
}

bool projected_edges_cross(const ProjectedLink& link, int a, int b) { return images_cross(link, a, b); }

int find_projected_crossings_and_count(const ProjectedLink& link, std::vector<CrossingHit>& hits) {
    hits.clear();
    int count = 0;
    CrossingHit hit;
    sweep_edge_boxes(link, [&](int a, int b) {
        if (!intersect_edges(link, a, b, hit)) return;
        count++;
        hits.push_back(hit);
    });
    order_close_crossings(link, hits);
    sort_hits_in_pair_order(link, hits);
    return count;
}

int count_projected_crossings(const ProjectedLink& link) {
    int count = 0;
    sweep_edge_boxes(link, [&](int a, int b) { count += images_cross(link, a, b); });
    return count;
}

void find_projected_crossings_by_pairs(const ProjectedLink& link, std::vector<CrossingHit>& hits) {
    hits.clear();
    const int n = link.edge_count();
    CrossingHit hit;
    // inside each component, then against every later component
    for (int a = 0; a < n; a++)
        for (int b = a + 1; b < n && link.edge_component[b] == link.edge_component[a]; b++)
            if (!same_component_adjacent(link, a, b) && intersect_edges(link, a, b, hit)) hits.push_back(hit);
    std::vector<CrossingHit> between;
    for (int a = 0; a < n; a++)
        for (int b = a + 1; b < n; b++)
            if (link.edge_component[b] != link.edge_component[a] && intersect_edges(link, a, b, hit))
                between.push_back(hit);
    hits.insert(hits.end(), between.begin(), between.end());
    order_close_crossings(link, hits);
    // merge: for component c, its own pairs, then its pairs with later components
    const int32_t* comp = link.edge_component.data();
    std::stable_sort(hits.begin(), hits.end(), [comp](const CrossingHit& p, const CrossingHit& q) {
        if (comp[p.a] != comp[q.a]) return comp[p.a] < comp[q.a];
        return comp[p.b] < comp[q.b];
    });
}
