// The move engine: the stationary law of BFACF from the unit square against the known
// polygon counts, seeded runs of every method keeping the knot consistent, and the
// move rules of the small cases.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/random.h"
#include "lattice/lattice_moves.h"
#include "lattice_support.h"

using namespace lattice;
using namespace lattice_test;

namespace {

// Lengths of BFACF samples taken every `spacing` attempts from the square, in batches,
// so that the spread of the batch estimates gives a tolerance fitted to the sample size
// with the correlation between samples included.
struct LawEstimate {
    double mean = 0, mean_error = 0;
    double ratio6 = 0, ratio6_error = 0;
    double ratio8 = 0, ratio8_error = 0;
};

double spread_error(const std::vector<double>& batch) {
    double m = 0, v = 0;
    for (double b : batch) m += b;
    m /= batch.size();
    for (double b : batch) v += (b - m) * (b - m);
    v /= batch.size() - 1;
    return std::sqrt(v / batch.size());
}

LawEstimate sample_square(double z, int batches, int per_batch, int spacing) {
    auto knot = knot_from_text(kSquare);
    set_knot_fugacity(*knot, z);
    std::vector<double> means, ratios6, ratios8;
    long long total = 0, n4 = 0, n6 = 0, n8 = 0, samples = 0;
    for (int b = 0; b < batches; ++b) {
        long long sum = 0, c4 = 0, c6 = 0, c8 = 0;
        for (int s = 0; s < per_batch; ++s) {
            for (int i = 0; i < spacing; ++i) perform_move(*knot);
            int n = knot->edge_count;
            sum += n;
            c4 += n == 4;
            c6 += n == 6;
            c8 += n == 8;
        }
        means.push_back((double)sum / per_batch);
        ratios6.push_back((double)c6 / c4);
        ratios8.push_back((double)c8 / c4);
        total += sum;
        n4 += c4;
        n6 += c6;
        n8 += c8;
        samples += per_batch;
    }
    return {(double)total / samples, spread_error(means), (double)n6 / n4,
            spread_error(ratios6),   (double)n8 / n4,     spread_error(ratios8)};
}

// Within one knot type the chain visits a polygon of n edges with weight n z^n; there
// are 3, 22 and 207 polygons of 4, 6 and 8 edges per site, so P6/P4 = 11 z^2 and
// P8/P4 = 138 z^4, and the mean length follows from the series.
TEST(LatticeMoves, StationaryLawFromTheSquare) {
    struct Case {
        double z, mean;
    } cases[] = {{0.1, 4.258}, {0.15, 4.762}};
    for (const Case& c : cases) {
        SCOPED_TRACE("z = " + std::to_string(c.z));
        sRand(1234);
        LawEstimate e = sample_square(c.z, 50, 4000, 50);
        EXPECT_NEAR(e.mean, c.mean, 4 * e.mean_error + 0.0005);
        EXPECT_NEAR(e.ratio6, 11 * c.z * c.z, 4 * e.ratio6_error);
        EXPECT_NEAR(e.ratio8, 138 * std::pow(c.z, 4), 4 * e.ratio8_error);
        // The tolerance stays tight enough to tell the law from its neighbours.
        EXPECT_LT(e.mean_error, 0.01);
        EXPECT_LT(e.ratio6_error, 0.03 * c.z * c.z * 11);
    }
}

// The 2 x 2 square EENNWWSS: its corners can flip inward.
const char* kTwoSquare = "0 0 0\n1 0 0\n2 0 0\n2 1 0\n2 2 0\n1 2 0\n0 2 0\n0 1 0\n";

struct MethodCase {
    const char* name;
    int method;
    std::string text;
    bool obstacle;
};

// Every attempt leaves a consistent knot whose vertices and the obstacle are exactly the
// taken sites, and the pool regions in order.
TEST(LatticeMoves, SeededRunsStayConsistent) {
    LatticeSizeGuard size(16);
    const std::string two = rectangle_text(3) + "\n" + "0 3 0\n1 3 0\n1 4 0\n0 4 0\n";
    const MethodCase cases[] = {
        {"BFACF, two components and an obstacle", kMethodBFACF, two, true},
        {"BFACFq", kMethodBFACFq, two, false},
        {"KJC", kMethodKJC, kTwoSquare, false},
        {"corners only", kMethodMove0, kTwoSquare, false},
        {"marked edges", kMethodBFACFx, rectangle_text(4), false},
        {"pivot", kMethodPivot, rectangle_text(6), false},
    };
    for (const MethodCase& c : cases) {
        SCOPED_TRACE(c.name);
        sRand(77);
        auto knot = knot_from_text(c.text, false, 2000);
        ASSERT_TRUE(knot);
        set_knot_fugacity(*knot, 0.2);
        long long obstacles = 0;
        if (c.obstacle) {
            knot->recentre_allowed = 0;
            site_at(*knot, {3, 3, 3}) = 1;
            obstacles = 1;
        }
        if (c.method == kMethodBFACFq) init_q_probs(*knot, 1000, false, 0.2, 1.5);
        if (c.method == kMethodBFACFx) {
            ASSERT_TRUE(init_plattice(*knot));
        }
        LatticeStep step = lattice_step_for_method(c.method);
        int moved = 0;
        for (int i = 0; i < 20000; ++i) {
            moved += step(*knot);
            int code = validate_lattice_knot(*knot);
            long long taken = taken_sites(*knot);
            if (code != 0 || taken != vertex_count(*knot) + obstacles) {
                ADD_FAILURE() << "attempt " << i << ": code " << code << ", " << taken << " sites taken";
                break;
            }
        }
        EXPECT_GT(moved, 100);
        for (int i = 0; i < knot->pool_size; ++i) ASSERT_EQ(knot->edge_pool[i]->pool_index, i);
        EXPECT_LE(knot->edge_count, knot->pool_size - 1);
        if (c.obstacle) {
            EXPECT_EQ(site_at(*knot, {3, 3, 3}), 1);
        }
    }
}

// With q = 1 the length-dependent rows equal the fugacity's probabilities, so the two
// methods make the same moves from the same seed.
TEST(LatticeMoves, LengthTableWithUnitQFollowsBFACF) {
    auto plain = knot_from_text(rectangle_text(3));
    auto table = knot_from_text(rectangle_text(3));
    set_knot_fugacity(*plain, 0.2);
    set_knot_fugacity(*table, 0.2);
    init_q_probs(*table, 16008, false, 0.2, 1.0);
    const double* row = &table->q_table[8 * 40];
    const _comp& c = *plain->first_component;
    EXPECT_NEAR(row[0], c.p_plus2, 1e-12);
    EXPECT_NEAR(row[1], c.p_zero, 1e-12);
    EXPECT_NEAR(row[2], c.p_minus2, 1e-12);
    EXPECT_NEAR(row[5], c.t_u_turn, 1e-12);
    std::vector<bool> a, b;
    sRand(5);
    for (int i = 0; i < 5000; ++i) a.push_back(perform_move(*plain));
    sRand(5);
    for (int i = 0; i < 5000; ++i) b.push_back(perform_move_q(*table));
    EXPECT_EQ(a, b);
    EXPECT_EQ(plain->edge_count, table->edge_count);
    EXPECT_EQ(plain->plus2_moves, table->plus2_moves);
    EXPECT_EQ(plain->zero_moves, table->zero_moves);
}

TEST(LatticeMoves, SmallCasesFollowTheRules) {
    // The square: every edge is a U and too short to shrink.
    auto square = knot_from_text(kSquare);
    set_knot_fugacity(*square, 0.0);
    sRand(3);
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(perform_move(*square));
    EXPECT_EQ(square->edge_count, 4);

    // z = 0: straight edges never move, every U collapses until the square is left.
    auto rect = knot_from_text(rectangle_text(5));
    set_knot_fugacity(*rect, 0.0);
    for (int i = 0; i < 5000 && rect->edge_count > 4; ++i) perform_move(*rect);
    EXPECT_EQ(rect->edge_count, 4);
    EXPECT_EQ(rect->plus2_moves, 0);
    EXPECT_EQ(validate_lattice_knot(*rect), 0);

    // A component at its upper limit takes one more +2 move, never two.
    auto limited = knot_from_text(kSquare);
    set_knot_fugacity(*limited, 0.3);
    clk_set_nedge_limit(*limited, 0, 4, -1);
    for (int i = 0; i < 2000; ++i) perform_move(*limited);
    EXPECT_LE(limited->edge_count, 6);
    EXPECT_GT(limited->plus2_moves, 0);

    // Frozen everywhere: no method attempts anything, and no draw is made.
    auto frozen = knot_from_text(kSquare);
    set_knot_fugacity(*frozen, 0.2);
    freeze_component(*frozen, 0, true);
    sRand(9);
    int state = random_get_state();
    for (int method : {1, 2, 4, 16, 32}) EXPECT_FALSE(lattice_step_for_method(method)(*frozen));
    EXPECT_EQ(random_get_state(), state);
}

TEST(LatticeMoves, OpenWalkKeepsItsEnds) {
    auto knot = knot_from_text("0 0 0\n1 0 0\n2 0 0\n3 0 0\n4 0 0\n5 0 0\n");
    ASSERT_TRUE(knot);
    _comp& c = *knot->first_component;
    set_knot_fugacity(*knot, 0.2);
    // In knot coordinates: recentring may move the whole walk in the box.
    auto near_end = [&] { return point_minus(c.first_edge->start, knot->origin); };
    auto far_end = [&] { return point_minus(edge_end(c.last_edge), knot->origin); };
    IntPoint first = near_end(), far = far_end();
    sRand(11);
    int moved = 0;
    for (int i = 0; i < 20000; ++i) moved += perform_move(*knot);
    EXPECT_GT(moved, 0);
    EXPECT_TRUE(same_point(near_end(), first));
    EXPECT_TRUE(same_point(far_end(), far));
    EXPECT_EQ(taken_sites(*knot), vertex_count(*knot));
    // The pivot refuses open walks outright.
    for (int i = 0; i < 200; ++i) EXPECT_FALSE(perform_move_pivot(*knot));
}

TEST(LatticeMoves, PivotGivesUpWithoutAPair) {
    // No two movable edges of the square lie four apart on one line.
    auto square = knot_from_text(kSquare);
    sRand(2);
    int before = random_get_state();
    EXPECT_FALSE(perform_move_pivot(*square));
    EXPECT_NE(random_get_state(), before);
    EXPECT_EQ(validate_lattice_knot(*square), 0);
    int a = 0;
    _edge* e = square->first_component->first_edge;
    EXPECT_TRUE(bad_pivot_choice(&a, e, e->next->next));
}

}  // namespace

