// The threaded relaxation step: the same bits at every thread count, and the threaded
// collision procedure deciding every move as the sequential one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/random.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/physics_test_support.h"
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
            refused.push_back(rejected_move_count);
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
            collision_mode = mode;
            set_relaxation_thread_count(std::max(threads, 1));
            if (threads == 0) {
                dynamics_mode = 3;  // keeps the move function set here
                relax_move_function = sequential_damped_move;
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
        for (int c = 0; c < component_count; c++)
            for (int b = component_table[c].first_bead; b <= component_table[c].last_bead; b++)
                bead_positions[b].x += spread * 1000.0 * (c % 3);
        unit_masses();
        self_avoid_slots[3] = 0;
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
            dynamics_mode = 3;  // keeps the move function set here
            if (threads == 0)
                relax_move_function = undamped ? sequential_undamped_move : sequential_damped_move;
            else
                relax_move_function = undamped ? undamped_step_move : damped_step_move;
            sRand(1022);  // the same thermal kicks in every run
            // between steps a bead jumps next to another strand, and close grows: what
            // the step knew of the link before must not hide the new neighbours
            std::vector<int> refused = run(30);
            ASSERT_GT(bead_count, 41);
            point_midpoint(bead_positions[5], bead_positions[40], bead_positions[41]);
            bead_positions[5].z += 0.05;
            const std::vector<int> later = run(15);
            prm::close = 0.3;
            const std::vector<int> last = run(15);
            refused.insert(refused.end(), later.begin(), later.end());
            refused.insert(refused.end(), last.begin(), last.end());
            if (threads == 0) {
                reference = positions(), reference_refused = refused;
                int total = 0, moved = 0;
                for (int r : refused) total += r, moved += bead_count - r;
                EXPECT_GT(total, 500);  // crowded: many refusals, and many moves too
                EXPECT_GT(moved, 500);
                continue;
            }
            EXPECT_TRUE(same_points(reference, positions()));
            EXPECT_EQ(reference_refused, refused);
        }
    }
}

// The repulsion alone, over links whose sizes cut the lanes and the parts unevenly.
TEST_F(ThreadedRelaxationTest, RepulsionIsTheSameAtEveryThreadCount) {
    for (int n : {5, 67, 130, 1001}) {
        SCOPED_TRACE(n);
        SetUp();
        store_test::fresh_store(1100, 4);
        sRand(n);
        std::vector<Point> a(n / 3), b(n - n / 3);
        for (Point& p : a) point_random_in_cube(p, 2.0);
        for (Point& p : b) point_random_in_cube(p, 2.0);
        add_component(a, true);
        add_component(b, false);
        derive_force_coefficients();
        std::vector<Point> first;
        for (int threads : {1, 3, 8}) {
            set_relaxation_thread_count(threads);
            for (int k = 0; k < bead_count; k++) bead_forces[k] = Point{};
            add_elec_forces();
            add_aelec_forces();
            if (threads == 1)
                first = std::vector<Point>(bead_forces, bead_forces + bead_count);
            else
                EXPECT_TRUE(same_points(first, std::vector<Point>(bead_forces, bead_forces + bead_count)))
                    << threads;
        }
    }
}
