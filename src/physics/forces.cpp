#include "physics/forces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "physics/relaxation.h"
#include "physics/relaxation_state.h"
#include "physics/relaxation_threads.h"

using namespace physics;

namespace physics {
Point* anchor_positions = nullptr;
int anchor_capacity = 0;
Point gravity_direction{0.0, -1.0, 0.0};
int pulled_bead = -1;
Point pull_vector{};
int relax_mouse_drag_active = 0;
int relax_mouse_drag_button = 1;
int grabbed_bead = -1;
}  // namespace physics

void set_pulled_bead(int bead) { pulled_bead = bead; }

void set_grabbed_bead(int bead) { grabbed_bead = bead; }

void release_dragged_beads() { pulled_bead = grabbed_bead = -1; }

void end_relax_mouse_drag() {
    pulled_bead = -1;
    relax_mouse_drag_active = 0;
}
namespace physics {
int ray_drag_active = 0;
int ray_drag_direction_sign = 1;
Point drag_ray_direction{0.0, 0.0, -1.0};
void (*drag_select_mode_hook)(int) = nullptr;
void (*anchors_taken_hook)() = nullptr;
}  // namespace physics

void set_ray_drag(int active, int sign) {
    ray_drag_active = active;
    ray_drag_direction_sign = sign;
}

void set_drag_ray_direction(const Point& direction) { drag_ray_direction = direction; }

// The anchors live in the store's spare array when their own table could not be had;
// that array may move when the store grows, so it is looked up again at every use.
static bool anchors_in_scratch = false;

namespace {

// Squared lengths below this exert no spring force; squared distances below it count
// as this in the repulsion.
constexpr double kSpringDeadZone = 0.01;
constexpr double kRepulsionFloor = 0.01;

inline void spring_law(Point& out, const Point& d) {
    const double r2 = point_dot(d, d);
    const double s = r2 < kSpringDeadZone ? 0.0 : relax_mech * r2;
    point_scale(out, d, s);
}

// r2^e for the exponent of the step. The exponents of the usual powers (5 by default,
// giving e = 3) need only products and a square root; std::pow is the fallback.
struct PowerLaw {
    enum Kind { k1, k1_5, k2, k2_5, k3, k3_5, k4, general } kind = k3;
    double e = 3.0;