namespace {

// Sites holding 2 are no obstacle to the corner and length moves, but the pivot takes
// any nonzero site as taken and, refused, leaves every site as it was.
TEST(LatticeMoves, TransientSitesBlockOnlyThePivot) {
    LatticeSizeGuard size(16);
    auto knot = knot_from_text(rectangle_text(6));
    ASSERT_TRUE(knot);
    knot->recentre_allowed = 0;
    for (long long i = 0; i < lattice_size_total; ++i)
        if (knot->occupancy[i] == 0) knot->occupancy[i] = 2;
    std::vector<unsigned char> before(knot->occupancy.get(), knot->occupancy.get() + lattice_size_total);
    sRand(21);
    for (int i = 0; i < 3000; ++i) perform_move_pivot(*knot);
    std::vector<unsigned char> after(knot->occupancy.get(), knot->occupancy.get() + lattice_size_total);
    EXPECT_TRUE(before == after);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);

    set_knot_fugacity(*knot, 0.2);
    int moved = 0;
    for (int i = 0; i < 3000; ++i) moved += perform_move(*knot);
    EXPECT_GT(moved, 100);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
}

// The marked-edge method keeps one mark per axis and (x, y): edges of one axis above
// each other exclude each other.
TEST(LatticeMoves, MarksIgnoreHeight) {
    auto knot = knot_from_text(kSquare);
    ASSERT_TRUE(init_plattice(*knot));
    const _edge* east = knot->first_component->first_edge;
    ASSERT_EQ(east->direction, kEast);
    IntPoint above = point_plus(east->start, {0, 0, 5});
    EXPECT_TRUE(plattice_occupied(*knot, above, kEast));
    EXPECT_TRUE(plattice_occupied(*knot, point_plus(above, {1, 0, 0}), kWest));  // the same edge walked back
    EXPECT_FALSE(plattice_occupied(*knot, above, kUp));
    EXPECT_FALSE(plattice_occupied(*knot, point_plus(above, {0, 2, 0}), kEast));
}

}  // namespace

