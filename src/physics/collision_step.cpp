#include "physics/collision_step.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "physics/relaxation.h"
#include "physics/relaxation_state.h"
#include "physics/relaxation_threads.h"

using namespace physics;

namespace {

// Entries of the visiting order per part of the parallel stages.
constexpr int kProposalPart = 256;
constexpr int kVerdictPart = 64;

enum Verdict : uint8_t { kOpen, kAccepted, kRefused };

// An axis-aligned box.
struct Box {
    double lo[3], hi[3];
    void set(const Point& p) { lo[0] = hi[0] = p.x, lo[1] = hi[1] = p.y, lo[2] = hi[2] = p.z; }
    void grow(const Point& p) {
        lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
        lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
        lo[2] = std::min(lo[2], p.z), hi[2] = std::max(hi[2], p.z);
    }
    void grow(const Box& b) {
        for (int a = 0; a < 3; a++) lo[a] = std::min(lo[a], b.lo[a]), hi[a] = std::max(hi[a], b.hi[a]);
    }
};

// The box test of the full scan: farther than close apart along some axis. Boxes that
// hold the segments' boxes are far only when the segments' boxes are.
inline bool boxes_far(const Box& a, const Box& b, double close) {
    // all six tests at once: the outcome of each is hard to foresee, a branch per test
    // would often be mispredicted
    return (a.lo[0] - b.hi[0] > close) | (b.lo[0] - a.hi[0] > close) | (a.lo[1] - b.hi[1] > close) |
           (b.lo[1] - a.hi[1] > close) | (a.lo[2] - b.hi[2] > close) | (b.lo[2] - a.hi[2] > close);
}

// The criterion of the full scan for one segment pair.
inline bool pair_too_close(const Point& p, const Point& q, const Point& a, const Point& b, double close) {
    Point pa, pb;
    return segment_distance_if_boxes_near(p, q, a, b, pa, pb) < close;
}

// One bead of the visiting order: its neighbours n1 and n2 (n2 < 0: one segment only)
// and its component.
struct Visit {
    int bead, n1, n2, component;
};

class CollisionStep {
  public:
    bool run();

  private:
    bool plan_order();  // true when the order was made anew
    void propose();
    struct PartBounds {
        Box all;
        double reach[3], extent, drift;
        bool finite, any;
    };
    bool box_edges(Box& all, double& extent);
    void build_grid(const Box& all, double extent);
    // The places bead b may stand at when another bead is tested (one or two).
    int places(int b, const Point* out[2]) const {
        out[0] = &model::bead_positions[b];
        if (!two_places_[b]) return 1;
        out[1] = &proposed_[b];
        return 2;
    }
    // Calls fn(j) for every edge j whose box around its old and proposed places may lie
    // within close of box q; fn returns false to stop. Returns false when stopped.
    template <class Fn>
    bool for_edges_near(const Box& q, double clearance, Fn&& fn) const;
    // Calls fn(j) for every edge j on the near-edge list of visit k; fn returns false to
    // stop. Returns false when stopped.
    // A visit of a part without lists (their lists would have been too long) asks the
    // grid of this step for the edges near q, the box of its segments over every place
    // they may take.
    template <class Fn>
    bool for_listed_edges(int k, const Box& q, Fn&& fn) const {
        if (unlisted_[k / kVerdictPart]) return for_edges_near(q, std::max(prm::close, 0.0), fn);
        const std::vector<int>& list = part_lists_[k / kVerdictPart];
        for (int i = list_begin_[k]; i < list_end_[k]; i++)
            if (!fn(list[i])) return false;
        return true;
    }
    // The segment boxes of visit v over the places its ends may stand at, and their union.
    int segment_boxes(const Visit& v, Box seg[2], Box& all) const;
    void make_lists(const Box& all, double extent);
    template <bool kSettle>
    Verdict edge_verdict(const Visit& v, int j, const Box* seg, int segments) const;
    // kRefused when an edge just beyond a neighbour of the bead refuses its move
    // whatever stands where, else kOpen (not settled).
    Verdict probe(int k);
    Verdict judge(int k) const;
    bool clear_now(int k) const;

