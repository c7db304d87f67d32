// The threaded relaxation step: the same bits at every thread count, and the threaded
// collision procedure deciding every move as the sequential one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/parameter_table.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/physics_test_support.h"
#include "physics/relaxation.h"
#include "physics/relaxation_threads.h"

using physics_test::positions;
using physics_test::RelaxationTest;
using physics_test::same_points;
using store_test::add_component;

namespace {

// The damped integrator under another name: the step cannot vouch for a move function
// it does not know, so with this one in force it runs the sequential procedure.
void sequential_damped_move(int b, Point& out) { damped_step_move(b, out); }
void sequential_undamped_move(int b, Point& out) { undamped_step_move(b, out); }

// A (p, q) torus knot of n beads on a torus of radii 3 and 1.2, scaled so that edges
// are about edge long.
std::vector<Point> torus_knot(int n, int p, int q, double edge) {
    std::vector<Point> points(n);
    double length = 0;
    auto at = [&](int k) {
        const double t = 2 * M_PI * k / n;
        const double r = 3 + 1.2 * std::cos(q * t);
        return Point{r * std::cos(p * t), r * std::sin(p * t), 1.2 * std::sin(q * t)};
    };
    for (int k = 0; k < n; k++) length += point_distance(at(k), at(k + 1));
    for (int k = 0; k < n; k++) point_scale(points[k], at(k), edge * n / length);
    return points;
}

class ThreadedRelaxationTest : public RelaxationTest {
  protected:
    void TearDown() override {
        set_relaxation_thread_count(0);
        RelaxationTest::TearDown();
    }
    // Runs the steps and returns the refusals of every step.
    static std::vector<int> run(int n) {
        std::vector<int> refused;
        for (int k = 0; k < n; k++) {
            steps(1);
            refused.push_back(physics::rejected_move_count);
        }
        return refused;
    }
};

}  // namespace

// A 3000-bead knot, 100 steps, at 1, 2 and 8 threads, with the collision test (modes 2
// and 4) and without (mode 1): the same positions and refusals, bit for bit; with the
// test, also those of the sequential procedure (threads 0 here).
TEST_F(ThreadedRelaxationTest, ThreeThousandBeadRunIsTheSameAtEveryThreadCount) {
    for (unsigned mode : {2u, 4u, 1u}) {
        SCOPED_TRACE(mode);
        std::vector<Point> first;
        std::vector<int> first_refused;
        for (int threads : {0, 1, 2, 8}) {
            if (mode == 1 && threads == 0) continue;
            SCOPED_TRACE(threads);
            store_test::fresh_store(3100, 4);
            reset_relaxation_defaults();
            prm::verbose = 0;
            add_component(torus_knot(3000, 2, 3, 0.3), true);
            unit_masses();
            prm::close = 0.2;  // tight enough for refusals
            physics::collision_mode = mode;
            set_relaxation_thread_count(std::max(threads, 1));
            if (threads == 0) {
                physics::dynamics_mode = 3;  // keeps the move function set here
                physics::relax_move_function = sequential_damped_move;
            }
            const std::vector<int> refused = run(100);
            if (first.empty()) {
                first = positions(), first_refused = refused;
                int total = 0;
                for (int r : refused) total += r;
                if (mode != 1) {
                    EXPECT_GT(total, 0);
                }
                continue;
            }
            EXPECT_TRUE(same_points(first, positions()));
            EXPECT_EQ(first_refused, refused);
        }
    }
}

// A dense curve: every bead has more edges within close than its near-edge list may
// hold, so the threaded procedure asks the grid of each step; it must still decide every
// move as the sequential one does.
TEST_F(ThreadedRelaxationTest, DenseCurveDecidesAsTheSequentialProcedure) {
    std::vector<Point> first;
    std::vector<int> first_refused;
    for (int threads : {0, 1, 8}) {
        SCOPED_TRACE(threads);
        store_test::fresh_store(1700, 4);
        reset_relaxation_defaults();
        prm::verbose = 0;
        add_component(torus_knot(1200, 2, 3, 0.02), true);
        unit_masses();
        physics::self_avoid_slots[0] = 0;  // beads of one strand may pass close to each other
        // a second, coarser strand along the first, just farther than close above it
        std::vector<Point> above = torus_knot(400, 2, 3, 0.06);
        for (Point& p : above) p.z += 0.125;
        add_component(above, true);
        unit_masses();
        physics::collision_mode = 4;
        set_relaxation_thread_count(std::max(threads, 1));
        if (threads == 0) {
            physics::dynamics_mode = 3;
            physics::relax_move_function = sequential_damped_move;
        }
        const std::vector<int> refused = run(20);
        if (threads == 0) {
            first = positions(), first_refused = refused;
            int total = 0;
            for (int r : refused) total += r;
            EXPECT_GT(total, 0);
            continue;
        }
        EXPECT_TRUE(same_points(first, positions()));
        EXPECT_EQ(first_refused, refused);
    }
}