namespace {

// The critical fugacity of the unknot is 1/mu = 0.21349...: above it the square grows
// without bound, below it stays short.
TEST(LatticeMoves, GrowthAroundTheCriticalFugacity) {
    struct Case {
        double z;
        int attempts;
        int bound;
        bool above;
    } cases[] = {{0.25, 1000000, 5000, true}, {0.19, 10000000, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("z = " + std::to_string(c.z));
        sRand(4242);
        auto knot = knot_from_text(kSquare, false, lattice_pool_size(0));
        set_knot_fugacity(*knot, c.z);
        int longest = 0;
        for (int i = 0; i < c.attempts; ++i) {
            perform_move(*knot);
            if (knot->edge_count > longest) longest = knot->edge_count;
        }
        if (c.above)
            EXPECT_GT(longest, c.bound);
        else
            EXPECT_LT(longest, c.bound);
        EXPECT_EQ(validate_lattice_knot(*knot), 0);
    }
}

}  // namespace

namespace {

// Once obstacles hold the knot in place, a run of pivots keeps it there: the taken sites
// stay the knot's and the obstacle's, and the box never moves under the knot.
TEST(LatticeMoves, PivotKeepsItsPlaceAmongObstacles) {
    LatticeSizeGuard size(24);
    auto knot = knot_from_text(rectangle_text(8));
    ASSERT_TRUE(knot);
    knot->recentre_allowed = 0;
    site_at(*knot, {3, 3, 3}) = 1;
    IntPoint origin = knot->origin;
    sRand(8);
    int moved = 0;
    for (int i = 0; i < 5000; ++i) moved += perform_move_pivot(*knot);
    EXPECT_GT(moved, 50);
    EXPECT_TRUE(same_point(knot->origin, origin));
    EXPECT_EQ(site_at(*knot, {3, 3, 3}), 1);
    EXPECT_EQ(taken_sites(*knot), vertex_count(*knot) + 1);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
}

}  // namespace

namespace {

// A pivot never carries a frozen edge along with the walk it turns.
TEST(LatticeMoves, PivotLeavesFrozenEdgesInPlace) {
    auto knot = knot_from_text(rectangle_text(8));
    ASSERT_TRUE(knot);
    ASSERT_TRUE(freeze_edge_at(*knot, {4, 1, 0}));
    const _edge* frozen = knot->edge_pool[0];
    IntPoint start = point_minus(frozen->start, knot->origin);
    int direction = frozen->direction;
    sRand(31);
    int moved = 0;
    for (int i = 0; i < 5000; ++i) {
        moved += perform_move_pivot(*knot);
        ASSERT_TRUE(same_point(point_minus(frozen->start, knot->origin), start)) << "attempt " << i;
        ASSERT_EQ(frozen->direction, direction) << "attempt " << i;
    }
    EXPECT_GT(moved, 50);
    EXPECT_EQ(validate_lattice_knot(*knot), 0);
}

}  // namespace