    std::vector<Visit> order_;
    std::vector<Point> proposed_;
    std::vector<char> moved_;       // 1 when the bead has a proposal this step
    std::vector<char> two_places_;  // 1 when it has one that differs from where it stands
    std::vector<int> component_;    // component of every bead
    std::vector<char> has_edge_;    // 1 when the bead starts an edge
    std::vector<Box> edge_box_;     // edge j: its ends at their old and proposed places
    std::vector<Verdict> verdict_;
    std::vector<char> unsettled_;  // per part of the verdicts: 1 when a probe left one open
    // A probe's refusal holds while everything it read stands as it stood: the beads'
    // places and proposals (unchanged_ compares them bit for bit with the step before),
    // close and the self-avoidance slots; the order is the same while it is not replanned.
    bool memo_ready_ = false;
    double memo_close_ = 0;
    int memo_self_avoid_[6] = {};
    std::vector<Point> last_position_, last_proposed_;
    std::vector<char> unchanged_, probe_refused_;
    std::vector<PartBounds> part_bounds_;
    // The grid: cubic cells about as wide as the widest edge box and the clearance,
    // kept in an open-addressing hash table of the occupied cells; each edge is listed
    // under the cell of its box's low corner.
    static constexpr uint64_t kNoCell = ~uint64_t{0};
    static constexpr int kCellBits = 20;  // per axis
    uint64_t cell_key(const double* corner) const {
        uint64_t key = 0;
        for (int a = 2; a >= 0; a--) key = key << kCellBits | (uint64_t)cell_coordinate(a, corner[a]);
        return key;
    }
    // Monotone in x and clamped, so a range of coordinates maps onto a range of cells
    // that holds every cell in between.
    int cell_coordinate(int, double x) const {
        const double t = x * inverse_cell_ + (double)(1 << (kCellBits - 1));
        return (int)std::clamp(t, 0.0, (double)((1 << kCellBits) - 1));
    }
    size_t slot_of(uint64_t key) const {
        size_t h = (size_t)((key * 0x9E3779B97F4A7C15ull) >> shift_);
        while (slot_key_[h] != key && slot_key_[h] != kNoCell) h = (h + 1) & mask_;
        return h;
    }
    // The cell width of a step is taken from the boxes of the step before (any width
    // gives the same decisions; one near the boxes' size gives quick queries).
    double inverse_cell_ = 1, next_cell_ = 1, reach_[3] = {0, 0, 0};
    size_t mask_ = 0;
    int shift_ = 60;
    std::vector<uint64_t> slot_key_;
    std::vector<int> slot_start_, slot_count_, cell_edges_, edge_slot_;
    bool dense_ = false;
    int low_cell_[3] = {0, 0, 0}, high_cell_[3] = {0, 0, 0}, dims_[3] = {1, 1, 1};
    std::vector<int> cell_start_;
    std::vector<uint64_t> edge_key_;
    // The near-edge lists: for every visit, the edges whose boxes came within close plus
    // a skin of the visit's segment boxes when the lists were made, with every bead then
    // at reference_. While no bead has drifted (old place, plus its proposed move) more
    // than half the skin from there along any axis, no other edge can come within close.
    bool lists_ready_ = false;
    double list_close_ = 0, skin_ = 0, drift_ = 0;
    std::vector<Point> reference_;
    std::vector<std::vector<int>> part_lists_;
    // Parts whose lists grew past kListEdges a visit keep none (a dense curve has many
    // edges within close plus the skin of each bead): so the lists stay linear in the
    // beads. While any part has none, the grid is made anew every step.
    static constexpr size_t kListEdges = 48;
    std::vector<char> unlisted_;
    bool any_unlisted_ = false;
    std::vector<int> list_begin_, list_end_;
    // what the visiting order was made from
    std::vector<Component> planned_components_;
    int planned_beads_ = -1;
};

bool CollisionStep::plan_order() {
    if (planned_beads_ == model::bead_count && (int)planned_components_.size() == model::component_count &&
        std::equal(planned_components_.begin(), planned_components_.end(), model::component_table,
                   [](const Component& a, const Component& b) {
                       return a.first_bead == b.first_bead && a.last_bead == b.last_bead &&
                              a.closed == b.closed;
                   })) {
        bool same_neighbours = true;
        for (const Visit& v : order_)
            same_neighbours &= v.n1 == (v.n2 < 0 && v.bead != model::component_table[v.component].first_bead
                                            ? model::bead_prev[v.bead]
                                            : model::bead_next[v.bead]) &&
                               (v.n2 < 0 || v.n2 == model::bead_prev[v.bead]);
        if (same_neighbours) return false;
    }
    planned_beads_ = model::bead_count;
    planned_components_.assign(model::component_table, model::component_table + model::component_count);
    order_.clear();
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int first = k.first_bead, last = k.last_bead;
        if (last < first) continue;
        if (k.closed) {
            for (int i = first; i <= last; i++)
                order_.push_back({i, model::bead_next[i], model::bead_prev[i], c});
            continue;
        }
        order_.push_back({first, model::bead_next[first], -1, c});
        if (last == first) continue;  // one bead: it moves once
        order_.push_back({last, model::bead_prev[last], -1, c});
        for (int i = model::bead_next[first]; i < last; i++)
            order_.push_back({i, model::bead_next[i], model::bead_prev[i], c});
    }
    const size_t n = model::bead_count;
    if (proposed_.size() < n) {
        proposed_.resize(n), moved_.resize(n), two_places_.resize(n), component_.resize(n),
            has_edge_.resize(n);
        edge_box_.resize(n), edge_slot_.resize(n), edge_key_.resize(n);
        last_position_.resize(n), last_proposed_.resize(n), unchanged_.resize(n);
    }
    std::fill(moved_.begin(), moved_.begin() + n, 0);
    std::fill(two_places_.begin(), two_places_.begin() + n, 0);
    std::fill(has_edge_.begin(), has_edge_.begin() + n, 0);
    std::fill(component_.begin(), component_.begin() + n, -1);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int last = last_edge_start(c);
        for (int j = k.first_bead; j <= k.last_bead; j++) component_[j] = c, has_edge_[j] = j <= last;
    }
    for (const Visit& v : order_) moved_[v.bead] = 1;
    verdict_.resize(order_.size());
    probe_refused_.assign(order_.size(), 0);
    list_begin_.resize(order_.size()), list_end_.resize(order_.size());
    return true;
}