    // The law of a kind known beforehand, with its exponent.
    static PowerLaw of_kind(Kind kind, double e) {
        PowerLaw p;
        p.kind = kind;
        p.e = e;
        return p;
    }
    static PowerLaw for_exponent(double e) {
        PowerLaw p;
        p.e = e;
        if (e == 1.0)
            p.kind = k1;
        else if (e == 1.5)
            p.kind = k1_5;
        else if (e == 2.0)
            p.kind = k2;
        else if (e == 2.5)
            p.kind = k2_5;
        else if (e == 3.0)
            p.kind = k3;
        else if (e == 3.5)
            p.kind = k3_5;
        else if (e == 4.0)
            p.kind = k4;
        else
            p.kind = general;
        return p;
    }
    double operator()(double r2) const {
        switch (kind) {
            case k1: return r2;
            case k1_5: return r2 * std::sqrt(r2);
            case k2: return r2 * r2;
            case k2_5: return r2 * r2 * std::sqrt(r2);
            case k3: return r2 * r2 * r2;
            case k3_5: return r2 * r2 * r2 * std::sqrt(r2);
            case k4: return (r2 * r2) * (r2 * r2);
            case general: break;
        }
        return std::pow(r2, e);
    }
};

inline double repulsion_factor(double r2) {
    const double floored = r2 < kRepulsionFloor ? kRepulsionFloor : r2;
    return relax_elec / PowerLaw::for_exponent(relax_elec_exponent)(floored);
}

inline void repulsion_law(Point& out, const Point& d) {
    point_scale(out, d, repulsion_factor(point_dot(d, d)));
}

// Structure-of-arrays copy of the positions for the pair kernel, padded to whole
// lanes; grown, never shrunk, so a step allocates nothing once the link's size is known.
struct PairBuffers {
    std::vector<double> x, y, z;
    void load(int n) {
        const size_t padded = (size_t)n + 8;
        if (x.size() < padded) {
            for (auto* v : {&x, &y, &z}) v->assign(padded, 0.0);
        }
        for (int i = 0; i < n; i++)
            x[i] = model::bead_positions[i].x, y[i] = model::bead_positions[i].y,
            z[i] = model::bead_positions[i].z;
    }
};
PairBuffers pair_buffers;

// Four lanes of doubles; without AVX the compiler runs each operation as two SSE halves
// in the same lane order, so every machine computes the same sums. The helpers below
// and the kernel pass Lanes by value; all are inlined in this file, so the ABI note g++
// gives for such code outside AVX does not concern them.
using Lanes = double __attribute__((vector_size(32)));
using LaneInts = long long __attribute__((vector_size(32)));
// (Templates are instantiated at the end of the file, so the note stays off from here on.)
#pragma GCC diagnostic ignored "-Wpsabi"

__attribute__((always_inline)) inline Lanes load_lanes(const double* p) {
    Lanes v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

__attribute__((always_inline)) inline void store_lanes(double* p, Lanes v) {
    __builtin_memcpy(p, &v, sizeof v);
}

// The sum of the four lanes, always in the order (l0 + l1) + (l2 + l3).
__attribute__((always_inline)) inline double lane_total(Lanes s) { return (s[0] + s[1]) + (s[2] + s[3]); }

template <PowerLaw::Kind K>
__attribute__((always_inline)) inline Lanes power_lanes(Lanes r2, double e) {
    switch (K) {
        case PowerLaw::k1: return r2;
        case PowerLaw::k2: return r2 * r2;
        case PowerLaw::k3: return r2 * r2 * r2;
        case PowerLaw::k4: return (r2 * r2) * (r2 * r2);
        default: break;
    }
    Lanes out;
    const PowerLaw law = PowerLaw::of_kind(K, e);
    for (int l = 0; l < 4; l++) out[l] = law(r2[l]);
    return out;
}

// The repulsion of a pair i < j is p(i, j) = d f with d = position(i) - position(j) and
// f the law on |d|^2 (zero beyond the cutoff when kCutoff is set); bead i gets p(i, j),
// bead j gets -p(i, j). The lane and the single forms compute p bit for bit alike.
//
// The sum on bead i is taken in one fixed order, the order of a sweep over the rows
// i = 0, 1, ... that pushes -p(i, j) onto every later bead j at once:
//   F(i) = M(i) + S(i), where
//   M(i) = (((0 - p(0, i)) - p(1, i)) - ...) - p(i - 1, i), over the earlier beads in
//          increasing order (the column chain), and
//   S(i) = the sum of p(i, j) over the later beads j (the row sum), in the ranges between
//          the excluded neighbours: in each range four lanes gather j = start + 4m + l,
//          are added as (l0 + l1) + (l2 + l3), the range's last few pairs follow one by
//          one, and the ranges' totals are added in increasing order.
// Pairs of neighbours (j = next(i) or prev(i)) are left out. Each bead's sum depends on
// nothing but the positions, so the beads can be shared among threads in any way.

// S(i): the row sum of bead i over j0 .. j1 - 1, added into a.
template <PowerLaw::Kind K, bool kCutoff>
__attribute__((always_inline)) inline void row_range(int j0, int j1, double xi, double yi, double zi,
                                                     double* a, const double* x, const double* y,
                                                     const double* z, double elec, double cutoff2, double e) {
    const Lanes floor_v = {kRepulsionFloor, kRepulsionFloor, kRepulsionFloor, kRepulsionFloor};
    const Lanes zero = {0, 0, 0, 0};
    Lanes sx = zero, sy = zero, sz = zero;
    int j = j0;
    for (; j + 4 <= j1; j += 4) {
        const Lanes dx = xi - load_lanes(x + j), dy = yi - load_lanes(y + j), dz = zi - load_lanes(z + j);
        const Lanes r2 = dx * dx + dy * dy + dz * dz;
        const Lanes floored = r2 < floor_v ? floor_v : r2;
        Lanes f = elec / power_lanes<K>(floored, e);
        if constexpr (kCutoff) f = r2 <= cutoff2 ? f : zero;
        sx += dx * f, sy += dy * f, sz += dz * f;
    }
    const PowerLaw law = PowerLaw::of_kind(K, e);
    double tx = lane_total(sx), ty = lane_total(sy), tz = lane_total(sz);
    for (; j < j1; j++) {
        const double dx = xi - x[j], dy = yi - y[j], dz = zi - z[j];
        const double r2 = dx * dx + dy * dy + dz * dz;
        double f = elec / law(r2 < kRepulsionFloor ? kRepulsionFloor : r2);
        if constexpr (kCutoff) f = r2 <= cutoff2 ? f : 0.0;
        tx += dx * f, ty += dy * f, tz += dz * f;
    }
    a[0] += tx, a[1] += ty, a[2] += tz;
}

template <PowerLaw::Kind K, bool kCutoff>
__attribute__((always_inline)) inline void row_sum(int i, int n, const double* x, const double* y,
                                                   const double* z, double elec, double cutoff2, double e,
                                                   double* sum) {
    // the two excluded partners above i, in increasing order (n when absent)
    int a = model::bead_next[i] > i ? model::bead_next[i] : n,
        b = model::bead_prev[i] > i ? model::bead_prev[i] : n;
    if (a > b) std::swap(a, b);
    if (a == b) b = n;
    const double xi = x[i], yi = y[i], zi = z[i];
    row_range<K, kCutoff>(i + 1, a, xi, yi, zi, sum, x, y, z, elec, cutoff2, e);
    if (a < n) row_range<K, kCutoff>(a + 1, b, xi, yi, zi, sum, x, y, z, elec, cutoff2, e);
    if (b < n) row_range<K, kCutoff>(b + 1, n, xi, yi, zi, sum, x, y, z, elec, cutoff2, e);
}

// One step of the column chains of lanes j: subtracts p(i, j) from m in the lanes where
// the pair counts (kMasked) or in every lane.
template <PowerLaw::Kind K, bool kCutoff, bool kMasked>
__attribute__((always_inline)) inline void column_step(int i, const double* x, const double* y,
                                                       const double* z, Lanes xj, Lanes yj, Lanes zj,
                                                       LaneInts lane, double elec, double cutoff2, double e,
                                                       Lanes& mx, Lanes& my, Lanes& mz) {
    const Lanes floor_v = {kRepulsionFloor, kRepulsionFloor, kRepulsionFloor, kRepulsionFloor};
    const Lanes zero = {0, 0, 0, 0};
    const Lanes dx = x[i] - xj, dy = y[i] - yj, dz = z[i] - zj;
    const Lanes r2 = dx * dx + dy * dy + dz * dz;
    const Lanes floored = r2 < floor_v ? floor_v : r2;
    Lanes f = elec / power_lanes<K>(floored, e);
    if constexpr (kCutoff) f = r2 <= cutoff2 ? f : zero;
    if constexpr (kMasked) {
        const LaneInts row = {i, i, i, i};
        const LaneInts next = {model::bead_next[i], model::bead_next[i], model::bead_next[i],
                               model::bead_next[i]};
        const LaneInts prev = {model::bead_prev[i], model::bead_prev[i], model::bead_prev[i],
                               model::bead_prev[i]};
        const LaneInts counts = (row < lane) & (next != lane) & (prev != lane);
        mx = counts ? mx - dx * f : mx;
        my = counts ? my - dy * f : my;
        mz = counts ? mz - dz * f : mz;
    } else {
        mx -= dx * f, my -= dy * f, mz -= dz * f;
    }
}

// M(j) for the four beads j0 .. j0 + 3 (lanes past the link's end are ignored). When
// the neighbour arrays are each other's inverse (paired), a bead i < j0 is a neighbour
// of lane j exactly when it is prev(j) or next(j): only those rows need the lane mask.
template <PowerLaw::Kind K, bool kCutoff>
__attribute__((always_inline)) inline void column_chains(int j0, int n, bool paired, const double* x,
                                                         const double* y, const double* z, double elec,
                                                         double cutoff2, double e, Lanes& mx, Lanes& my,
                                                         Lanes& mz) {
    const LaneInts lane = {j0, j0 + 1, j0 + 2, j0 + 3};
    const Lanes xj = load_lanes(x + j0), yj = load_lanes(y + j0), zj = load_lanes(z + j0);
    mx = my = mz = Lanes{0, 0, 0, 0};
    int i = 0;
    if (paired) {
        // the masked rows below j0, in increasing order, each once; j0 closes the list
        int special[9], count = 0;
        for (int l = 0; l < 4 && j0 + l < n; l++) {
            for (int v : {(int)model::bead_prev[j0 + l], (int)model::bead_next[j0 + l]}) {
                if (v >= j0) continue;
                int k = count;
                while (k > 0 && special[k - 1] > v) k--;
                if (k > 0 && special[k - 1] == v) continue;
                for (int m = count; m > k; m--) special[m] = special[m - 1];
                special[k] = v, count++;
            }
        }
        special[count++] = j0;
        for (int k = 0; k < count; k++) {
            for (; i < special[k]; i++)
                column_step<K, kCutoff, false>(i, x, y, z, xj, yj, zj, lane, elec, cutoff2, e, mx, my, mz);
            if (special[k] == j0) break;
            column_step<K, kCutoff, true>(i, x, y, z, xj, yj, zj, lane, elec, cutoff2, e, mx, my, mz);
            i++;
        }
    }
    const int end = std::min(j0 + 3, n);
    for (; i < end; i++)
        column_step<K, kCutoff, true>(i, x, y, z, xj, yj, zj, lane, elec, cutoff2, e, mx, my, mz);
}

// True when bead_prev and bead_next are each other's inverse on the beads.
bool neighbours_paired(int n) {
    for (int i = 0; i < n; i++) {
        const int a = model::bead_next[i], b = model::bead_prev[i];
        if (a < 0 || a >= n || b < 0 || b >= n || model::bead_prev[a] != i || model::bead_next[b] != i)
            return false;
    }
    return true;
}

// On x86-64 the pair loop is built a second time for AVX2 and the processor's version
// is chosen when the program starts (with g++; clang does not clone templates).
#if defined(__x86_64__) && defined(__GLIBC__) && !defined(__clang__)
#define PX_ALSO_FOR_AVX2 __attribute__((target_clones("avx2", "default")))
#else
#define PX_ALSO_FOR_AVX2
#endif

// Beads per part of the threaded pair loop (a multiple of the four lanes). Every part
// costs about the same: each bead meets every other bead once, in a row or a column.
constexpr int kPairPartBeads = 64;

// Adds F(i) to the force of every bead i in beads first .. last - 1 (first a multiple of 4).
template <PowerLaw::Kind K, bool kCutoff>
PX_ALSO_FOR_AVX2 void repel_part(int first, int last, bool paired, double cutoff2, double e) {
    const int n = model::bead_count;
    const double *x = pair_buffers.x.data(), *y = pair_buffers.y.data(), *z = pair_buffers.z.data();
    const double elec = relax_elec;
    for (int j0 = first; j0 < last; j0 += 4) {
        Lanes mx, my, mz;
        column_chains<K, kCutoff>(j0, n, paired, x, y, z, elec, cutoff2, e, mx, my, mz);
        for (int l = 0; l < 4 && j0 + l < last; l++) {
            const int i = j0 + l;
            double sum[3] = {0, 0, 0};
            row_sum<K, kCutoff>(i, n, x, y, z, elec, cutoff2, e, sum);
            double fx = mx[l], fy = my[l], fz = mz[l];
            fx += sum[0], fy += sum[1], fz += sum[2];
            model::bead_forces[i].x += fx, model::bead_forces[i].y += fy, model::bead_forces[i].z += fz;
        }
    }
}

// The pair loop once per pair, on one thread: the same sums as repel_part, each
// p(i, j) computed once and given to both beads. The pairs i < j are cut into tiles of
// kTileRows rows by kTileColumns columns, swept row of tiles by row of tiles. A tile
// carries on the row sums of its rows from the tile to its left (S(i) runs along j) and
// the column chains of its columns from the tile above (M(j) runs along i).
constexpr int kTileRows = 64, kTileColumns = 128;

// The state of a row sum between tiles: the range in progress (its lanes, or its total
// once its last few pairs have begun) and the totals of the ranges before it.
struct RowSum {
    double lanes[3][4];  // kept as plain doubles: the store gives no 32-byte alignment
    double tx, ty, tz;
    double sx, sy, sz;
    int range;
    bool tail;
    void start() {
        for (auto& l : lanes) l[0] = l[1] = l[2] = l[3] = 0;
        tx = ty = tz = sx = sy = sz = 0;
        range = 0;
        tail = false;
    }
    Lanes lx() const { return load_lanes(lanes[0]); }
    Lanes ly() const { return load_lanes(lanes[1]); }
    Lanes lz() const { return load_lanes(lanes[2]); }
    void set_lanes(Lanes x, Lanes y, Lanes z) {
        store_lanes(lanes[0], x), store_lanes(lanes[1], y), store_lanes(lanes[2], z);
    }
    // The total of the range in progress starts from its lanes.
    void begin_tail() {
        tx = lane_total(lx()), ty = lane_total(ly()), tz = lane_total(lz());
        tail = true;
    }
    // The range in progress is done: its total joins the sum; the next range begins.
    void finish_range() {
        if (!tail) begin_tail();
        sx += tx, sy += ty, sz += tz;
        for (auto& l : lanes) l[0] = l[1] = l[2] = l[3] = 0;
        tail = false;
        range++;
    }
};

// The ranges of row i between its excluded neighbours, as row_sum takes them.
inline int row_ranges(int i, int n, int start[3], int end[3]) {
    int a = model::bead_next[i] > i ? model::bead_next[i] : n,
        b = model::bead_prev[i] > i ? model::bead_prev[i] : n;
    if (a > b) std::swap(a, b);
    if (a == b) b = n;
    int count = 0;
    start[count] = i + 1, end[count++] = a;
    if (a < n) start[count] = a + 1, end[count++] = b;
    if (b < n) start[count] = b + 1, end[count++] = n;
    return count;
}

struct TiledPairs {
    std::vector<RowSum> rows;
    int row_blocks = 0, column_blocks = 0;

    void prepare(int n) {
        if (rows.size() < (size_t)n) rows.resize(n);
        row_blocks = (n + kTileRows - 1) / kTileRows, column_blocks = (n + kTileColumns - 1) / kTileColumns;
    }
    // The first column block holding a pair of the rows of block r.
    static int first_column(int r) { return (r * kTileRows + 1) / kTileColumns; }
};
TiledPairs tiled;

// p(i, j) of the four beads j0 .. j0 + 3 in lanes: the products d f.
template <PowerLaw::Kind K, bool kCutoff>
__attribute__((always_inline)) inline void pair_lanes(double xi, double yi, double zi, int j0,
                                                      const double* x, const double* y, const double* z,
                                                      double elec, double cutoff2, double e, Lanes& px,
                                                      Lanes& py, Lanes& pz) {
    const Lanes floor_v = {kRepulsionFloor, kRepulsionFloor, kRepulsionFloor, kRepulsionFloor};
    const Lanes zero = {0, 0, 0, 0};
    const Lanes dx = xi - load_lanes(x + j0), dy = yi - load_lanes(y + j0), dz = zi - load_lanes(z + j0);
    const Lanes r2 = dx * dx + dy * dy + dz * dz;
    const Lanes floored = r2 < floor_v ? floor_v : r2;
    Lanes f = elec / power_lanes<K>(floored, e);
    if constexpr (kCutoff) f = r2 <= cutoff2 ? f : zero;
    px = dx * f, py = dy * f, pz = dz * f;
}

// The group of lanes at g0 (relative to the range's start), of which only the beads
// u .. w - 1 belong to this tile: those go into the lanes and their column chains.
template <PowerLaw::Kind K, bool kCutoff>
__attribute__((always_inline)) inline void part_group(int g0, int u, int w, double xi, double yi, double zi,
                                                      RowSum& row, const double* x, const double* y,
                                                      const double* z, double elec, double cutoff2, double e,
                                                      double* mx, double* my, double* mz) {
    Lanes px, py, pz;
    pair_lanes<K, kCutoff>(xi, yi, zi, g0, x, y, z, elec, cutoff2, e, px, py, pz);
    const LaneInts lane = {g0, g0 + 1, g0 + 2, g0 + 3};
    const LaneInts from = {u, u, u, u}, to = {w, w, w, w};
    const LaneInts in = (lane >= from) & (lane < to);
    const Lanes lx = row.lx(), ly = row.ly(), lz = row.lz();
    row.set_lanes(in ? lx + px : lx, in ? ly + py : ly, in ? lz + pz : lz);
    for (int l = 0; l < 4; l++) {
        const int j = g0 + l;
        if (j < u || j >= w) continue;
        mx[j] -= px[l], my[j] -= py[l], mz[j] -= pz[l];
    }
}

// Tile (r, c): the rows of row block r and the columns of column block c.
// The column chains go into mx, my, mz (zeroed by the caller).
template <PowerLaw::Kind K, bool kCutoff>
PX_ALSO_FOR_AVX2 void repel_tile(int r, int c, double cutoff2, double e, double* mx, double* my, double* mz) {
    const int n = model::bead_count;
    const double *x = pair_buffers.x.data(), *y = pair_buffers.y.data(), *z = pair_buffers.z.data();
    const double elec = relax_elec;
    const int i0 = r * kTileRows, i1 = std::min(n, i0 + kTileRows);
    const int j0 = c * kTileColumns, j1 = std::min(n, j0 + kTileColumns);
    if (c == TiledPairs::first_column(r))
        for (int i = i0; i < i1; i++) tiled.rows[i].start();
    const PowerLaw law = PowerLaw::of_kind(K, e);
    for (int i = i0; i < i1; i++) {
        RowSum& row = tiled.rows[i];
        const double xi = x[i], yi = y[i], zi = z[i];
        int starts[3], ends[3];
        const int ranges = row_ranges(i, n, starts, ends);
        for (int k = 0; k < ranges; k++) {
            const int u = std::max(starts[k], j0), v = std::min(ends[k], j1);
            if (u >= v) continue;
            while (row.range < k) row.finish_range();
            // the range's groups of four lanes end at full; the pairs after it are its tail
            const int full = starts[k] + ((ends[k] - starts[k]) & ~3);
            const int w = std::min(v, full);
            if (u < w) {
                int g = starts[k] + ((u - starts[k]) & ~3);
                if (g < u) {
                    part_group<K, kCutoff>(g, u, w, xi, yi, zi, row, x, y, z, elec, cutoff2, e, mx, my, mz);
                    g += 4;
                }
                Lanes lx = row.lx(), ly = row.ly(), lz = row.lz();
                for (; g + 4 <= w; g += 4) {
                    Lanes px, py, pz;
                    pair_lanes<K, kCutoff>(xi, yi, zi, g, x, y, z, elec, cutoff2, e, px, py, pz);
                    lx += px, ly += py, lz += pz;
                    store_lanes(mx + g, load_lanes(mx + g) - px);
                    store_lanes(my + g, load_lanes(my + g) - py);
                    store_lanes(mz + g, load_lanes(mz + g) - pz);
                }
                row.set_lanes(lx, ly, lz);
                if (g < w)
                    part_group<K, kCutoff>(g, g, w, xi, yi, zi, row, x, y, z, elec, cutoff2, e, mx, my, mz);
            }
            if (v > full) {
                if (!row.tail) row.begin_tail();
                for (int j = std::max(u, full); j < v; j++) {
                    const double dx = xi - x[j], dy = yi - y[j], dz = zi - z[j];
                    const double r2 = dx * dx + dy * dy + dz * dz;
                    double f = elec / law(r2 < kRepulsionFloor ? kRepulsionFloor : r2);
                    if constexpr (kCutoff) f = r2 <= cutoff2 ? f : 0.0;
                    const double px = dx * f, py = dy * f, pz = dz * f;
                    row.tx += px, row.ty += py, row.tz += pz;
                    mx[j] -= px, my[j] -= py, mz[j] -= pz;
                }
            }
        }
    }
}

// The rows are cut into slabs of whole row blocks and about equal cost (row i meets the
// n - 1 - i beads after it); each slab sweeps its tiles into column chains of its own,
// which are added in slab order, so the sums do not depend on the number of threads
// that share the slabs. Their number and bounds depend on the bead count alone: links of
// fewer than kSlabBeads beads form one slab, whose sums are those of one sweep over all
// tiles, and the chains of all slabs together take at most kSlabChainBytes.
constexpr int kMaxSlabs = 48;
constexpr int kSlabBeads = 192;
constexpr double kSlabChainBytes = 32e6;

struct PairSlabs {
    int beads = -1;
    std::vector<int> first_block;             // per slab its first row block; one more entry ends them
    std::vector<std::vector<double>> chains;  // per slab mx, my, mz one after the other

    void prepare(int n) {
        if (n == beads) return;
        beads = n;
        const int blocks = (n + kTileRows - 1) / kTileRows;
        const int by_memory = std::max(1, (int)(kSlabChainBytes / (3.0 * 8.0 * (n + 8))));
        const int wanted = std::clamp(n / (kSlabBeads / 2), 1, std::min(kMaxSlabs, by_memory));
        const int slabs = n < kSlabBeads ? 1 : std::min(wanted, blocks);
        // slab s ends where the pairs of the rows before it reach s / slabs of all pairs
        const double total = 0.5 * (double)n * (n - 1);
        first_block.assign(1, 0);
        for (int s = 1; s < slabs; s++) {
            const double target = total * s / slabs;
            // the rows i with i n - i (i + 1) / 2 <= target
            const double i = n - 0.5 - std::sqrt(std::max(0.0, (n - 0.5) * (n - 0.5) - 2 * target));
            const int block = (int)std::lround(i / kTileRows);
            if (block > first_block.back() && block < blocks) first_block.push_back(block);
        }
        first_block.push_back(blocks);
        chains.resize(count());
        for (auto& c : chains) c.assign(3 * (size_t)(n + 8), 0.0);
    }
    int count() const { return (int)first_block.size() - 1; }
};
PairSlabs pair_slabs;

template <PowerLaw::Kind K, bool kCutoff>
void repel_slab(int s, double cutoff2, double e) {
    const int n = model::bead_count;
    std::vector<double>& chain = pair_slabs.chains[s];
    const size_t stride = (size_t)n + 8;
    double *mx = chain.data(), *my = mx + stride, *mz = my + stride;
    const int first_row = pair_slabs.first_block[s] * kTileRows;
    std::fill(mx + first_row, mx + stride, 0.0);
    std::fill(my + first_row, my + stride, 0.0);
    std::fill(mz + first_row, mz + stride, 0.0);
    for (int r = pair_slabs.first_block[s]; r < pair_slabs.first_block[s + 1]; r++)
        for (int c = TiledPairs::first_column(r); c < tiled.column_blocks; c++)
            repel_tile<K, kCutoff>(r, c, cutoff2, e, mx, my, mz);
}

// F(i) = M(i) + S(i) for the beads of part p, with M(i) the slabs' chains at i in slab
// order and the ranges no tile reached closed in their order.
constexpr int kReduceBeads = 2048;
void add_slab_sums(int p) {
    const int n = model::bead_count;
    const size_t stride = (size_t)n + 8;
    const int slabs = pair_slabs.count();
    for (int i = p * kReduceBeads, end = std::min(n, (p + 1) * kReduceBeads); i < end; i++) {
        RowSum& row = tiled.rows[i];
        int starts[3], ends[3];
        const int ranges = row_ranges(i, n, starts, ends);
        while (row.range < ranges) row.finish_range();
        const double* c0 = pair_slabs.chains[0].data();
        double fx = c0[i], fy = c0[stride + i], fz = c0[2 * stride + i];
        for (int s = 1; s < slabs && pair_slabs.first_block[s] * kTileRows < i; s++) {
            const double* c = pair_slabs.chains[s].data();
            fx += c[i], fy += c[stride + i], fz += c[2 * stride + i];
        }
        fx += row.sx, fy += row.sy, fz += row.sz;
        model::bead_forces[i].x += fx, model::bead_forces[i].y += fy, model::bead_forces[i].z += fz;
    }
}

template <PowerLaw::Kind K, bool kCutoff>
void repel_pairs_once(double cutoff2, double e) {
    const int n = model::bead_count;
    tiled.prepare(n);
    pair_slabs.prepare(n);
    run_parts(pair_slabs.count(), [&](int s) { repel_slab<K, kCutoff>(s, cutoff2, e); });
    run_parts((n + kReduceBeads - 1) / kReduceBeads, [](int p) { add_slab_sums(p); });
}

// Every pair i < j of the whole link whose beads are not neighbours.
template <PowerLaw::Kind K, bool kCutoff>
void repel_all_pairs(double cutoff2, double e) {
    const int n = model::bead_count;
    pair_buffers.load(n);
    const bool paired = neighbours_paired(n);
    // Each pair once, the slabs shared by the threads. Neighbour arrays that are not each
    // other's inverse take the plain way: each thread takes whole beads, row and column,
    // each pair twice.
    if (paired) return repel_pairs_once<K, kCutoff>(cutoff2, e);
    const int parts = (n + kPairPartBeads - 1) / kPairPartBeads;
    run_parts(parts, [&](int part) {
        repel_part<K, kCutoff>(part * kPairPartBeads, std::min(n, (part + 1) * kPairPartBeads), paired,
                               cutoff2, e);
    });
}

template <bool kCutoff>
void repel_pairs(double cutoff2) {
    const PowerLaw law = PowerLaw::for_exponent(relax_elec_exponent);
    const double e = law.e;
    switch (law.kind) {
        case PowerLaw::k1: return repel_all_pairs<PowerLaw::k1, kCutoff>(cutoff2, e);
        case PowerLaw::k1_5: return repel_all_pairs<PowerLaw::k1_5, kCutoff>(cutoff2, e);
        case PowerLaw::k2: return repel_all_pairs<PowerLaw::k2, kCutoff>(cutoff2, e);
        case PowerLaw::k2_5: return repel_all_pairs<PowerLaw::k2_5, kCutoff>(cutoff2, e);
        case PowerLaw::k3: return repel_all_pairs<PowerLaw::k3, kCutoff>(cutoff2, e);
        case PowerLaw::k3_5: return repel_all_pairs<PowerLaw::k3_5, kCutoff>(cutoff2, e);
        case PowerLaw::k4: return repel_all_pairs<PowerLaw::k4, kCutoff>(cutoff2, e);
        case PowerLaw::general: return repel_all_pairs<PowerLaw::general, kCutoff>(cutoff2, e);
    }
}

// The force on point p of a member of cluster k (cluster_force_at_point), four beads at
// a time: the spring law toward the beads flagged -k, the repulsion of the others, none
// from the beads flagged k.
template <PowerLaw::Kind K>
PX_ALSO_FOR_AVX2 void cluster_force_with_law(const Point& p, double k, const ClusterForceView& v,
                                             Point& out) {
    const double e = relax_elec_exponent, elec = relax_elec, mech = relax_mech;
    const Lanes zero = {0, 0, 0, 0};
    const Lanes floor_v = {kRepulsionFloor, kRepulsionFloor, kRepulsionFloor, kRepulsionFloor};
    const Lanes dead_v = {kSpringDeadZone, kSpringDeadZone, kSpringDeadZone, kSpringDeadZone};
    const Lanes own = {k, k, k, k};
    const Lanes neighbour = -own;
    const int n = v.count;
    Lanes sx = zero, sy = zero, sz = zero;
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // d from p to the bead: the spring pulls along it, the repulsion pushes against it
        const Lanes dx = load_lanes(v.x + i) - p.x, dy = load_lanes(v.y + i) - p.y,
                    dz = load_lanes(v.z + i) - p.z;
        const Lanes flag = load_lanes(v.flag + i);
        const Lanes r2 = dx * dx + dy * dy + dz * dz;
        const Lanes spring = r2 < dead_v ? zero : mech * r2;
        const Lanes repulsion = -elec / power_lanes<K>(r2 < floor_v ? floor_v : r2, e);
        Lanes f = flag == neighbour ? spring : repulsion;
        f = flag == own ? zero : f;
        sx += dx * f, sy += dy * f, sz += dz * f;
    }
    const PowerLaw law = PowerLaw::of_kind(K, e);
    double tx = lane_total(sx), ty = lane_total(sy), tz = lane_total(sz);
    for (; i < n; i++) {
        if (v.flag[i] == k) continue;
        const double dx = v.x[i] - p.x, dy = v.y[i] - p.y, dz = v.z[i] - p.z;
        const double r2 = dx * dx + dy * dy + dz * dz;
        const double f = v.flag[i] == -k ? (r2 < kSpringDeadZone ? 0.0 : mech * r2)
                                         : -elec / law(r2 < kRepulsionFloor ? kRepulsionFloor : r2);
        tx += dx * f, ty += dy * f, tz += dz * f;
    }
    out = Point{tx, ty, tz};
}

// Lengths below this count as zero in the symmetry interaction.
constexpr double kSymmetryDegenerate = 1e-10;

}  // namespace