// A curve whose edges are much shorter than close is jammed: every move is refused and
// each step repeats the one before, so the threaded procedure keeps its refusals. What
// changes between steps (a bead put elsewhere, close, self-avoidance) must undo them.
TEST_F(ThreadedRelaxationTest, JammedCurveFollowsWhatChangesBetweenSteps) {
    std::vector<Point> first;
    std::vector<int> first_refused;
    for (int threads : {0, 1, 8}) {
        SCOPED_TRACE(threads);
        store_test::fresh_store(1700, 4);
        reset_relaxation_defaults();
        prm::verbose = 0;
        add_component(torus_knot(1500, 2, 3, 0.04), true);
        unit_masses();
        physics::collision_mode = 4;
        set_relaxation_thread_count(std::max(threads, 1));
        if (threads == 0) {
            physics::dynamics_mode = 3;
            physics::relax_move_function = sequential_damped_move;
        }
        std::vector<int> refused = run(6);
        // the edges beyond bead 700's neighbours leave: it and they stand where they stood
        for (int b : {696, 697, 698, 702, 703, 704}) model::bead_positions[b].z += 1.0;
        for (int r : run(6)) refused.push_back(r);
        prm::close = 0.03;
        for (int r : run(6)) refused.push_back(r);
        prm::close = 0.12;
        for (int r : run(6)) refused.push_back(r);
        physics::self_avoid_slots[0] = 0;
        for (int r : run(4)) refused.push_back(r);
        if (threads == 0) {
            first = positions(), first_refused = refused;
            EXPECT_EQ(first_refused.front(), 1500);  // jammed at first
            EXPECT_LT(first_refused.back(), 1500);
            continue;
        }
        EXPECT_TRUE(same_points(first, positions()));
        EXPECT_EQ(first_refused, refused);
    }
}

// Crowded random links with long moves: many moves depend on the moves before them.
// The threaded procedure must refuse and accept exactly what the sequential one does,
// for both integrators, open and closed components, one-bead components and components
// that may cross themselves; with the components together (a dense grid of cells) and
// far apart (a sparse one).
TEST_F(ThreadedRelaxationTest, ThreadedCollisionProcedureDecidesAsTheSequentialOne) {
    int spread = 0;
    auto build = [&spread] {
        sRand(30757);
        for (int c = 0; c < 7; c++) {
            std::vector<Point> walk;
            Point p;
            point_random_in_cube(p, 1.5);
            const int n = 2 + (int)random_integer(0, 60);
            for (int k = 0; k < n; k++) {
                Point d;
                point_random_unit(d);
                point_scale(d, d, 0.3);
                point_add(p, p, d);
                walk.push_back(p);
            }
            add_component(walk, c % 2 == 0);
        }
        add_component({{0, 0, 0}}, false);
        add_component({{0.2, 0.1, 0}, {0.3, 0.1, 0.05}}, false);
        for (int c = 0; c < model::component_count; c++)
            for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++)
                model::bead_positions[b].x += spread * 1000.0 * (c % 3);
        unit_masses();
        physics::self_avoid_slots[3] = 0;
        prm::close = 0.25;
        prm::max_dr = 0.3;
        prm::thermalforce = 1;  // moves in all directions
        prm::thfstrength = 2.0;
    };
    for (int variant = 0; variant < 4; variant++) {
        const int undamped = variant % 2;
        spread = variant / 2;
        SCOPED_TRACE(variant);
        std::vector<Point> reference;
        std::vector<int> reference_refused;
        for (int threads : {0, 1, 8}) {  // 0: the sequential procedure
            SCOPED_TRACE(threads);
            SetUp();
            build();
            set_relaxation_thread_count(threads == 0 ? 1 : threads);
            physics::dynamics_mode = 3;  // keeps the move function set here
            if (threads == 0)
                physics::relax_move_function = undamped ? sequential_undamped_move : sequential_damped_move;
            else
                physics::relax_move_function = undamped ? undamped_step_move : damped_step_move;
            sRand(1022);  // the same thermal kicks in every run
            // between steps a bead jumps next to another strand, and close grows: what
            // the step knew of the link before must not hide the new neighbours
            std::vector<int> refused = run(30);
            ASSERT_GT(model::bead_count, 41);
            point_midpoint(model::bead_positions[5], model::bead_positions[40], model::bead_positions[41]);
            model::bead_positions[5].z += 0.05;
            const std::vector<int> later = run(15);
            prm::close = 0.3;
            const std::vector<int> last = run(15);
            refused.insert(refused.end(), later.begin(), later.end());
            refused.insert(refused.end(), last.begin(), last.end());
            if (threads == 0) {
                reference = positions(), reference_refused = refused;
                int total = 0, moved = 0;
                for (int r : refused) total += r, moved += model::bead_count - r;
                EXPECT_GT(total, 500);  // crowded: many refusals, and many moves too
                EXPECT_GT(moved, 500);
                continue;
            }
            EXPECT_TRUE(same_points(reference, positions()));
            EXPECT_EQ(reference_refused, refused);
        }
    }
}