void CollisionStep::propose() {
    const int count = (int)order_.size();
    run_parts((count + kProposalPart - 1) / kProposalPart, [&](int part) {
        const int end = std::min(count, (part + 1) * kProposalPart);
        for (int k = part * kProposalPart; k < end; k++) {
            const int b = order_[k].bead;
            Point& p = proposed_[b];
            relax_move_function(b, p);
            const Point& o = model::bead_positions[b];
            two_places_[b] = !(p.x == o.x && p.y == o.y && p.z == o.z);
            // the same bits as in the step before, both where it stands and where it would go
            unchanged_[b] = memo_ready_ && std::memcmp(&o, &last_position_[b], sizeof o) == 0 &&
                            std::memcmp(&p, &last_proposed_[b], sizeof p) == 0;
            last_position_[b] = o, last_proposed_[b] = p;
        }
    });
}

// Boxes every edge around its ends' old and proposed places, in parallel parts; each
// part also gathers the bounds of its boxes and whether all its points are finite.
bool CollisionStep::box_edges(Box& all, double& extent) {
    const int n = model::bead_count;
    inverse_cell_ = 1.0 / next_cell_;
    const int parts = (n + kProposalPart - 1) / kProposalPart;
    part_bounds_.resize(parts);
    run_parts(parts, [&](int part) {
        PartBounds& r = part_bounds_[part];
        r.finite = true, r.any = false, r.extent = 0, r.drift = 0;
        for (int a = 0; a < 3; a++) r.reach[a] = 0;
        auto finite = [](const Point& p) {
            return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        };
        const int end = std::min(n, (part + 1) * kProposalPart);
        for (int j = part * kProposalPart; j < end; j++) {
            const Point* p[2];
            Box& b = edge_box_[j];
            const int k = places(j, p);
            r.finite &= finite(*p[0]) && (k < 2 || finite(*p[1]));
            b.set(*p[0]);
            if (k > 1) b.grow(*p[1]);
            if (lists_ready_) {
                // how far the bead may stand from where it stood when the lists were made
                const Point& o = *p[0];
                const Point& ref = reference_[j];
                double d = std::max({std::fabs(o.x - ref.x), std::fabs(o.y - ref.y), std::fabs(o.z - ref.z)});
                if (k > 1)
                    d += std::max(
                        {std::fabs(p[1]->x - o.x), std::fabs(p[1]->y - o.y), std::fabs(p[1]->z - o.z)});
                r.drift = std::max(r.drift, d);
            }
            if (has_edge_[j]) {
                const int nj = model::bead_next[j];
                b.grow(model::bead_positions[nj]);
                if (moved_[nj]) b.grow(proposed_[nj]);
                for (int a = 0; a < 3; a++) {
                    r.reach[a] = std::max(r.reach[a], b.hi[a] - b.lo[a]);
                    r.extent = std::max(r.extent, b.hi[a] - b.lo[a]);
                }
                if (r.finite) edge_key_[j] = cell_key(b.lo);
            }
            if (!r.any) r.all = b, r.any = true;
            r.all.grow(b);
        }
    });
    bool finite = std::isfinite(prm::close), any = false;
    extent = 0;
    drift_ = 0;
    for (int a = 0; a < 3; a++) reach_[a] = 0;
    for (const PartBounds& r : part_bounds_) {
        finite &= r.finite;
        if (!r.any) continue;
        if (!any) all = r.all, any = true;
        all.grow(r.all);
        extent = std::max(extent, r.extent);
        drift_ = std::max(drift_, r.drift);
        for (int a = 0; a < 3; a++) reach_[a] = std::max(reach_[a], r.reach[a]);
    }
    // a proposal of a bead's own (the integrators write finite ones) is checked with it
    return finite;
}