// ---------------------------------------------------------------------------
// Anchors

bool ensure_anchor_table() {
    if (anchors_in_scratch) {
        if (model::bead_count <= model::bead_capacity) {
            anchor_positions = model::bead_scratch_vectors;
            anchor_capacity = model::bead_capacity;
            return false;
        }
    } else if (anchor_capacity >= model::bead_count) {
        return true;
    }
    if (prm::verbose) print_output_text("initializing anchors...\n");
    if (!anchors_in_scratch) std::free(anchor_positions);
    anchors_in_scratch = false;
    anchor_positions =
        static_cast<Point*>(std::calloc(model::bead_count > 0 ? model::bead_count : 1, sizeof(Point)));
    if (anchor_positions) {
        anchor_capacity = model::bead_count;
        return true;
    }
    report_message("!can't get memory for anchors (this is bad!)");
    anchors_in_scratch = true;
    anchor_positions = model::bead_scratch_vectors;
    anchor_capacity = model::bead_capacity;
    return false;
}

void set_anchors_from_positions() {
    ensure_anchor_table();
    anchors_captured = 1;
    if (anchors_taken_hook) anchors_taken_hook();
    if (prm::verbose) print_output_text("setting anchors...\n");
    for (int i = 0; i < model::bead_count; i++) anchor_positions[i] = model::bead_positions[i];
}