// The repulsion of the whole link in the kernel's fixed order of sums, pair by pair:
// F(i) = M(i) + S(i), M(i) the chain 0 - p(0, i) - p(1, i) - ... over the earlier beads
// that are not neighbours, S(i) the row sum over the later ones, range by range between
// the excluded neighbours: four lanes take j = start + 4m + l, are added as
// (l0 + l1) + (l2 + l3), the range's last few pairs follow one by one.
std::vector<Point> repulsion_in_sweep_order(double cutoff2, bool cutoff) {
    const int n = model::bead_count;
    const double elec = physics::relax_elec, e = physics::relax_elec_exponent;
    auto law = [e](double r2) {
        if (e == 1.5) return r2 * std::sqrt(r2);
        if (e == 3.0) return r2 * r2 * r2;
        if (e == 4.0) return (r2 * r2) * (r2 * r2);
        return std::pow(r2, e);
    };
    auto pair = [&](int i, int j, double* d) {
        const double dx = model::bead_positions[i].x - model::bead_positions[j].x,
                     dy = model::bead_positions[i].y - model::bead_positions[j].y,
                     dz = model::bead_positions[i].z - model::bead_positions[j].z;
        const double r2 = dx * dx + dy * dy + dz * dz;
        double f = elec / law(r2 < 0.01 ? 0.01 : r2);
        if (cutoff && !(r2 <= cutoff2)) f = 0.0;
        d[0] = dx * f, d[1] = dy * f, d[2] = dz * f;
    };
    std::vector<Point> out(n);
    for (int i = 0; i < n; i++) {
        double m[3] = {0, 0, 0}, s[3] = {0, 0, 0}, p[3];
        for (int k = 0; k < i; k++) {
            if (k == model::bead_next[i] || k == model::bead_prev[i]) continue;
            pair(k, i, p);
            for (int a = 0; a < 3; a++) m[a] -= p[a];
        }
        int lo = model::bead_next[i] > i ? model::bead_next[i] : n,
            hi = model::bead_prev[i] > i ? model::bead_prev[i] : n;
        if (lo > hi) std::swap(lo, hi);
        if (lo == hi) hi = n;
        std::vector<std::pair<int, int>> ranges = {{i + 1, lo}};
        if (lo < n) ranges.push_back({lo + 1, hi});
        if (hi < n) ranges.push_back({hi + 1, n});
        for (auto [start, end] : ranges) {
            double lanes[3][4] = {}, t[3];
            int j = start;
            for (; j + 4 <= end; j += 4)
                for (int l = 0; l < 4; l++) {
                    pair(i, j + l, p);
                    for (int a = 0; a < 3; a++) lanes[a][l] += p[a];
                }
            for (int a = 0; a < 3; a++) t[a] = (lanes[a][0] + lanes[a][1]) + (lanes[a][2] + lanes[a][3]);
            for (; j < end; j++) {
                pair(i, j, p);
                for (int a = 0; a < 3; a++) t[a] += p[a];
            }
            for (int a = 0; a < 3; a++) s[a] += t[a];
        }
        double f[3];
        for (int a = 0; a < 3; a++) f[a] = m[a], f[a] += s[a];
        out[i] = Point{f[0], f[1], f[2]};
    }
    return out;
}