void CollisionStep::build_grid(const Box& all, double extent) {
    const int n = model::bead_count;
    const double close = std::max(prm::close, 0.0);
    next_cell_ = std::max(2 * (extent + close), 1e-9);
    // a dense table of every cell of the link's box when that is small enough, else a
    // hash table of the occupied cells
    double cells = 1;
    for (int a = 0; a < 3; a++) {
        low_cell_[a] = cell_coordinate(a, all.lo[a]), high_cell_[a] = cell_coordinate(a, all.hi[a]);
        dims_[a] = high_cell_[a] - low_cell_[a] + 1;
        cells *= dims_[a];
    }
    dense_ = cells <= 4.0 * n + 64;
    if (dense_) {
        const int count = dims_[0] * dims_[1] * dims_[2];
        cell_start_.assign(count + 1, 0);
        for (int j = 0; j < n; j++) {
            if (!has_edge_[j]) continue;
            const uint64_t key = edge_key_[j], m = (1u << kCellBits) - 1;
            const int x = (int)(key & m) - low_cell_[0], y = (int)(key >> kCellBits & m) - low_cell_[1],
                      z = (int)(key >> (2 * kCellBits)) - low_cell_[2];
            edge_slot_[j] = (z * dims_[1] + y) * dims_[0] + x;
            cell_start_[edge_slot_[j] + 1]++;
        }
        for (int c = 0; c < count; c++) cell_start_[c + 1] += cell_start_[c];
        cell_edges_.resize(cell_start_[count]);
        slot_count_.assign(cell_start_.begin(), cell_start_.end() - 1);
        for (int j = 0; j < n; j++)
            if (has_edge_[j]) cell_edges_[slot_count_[edge_slot_[j]]++] = j;
        return;
    }
    size_t capacity = 16;
    shift_ = 60;
    while (capacity < 3 * (size_t)n) capacity *= 2, shift_--;
    mask_ = capacity - 1;
    slot_key_.assign(capacity, kNoCell);
    slot_count_.assign(capacity, 0);
    slot_start_.resize(capacity + 1);
    for (int j = 0; j < n; j++) {
        if (!has_edge_[j]) continue;
        const uint64_t key = edge_key_[j];
        const size_t h = slot_of(key);
        slot_key_[h] = key;
        slot_count_[h]++;
        edge_slot_[j] = (int)h;
    }
    int total = 0;
    for (size_t h = 0; h < capacity; h++) slot_start_[h] = total, total += slot_count_[h];
    slot_start_[capacity] = total;
    cell_edges_.resize(total);
    for (size_t h = 0; h < capacity; h++) slot_count_[h] = slot_start_[h];  // the next free place
    for (int j = 0; j < n; j++)
        if (has_edge_[j]) cell_edges_[slot_count_[edge_slot_[j]]++] = j;
}