void add_anchor_forces() {
    ensure_anchor_table();
    if (!anchors_captured && prm::ancauto) set_anchors_from_positions();
    const double mag = prm::ancmag;
    for (int i = 0; i < model::bead_count; i++) {
        Point d, f;
        point_subtract(d, anchor_positions[i], model::bead_positions[i]);
        spring_law(f, d);
        model::bead_forces[i].x += f.x * mag, model::bead_forces[i].y += f.y * mag,
            model::bead_forces[i].z += f.z * mag;
    }
}

// ---------------------------------------------------------------------------
// Springs

void add_mech_forces() {
    for_each_edge([](int i, int) {
        const int n = model::bead_next[i];
        Point d, f;
        point_subtract(d, model::bead_positions[n], model::bead_positions[i]);
        spring_law(f, d);
        point_add(model::bead_forces[i], model::bead_forces[i], f);
        point_subtract(model::bead_forces[n], model::bead_forces[n], f);
    });
}

void add_amech_forces() {
    for_each_edge([](int i, int) {
        const int n = model::bead_next[i];
        Point f;
        anharmonic_spring_force(i, n, f);
        point_add(model::bead_forces[i], model::bead_forces[i], f);
        point_subtract(model::bead_forces[n], model::bead_forces[n], f);
    });
}