// The repulsion as a plain sum in long double, each pair by the same law.
std::vector<Point> repulsion_in_long_double(double cutoff2, bool cutoff) {
    const int n = model::bead_count;
    const long double elec = physics::relax_elec, e = physics::relax_elec_exponent;
    std::vector<long double> f(3 * n, 0.0L);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++) {
            if (j == model::bead_next[i] || j == model::bead_prev[i]) continue;
            const long double dx = (long double)model::bead_positions[i].x - model::bead_positions[j].x,
                              dy = (long double)model::bead_positions[i].y - model::bead_positions[j].y,
                              dz = (long double)model::bead_positions[i].z - model::bead_positions[j].z;
            const long double r2 = dx * dx + dy * dy + dz * dz;
            if (cutoff && !(r2 <= cutoff2)) continue;
            const long double g = elec / std::pow(r2 < 0.01L ? 0.01L : r2, e);
            f[3 * i] += dx * g, f[3 * i + 1] += dy * g, f[3 * i + 2] += dz * g;
            f[3 * j] -= dx * g, f[3 * j + 1] -= dy * g, f[3 * j + 2] -= dz * g;
        }
    std::vector<Point> out(n);
    for (int i = 0; i < n; i++) out[i] = Point{(double)f[3 * i], (double)f[3 * i + 1], (double)f[3 * i + 2]};
    return out;
}

// The repulsion alone, over links whose sizes cut the lanes, the parts and the slabs
// unevenly, with the usual power laws, another one and the cut-off form: at every thread
// count the same bits; the forces of the fixed order above, bit for bit, while the link
// is one slab, and the plain sum to rounding when it is cut into slabs.
TEST_F(ThreadedRelaxationTest, RepulsionIsTheSameAtEveryThreadCount) {
    for (double power : {5.0, 2.0, 7.0, 4.3}) {
        for (int n : {5, 67, 130, 191, 192, 1001}) {
            SCOPED_TRACE(n);
            SCOPED_TRACE(power);
            SetUp();
            store_test::fresh_store(1100, 4);
            sRand(n);
            std::vector<Point> a(n / 3), b(n - n / 3);
            for (Point& p : a) point_random_in_cube(p, 2.0);
            for (Point& p : b) point_random_in_cube(p, 2.0);
            add_component(a, true);
            add_component(b, false);
            prm::power = power;
            prm::aelmag = 1.5;  // the cut-off falls among the pairs
            derive_force_coefficients();
            for (bool cutoff : {false, true}) {
                SCOPED_TRACE(cutoff);
                const double cutoff2 = prm::aelmag * prm::aelmag;
                const bool one_slab = n < 192;
                std::vector<Point> want;
                if (one_slab) want = repulsion_in_sweep_order(cutoff2, cutoff);
                const std::vector<Point> plain = repulsion_in_long_double(cutoff2, cutoff);
                for (int threads : {1, 2, 3, 8}) {
                    set_relaxation_thread_count(threads);
                    for (int k = 0; k < model::bead_count; k++) model::bead_forces[k] = Point{};
                    cutoff ? add_aelec_forces() : add_elec_forces();
                    const std::vector<Point> got(model::bead_forces, model::bead_forces + model::bead_count);
                    if (want.empty()) want = got;
                    EXPECT_TRUE(same_points(want, got)) << threads;
                    double worst = 0, scale = 0;
                    for (int k = 0; k < n; k++) {
                        worst = std::max(worst, point_distance(got[k], plain[k]));
                        scale = std::max(scale, point_length(plain[k]));
                    }
                    EXPECT_LE(worst, 1e-11 * std::max(scale, 1.0)) << threads;
                }
            }
        }
    }
}