template <class Fn>
bool CollisionStep::for_edges_near(const Box& q, double clearance, Fn&& fn) const {
    // an edge not far from q has its low corner within close (and a margin for the
    // rounding of these sums) above q's top, and within close plus the widest edge
    // box below q's bottom
    const double close = std::max(clearance, 0.0);
    int from[3], to[3];
    for (int a = 0; a < 3; a++) {
        const double margin = 1e-9 * (1.0 + std::fabs(q.lo[a]) + std::fabs(q.hi[a]) + close + reach_[a]);
        from[a] = cell_coordinate(a, q.lo[a] - close - reach_[a] - margin);
        to[a] = cell_coordinate(a, q.hi[a] + close + margin);
    }
    auto scan = [&](int k, int end) {
        for (; k < end; k++) {
            const int j = cell_edges_[k];
            if (boxes_far(q, edge_box_[j], close)) continue;
            if (!fn(j)) return false;
        }
        return true;
    };
    if (dense_) {
        for (int a = 0; a < 3; a++) {
            from[a] = std::max(from[a], low_cell_[a]) - low_cell_[a];
            to[a] = std::min(to[a], high_cell_[a]) - low_cell_[a];
            if (from[a] > to[a]) return true;
        }
        for (int z = from[2]; z <= to[2]; z++) {
            for (int y = from[1]; y <= to[1]; y++) {
                const int row = (z * dims_[1] + y) * dims_[0];
                if (!scan(cell_start_[row + from[0]], cell_start_[row + to[0] + 1])) return false;
            }
        }
        return true;
    }
    // A query wider than the table (an edge that grew far beyond the cells of the step
    // before) visits the occupied cells in its range instead of every cell of it.
    const double span =
        (double)(to[0] - from[0] + 1) * (double)(to[1] - from[1] + 1) * (double)(to[2] - from[2] + 1);
    if (span > (double)(mask_ + 1)) {
        const uint64_t m = (uint64_t{1} << kCellBits) - 1;
        for (size_t h = 0; h <= mask_; h++) {
            const uint64_t key = slot_key_[h];
            if (key == kNoCell) continue;
            const int x = (int)(key & m), y = (int)(key >> kCellBits & m), z = (int)(key >> (2 * kCellBits));
            if (x < from[0] || x > to[0] || y < from[1] || y > to[1] || z < from[2] || z > to[2]) continue;
            if (!scan(slot_start_[h], slot_start_[h + 1])) return false;
        }
        return true;
    }
    for (uint64_t z = from[2]; z <= (uint64_t)to[2]; z++) {
        for (uint64_t y = from[1]; y <= (uint64_t)to[1]; y++) {
            for (uint64_t x = from[0]; x <= (uint64_t)to[0]; x++) {
                const size_t h = slot_of((z << kCellBits | y) << kCellBits | x);
                if (slot_key_[h] == kNoCell) continue;
                if (!scan(slot_start_[h], slot_start_[h + 1])) return false;
            }
        }
    }
    return true;
}

int CollisionStep::segment_boxes(const Visit& v, Box seg[2], Box& all) const {
    const Point& p = proposed_[v.bead];
    const int ends[2] = {v.n1, v.n2};
    const int segments = v.n2 >= 0 ? 2 : 1;
    for (int s = 0; s < segments; s++) {
        seg[s].set(p);
        const Point* q[2];
        for (int k = 0, m = places(ends[s], q); k < m; k++) seg[s].grow(*q[k]);
    }
    all = seg[0];
    if (segments > 1) all.grow(seg[1]);
    return segments;
}

// What edge j says of the move of visit v over every place its ends may take: kRefused
// when it refuses the move in every combination, kOpen when in some, kAccepted when in
// none. With kSettle the test of a segment stops at the first combination the edge does
// not refuse, and any answer but kRefused only says the edge does not settle the move.
template <bool kSettle>
Verdict CollisionStep::edge_verdict(const Visit& v, int j, const Box* seg, int segments) const {
    const bool own = component_[j] == v.component;
    if (own && self_avoid_slots[v.component % 6] == 0) return kAccepted;
    const double close = prm::close;
    const Point& p = proposed_[v.bead];
    const int ends[2] = {v.n1, v.n2};
    const int nj = model::bead_next[j];
    const Point *a[2], *b[2];
    const int na = places(j, a), nb = places(nj, b);
    bool open = false;
    for (int s = 0; s < segments; s++) {
        const int n = ends[s];
        if (own && (j == v.bead || j == n || nj == v.bead || nj == n)) continue;
        if (!kSettle && boxes_far(seg[s], edge_box_[j], close)) continue;
        const Point* q[2];
        const int nq = places(n, q);
        int tried = 0, refused = 0;
        for (int iq = 0; iq < nq; iq++)
            for (int ia = 0; ia < na; ia++)
                for (int ib = 0; ib < nb; ib++) {
                    if (kSettle && refused < tried) break;
                    tried++;
                    refused += pair_too_close(p, *q[iq], *a[ia], *b[ib], close);
                }
        if (refused == tried) return kRefused;  // whatever stands where: this edge refuses
        if (refused > 0) open = true;
    }
    return open ? kOpen : kAccepted;
}