void hooke_spring_force(int a, int b, Point& out) {
    Point d;
    point_subtract(d, model::bead_positions[b], model::bead_positions[a]);
    spring_law(out, d);
}

void hooke_force_between_points(const Point& p, const Point& q, Point& out) {
    Point d;
    point_subtract(d, q, p);
    spring_law(out, d);
}

void anharmonic_spring_force(int a, int b, Point& out) {
    Point d;
    point_subtract(d, model::bead_positions[b], model::bead_positions[a]);
    const double stretch = point_length(d) - prm::spring_length;
    const double power = prm::amfpower - 1.0;
    const double magnitude = power == 1.0 ? std::fabs(stretch) : std::pow(std::fabs(stretch), power);
    double s = relax_mech * magnitude;
    if (stretch < 0) s = -s;
    point_scale(out, d, s);
}

// ---------------------------------------------------------------------------
// Thermal, repulsion, gravity, bending

void add_thermal_forces() {
    const double strength = prm::thfstrength;
    for (int i = 0; i < model::bead_count; i++) {
        Point u;
        point_random_unit(u);
        const double m = random_next_uniform() * strength;
        model::bead_forces[i].x += u.x * m, model::bead_forces[i].y += u.y * m,
            model::bead_forces[i].z += u.z * m;
    }
}

void add_elec_forces() { repel_pairs<false>(0.0); }

void add_aelec_forces() { repel_pairs<true>(prm::aelmag * prm::aelmag); }

void coulomb_repulsion_force(int a, int b, Point& out) {
    Point d;
    point_subtract(d, model::bead_positions[a], model::bead_positions[b]);
    repulsion_law(out, d);
}

void cluster_force_at_point(const Point& p, int k, const ClusterForceView& beads, Point& out) {
    const double id = k;
    switch (PowerLaw::for_exponent(relax_elec_exponent).kind) {
        case PowerLaw::k1: return cluster_force_with_law<PowerLaw::k1>(p, id, beads, out);
        case PowerLaw::k1_5: return cluster_force_with_law<PowerLaw::k1_5>(p, id, beads, out);
        case PowerLaw::k2: return cluster_force_with_law<PowerLaw::k2>(p, id, beads, out);
        case PowerLaw::k2_5: return cluster_force_with_law<PowerLaw::k2_5>(p, id, beads, out);
        case PowerLaw::k3: return cluster_force_with_law<PowerLaw::k3>(p, id, beads, out);
        case PowerLaw::k3_5: return cluster_force_with_law<PowerLaw::k3_5>(p, id, beads, out);
        case PowerLaw::k4: return cluster_force_with_law<PowerLaw::k4>(p, id, beads, out);
        case PowerLaw::general: return cluster_force_with_law<PowerLaw::general>(p, id, beads, out);
    }
}