Verdict CollisionStep::probe(int k) {
    // On a curve whose edges are shorter than close, the edge just beyond a neighbour
    // refuses the move whatever stands where: those are tried before the others (the
    // verdict depends on the set of edges tested, not on their order).
    const Visit& v = order_[k];
    const int ends[2] = {v.n1, v.n2};
    const int segments = v.n2 >= 0 ? 2 : 1;
    int edges[2], probes = 0;
    bool same = memo_ready_ && probe_refused_[k] && unchanged_[v.bead];
    for (int s = 0; s < segments; s++) {
        const int n = ends[s];
        const int j =
            n == model::bead_next[v.bead] ? model::bead_next[n] : model::bead_prev[model::bead_prev[n]];
        same = same && unchanged_[n];
        if (j < 0 || j >= model::bead_count || !has_edge_[j] || component_[j] != v.component) continue;
        edges[probes++] = j;
        same = same && unchanged_[j] && unchanged_[model::bead_next[j]];
    }
    // everything the probes read stands as in the step before, which they refused
    if (same) return kRefused;
    for (int e = 0; e < probes; e++) {
        if (edge_verdict<true>(v, edges[e], nullptr, segments) == kRefused) {
            probe_refused_[k] = 1;
            return kRefused;
        }
    }
    probe_refused_[k] = 0;
    return kOpen;
}

Verdict CollisionStep::judge(int k) const {
    const Visit& v = order_[k];
    Box seg[2], all;
    const int segments = segment_boxes(v, seg, all);
    bool open = false;
    Verdict verdict = kAccepted;
    for_listed_edges(k, all, [&](int j) {
        const Verdict e = edge_verdict<false>(v, j, seg, segments);
        if (e == kRefused) {
            verdict = kRefused;
            return false;
        }
        open |= e == kOpen;
        return true;
    });
    if (verdict == kRefused) return kRefused;
    return open ? kOpen : kAccepted;
}

bool CollisionStep::clear_now(int k) const {
    const Visit& v = order_[k];
    const double close = prm::close;
    const bool self_avoid = self_avoid_slots[v.component % 6] != 0;
    const Point& p = proposed_[v.bead];
    const int ends[2] = {v.n1, v.n2};
    Box seg[2], all;
    const int segments = segment_boxes(v, seg, all);
    return for_listed_edges(k, all, [&](int j) {
        const bool own = component_[j] == v.component;
        if (own && !self_avoid) return true;
        const int nj = model::bead_next[j];
        for (int s = 0; s < segments; s++) {
            const int n = ends[s];
            if (own && (j == v.bead || j == n || nj == v.bead || nj == n)) continue;
            if (pair_too_close(p, model::bead_positions[n], model::bead_positions[j],
                               model::bead_positions[nj], close))
                return false;
        }
        return true;
    });
}