void electrostatic_field_at_point(Point& out, const Point& p) {
    const PowerLaw law = PowerLaw::for_exponent(relax_elec_exponent);
    Point sum{};
    for (int i = 0; i < model::bead_count; i++) {
        Point d;
        point_subtract(d, model::bead_positions[i], p);
        const double r2 = point_dot(d, d);
        const double s = relax_elec / law(r2 < kRepulsionFloor ? kRepulsionFloor : r2);
        sum.x += d.x * s, sum.y += d.y * s, sum.z += d.z * s;
    }
    out = sum;
}

double coulomb_pair_magnitude(const Point& p, const Point& q) {
    const double r2 = point_distance_squared(p, q);
    return relax_elec / std::sqrt(r2 < kRepulsionFloor ? kRepulsionFloor : r2);
}

void add_gravity_forces() {
    Point g;
    point_scale(g, gravity_direction, prm::grastrength);
    for (int i = 0; i < model::bead_count; i++) point_add(model::bead_forces[i], model::bead_forces[i], g);
}

void add_bend_forces() {
    const double strength = prm::bencon;
    for (int i = 0; i < model::bead_count; i++) {
        Point m, d, f;
        point_midpoint(m, model::bead_positions[model::bead_prev[i]],
                       model::bead_positions[model::bead_next[i]]);
        point_subtract(d, model::bead_positions[i], m);
        spring_law(f, d);
        model::bead_forces[i].x += f.x * strength, model::bead_forces[i].y += f.y * strength,
            model::bead_forces[i].z += f.z * strength;
    }
}

// ---------------------------------------------------------------------------
// Open ends, tangential push

void add_end_forces() {
    // the end beads of the open components, each bead once (a one-bead component has one)
    static std::vector<int> ends;
    ends.clear();
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        if (k.closed || k.last_bead < k.first_bead) continue;
        ends.push_back(k.first_bead);
        if (k.last_bead != k.first_bead) ends.push_back(k.last_bead);
    }
    std::sort(ends.begin(), ends.end());
    const double pull = prm::par0;
    // X is the smaller index of each pair
    for (size_t a = 0; a < ends.size(); a++) {
        const int x = ends[a];
        for (size_t b = a + 1; b < ends.size(); b++) {
            const int e = ends[b];
            Point d, u{}, f;
            point_subtract(d, model::bead_positions[x], model::bead_positions[e]);
            spring_law(f, d);
            point_unit(u, f);
            point_scale(f, u, pull);
            point_add(model::bead_forces[e], model::bead_forces[e], f);
            point_subtract(model::bead_forces[x], model::bead_forces[x], f);
            Point v, g;
            point_subtract(v, model::bead_positions[e], model::bead_positions[x]);
            repulsion_law(g, v);
            point_subtract(model::bead_forces[e], model::bead_forces[e], g);
            point_add(model::bead_forces[x], model::bead_forces[x], g);
        }
    }
}

void add_tangent_forces() {
    const double mag = prm::tanmag;
    for_each_edge([mag](int i, int) {
        Point d, u{};
        point_subtract(d, model::bead_positions[model::bead_next[i]], model::bead_positions[i]);
        point_unit(u, d);  // a zero-length edge leaves u zero
        model::bead_forces[i].x += mag * u.x, model::bead_forces[i].y += mag * u.y,
            model::bead_forces[i].z += mag * u.z;
    });
}

// ---------------------------------------------------------------------------
// Symmetry

static void print_symmetry_trace(const char* name, const Point& p) {
    print_printf("%s %.11f %.11f %.11f\n", name, p.x, p.y, p.z);
}
static void print_symmetry_trace(const char* name, double v) { print_printf("%s %.11f\n", name, v); }

double symmetry_pair_force(const Point& p0, const Point& p1, const Point& q0, const Point& q1, Point& out_q0,
                           Point& out_q1, bool want_value) {
    out_q0 = Point{};
    out_q1 = Point{};
    Point mp, mq, r;
    point_midpoint(mp, p0, p1);
    point_midpoint(mq, q0, q1);
    point_subtract(r, mq, mp);
    const double rho = point_length(r);
    Point dc, fe;
    point_subtract(dc, p1, p0);
    point_subtract(fe, q1, q0);
    const double mag_dc = point_length(dc), mag_fe = point_length(fe);
    // Coinciding midpoints have no direction between them, and a segment of zero
    // length (coincident beads, a one-bead component) none along it: such a pair
    // does not interact.
    if (!(rho >= kSymmetryDegenerate && mag_dc >= kSymmetryDegenerate && mag_fe >= kSymmetryDegenerate))
        return 0.0;
    Point rhat, dc_hat, fe_hat;
    point_scale(rhat, r, 1.0 / rho);
    point_scale(dc_hat, dc, 1.0 / mag_dc);
    point_scale(fe_hat, fe, 1.0 / mag_fe);

    const double cos_alpha = point_dot(dc_hat, rhat);
    const double s = 1.0 - cos_alpha * cos_alpha;
    if (s < 1e-4) return 0.0;
    const double sin_alpha = std::sqrt(s);
    const double k = mag_dc * sin_alpha * mag_fe * prm::syfmag / (rho * rho);
    Point c;
    point_scale(c, rhat, prm::sytmag * k / rho);
    point_add(out_q0, out_q0, c);
    point_add(out_q1, out_q1, c);

    double cos_beta = point_dot(fe_hat, rhat);
    Point up{}, that{};
    if (std::fabs(cos_beta) >= 1e-5) {
        point_cross(up, rhat, fe_hat);
        if (cos_beta < 0)
            point_cross(that, up, fe_hat);
        else
            point_cross(that, fe_hat, up);
        cos_beta = std::fabs(cos_beta);
        if (std::fabs(that.x) > 1e-5 || std::fabs(that.y) > 1e-5 || std::fabs(that.z) > 1e-5) {
            point_unit(that, that);
            point_scale(c, that, k * cos_beta * prm::syrmag);
            point_add(out_q1, out_q1, c);
            point_subtract(out_q0, out_q0, c);
        } else if (prm::Debug) {
            print_printf("found zero `that', cos_beta = %f\n", cos_beta);
        }
    }
    point_scale(out_q0, out_q0, 0.01);
    point_scale(out_q1, out_q1, 0.01);
    if (prm::Debug > 1000) {
        print_symmetry_trace("rhat", rhat);
        print_symmetry_trace("rho", rho);
        print_symmetry_trace("cos_alpha", cos_alpha);
        print_symmetry_trace("sin_alpha", sin_alpha);
        print_symmetry_trace("mag_dc", mag_dc);
        print_symmetry_trace("mag_fe", mag_fe);
        print_symmetry_trace("dc", dc);
        print_symmetry_trace("K", k);
        print_symmetry_trace("fe", fe);
        print_symmetry_trace("up", up);
        print_symmetry_trace("cos_beta", cos_beta);
        print_symmetry_trace("that", that);
        print_symmetry_trace("force0", out_q0);
        print_symmetry_trace("force1", out_q1);
    }
    if (!want_value) return 0.0;
    const double sin2_beta = 1.0 - cos_beta * cos_beta;
    return sin2_beta < 1e-5 ? 0.0 : k * std::sqrt(sin2_beta);
}

void add_symmetry_forces() {
    const int n = model::bead_count;
    for (int i = 0; i < n; i++) {
        const Point& p0 = model::bead_positions[i];
        const Point& p1 = model::bead_positions[model::bead_next[i]];
        for (int j = 0; j < n; j++) {
            if (j == i) continue;
            const int nj = model::bead_next[j];
            Point f0, f1;
            symmetry_pair_force(p0, p1, model::bead_positions[j], model::bead_positions[nj], f0, f1, false);
            point_add(model::bead_forces[j], model::bead_forces[j], f0);
            point_add(model::bead_forces[nj], model::bead_forces[nj], f1);
        }
    }
}

// ---------------------------------------------------------------------------
// Mouse pull, drag, damping

void add_pull_force() {
    if (pulled_bead >= 0 && pulled_bead < model::bead_count) model::bead_forces[pulled_bead] = pull_vector;
}

void add_drag_force() {
    static double last_clock = 0.0;
    const double previous = last_clock;
    last_clock = program_clock_now();
    if (drag_select_mode_hook) drag_select_mode_hook(1);
    if (grabbed_bead < 0 || grabbed_bead >= model::bead_count) return;
    Point& target = model::bead_positions[model::bead_capacity];
    if (ray_drag_active) {
        const double step = ray_drag_direction_sign * (last_clock - previous) * 10.0;
        target.x += drag_ray_direction.x * step;
        target.y += drag_ray_direction.y * step;
        target.z += drag_ray_direction.z * step;
    }
    const double s = prm::dragmag * 0.33333;
    Point d;
    point_subtract(d, model::bead_positions[grabbed_bead], target);
    model::bead_forces[grabbed_bead].x -= d.x * s;
    model::bead_forces[grabbed_bead].y -= d.y * s;
    model::bead_forces[grabbed_bead].z -= d.z * s;
}

void add_velocity_damping() {
    const double m = prm::velmag;
    for (int i = 0; i < model::bead_count; i++) {
        model::bead_forces[i].x -= m * model::bead_velocities[i].x;
        model::bead_forces[i].y -= m * model::bead_velocities[i].y;
        model::bead_forces[i].z -= m * model::bead_velocities[i].z;
    }
}