void CollisionStep::make_lists(const Box& all, double extent) {
    build_grid(all, extent);
    const double close = prm::close;
    // a skin of a few longest moves: the lists last several steps of a fast run, and
    // many while the link settles
    const double scale = extent + std::max(close, 0.0);
    const double longest_move = std::isfinite(prm::max_dr) ? std::max(prm::max_dr, 0.0) : 0.0;
    skin_ = std::clamp(6.0 * longest_move, 0.05 * scale + 1e-9, 4.0 * scale + 1e-9);
    list_close_ = close;
    const int n = model::bead_count, count = (int)order_.size();
    if (reference_.size() < (size_t)n) reference_.resize(n);
    std::copy(model::bead_positions, model::bead_positions + n, reference_.begin());
    const int parts = (count + kVerdictPart - 1) / kVerdictPart;
    if ((int)part_lists_.size() < parts) part_lists_.resize(parts);
    unlisted_.assign(parts, 0);
    run_parts(parts, [&](int part) {
        std::vector<int>& list = part_lists_[part];
        list.clear();
        const int end = std::min(count, (part + 1) * kVerdictPart);
        const size_t most = kListEdges * (size_t)(end - part * kVerdictPart);
        for (int k = part * kVerdictPart; k < end; k++) {
            Box seg[2], union_box;
            segment_boxes(order_[k], seg, union_box);
            const double reach = std::max({std::fabs(union_box.lo[0]), std::fabs(union_box.hi[0]),
                                           std::fabs(union_box.lo[1]), std::fabs(union_box.hi[1]),
                                           std::fabs(union_box.lo[2]), std::fabs(union_box.hi[2])});
            const double margin = 1e-9 * (1.0 + reach + close + skin_);
            list_begin_[k] = (int)list.size();
            const bool whole = for_edges_near(union_box, std::max(close, 0.0) + skin_ + margin, [&](int j) {
                list.push_back(j);
                return list.size() <= most;
            });
            if (!whole) {
                unlisted_[part] = 1;
                std::vector<int>().swap(list);
                break;
            }
            list_end_[k] = (int)list.size();
        }
    });
    any_unlisted_ = std::find(unlisted_.begin(), unlisted_.end(), 1) != unlisted_.end();
    lists_ready_ = true;
}

bool CollisionStep::run() {
    const bool replanned = plan_order();
    if (replanned) lists_ready_ = false;  // the lists and their reference follow the order
    if (replanned || std::memcmp(&memo_close_, &prm::close, sizeof memo_close_) != 0 ||
        !std::equal(self_avoid_slots, self_avoid_slots + 6, memo_self_avoid_))
        memo_ready_ = false;
    propose();
    const int count = (int)order_.size();
    Box all{};
    double extent = 0;
    if (!box_edges(all, extent)) {
        // no grid over points at infinity: the full scan, in the visiting order
        lists_ready_ = memo_ready_ = false;
        for (const Visit& v : order_) {
            const Point& p = proposed_[v.bead];
            if (collision_check_move(p, v.bead, v.n1, v.component) &&
                (v.n2 < 0 || collision_check_move(p, v.bead, v.n2, v.component)))
                model::bead_positions[v.bead] = p;
            else
                rejected_move_count++;
        }
        return true;
    }
    // the moves the probes settle need neither the lists nor the grid
    const int parts = (count + kVerdictPart - 1) / kVerdictPart;
    unsettled_.assign(parts, 0);
    run_parts(parts, [&](int part) {
        const int end = std::min(count, (part + 1) * kVerdictPart);
        for (int k = part * kVerdictPart; k < end; k++) {
            verdict_[k] = probe(k);
            unsettled_[part] |= verdict_[k] != kRefused;
        }
    });
    if (std::find(unsettled_.begin(), unsettled_.end(), 1) != unsettled_.end()) {
        if (replanned || !lists_ready_ || prm::close != list_close_ || !(drift_ <= 0.5 * skin_ * (1 - 1e-9)))
            make_lists(all, extent);
        else if (any_unlisted_)
            build_grid(all, extent);  // the parts without lists ask the grid of this step
        run_parts(parts, [&](int part) {
            if (!unsettled_[part]) return;
            const int end = std::min(count, (part + 1) * kVerdictPart);
            for (int k = part * kVerdictPart; k < end; k++)
                if (verdict_[k] != kRefused) verdict_[k] = judge(k);
        });
    }
    for (int k = 0; k < count; k++) {
        const Visit& v = order_[k];
        const bool accept = verdict_[k] == kAccepted || (verdict_[k] == kOpen && clear_now(k));
        if (accept)
            model::bead_positions[v.bead] = proposed_[v.bead];
        else
            rejected_move_count++;
    }
    memo_ready_ = true;
    memo_close_ = prm::close;
    std::copy(self_avoid_slots, self_avoid_slots + 6, memo_self_avoid_);
    return true;
}

CollisionStep step_collisions;

}  // namespace

bool move_beads_checking_collisions() {
    const RelaxMoveFunction f = relax_move_function;
    if (f != damped_step_move && f != damped_step_move_rmass && f != undamped_step_move &&
        f != undamped_step_move_rmass && f != z_only_step_move)
        return false;
    return step_collisions.run();
}
