// Linking facts of the Hopf circles and ring chains from a small crossing list of the
// xy projection, the edge lengths of hedgehogs and spools, and the constructions that
// must leave the link alone when they refuse or fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "construct/coordinate_transforms.h"
#include "construct/helices.h"
#include "construct/hopf_chains.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

// One crossing of the xy projection between two edges (given by their first beads):
// sign +1 when the under strand points to the left of the over strand.
struct Crossing {
    int over_component, under_component;
    int sign;
};

// Scans the component table, whose bead ranges include both ends: first bead 10 and last bead 19
// mean ten beads. A bead outside every range gives -1, which linking_numbers would store under a
// key of its own.
int component_of(int bead) {
    for (int c = 0; c < model::component_count; c++)
        if (bead >= model::component_table[c].first_bead && bead <= model::component_table[c].last_bead)
            return c;
    return -1;
}

// Every crossing of edges of the link in the xy projection (inputs in general position).
std::vector<Crossing> crossing_list() {
    std::vector<std::pair<int, int>> edges;  // (from, to)
    // A closed component of n beads gives n edges and an open one n - 1, because the edge from the
    // last bead back to the first is added only when closed is set.
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        for (int b = k.first_bead; b < k.last_bead; b++) edges.emplace_back(b, b + 1);
        if (k.closed) edges.emplace_back(k.last_bead, k.first_bead);
    }
    std::vector<Crossing> out;
    // Each unordered pair of edges is solved once, so a crossing gives one entry in the list.
    // Doubling the beads makes about four times as many pairs.
    for (size_t i = 0; i < edges.size(); i++)
        for (size_t j = i + 1; j < edges.size(); j++) {
            const Point &a0 = model::bead_positions[edges[i].first],
                        &a1 = model::bead_positions[edges[i].second];
            const Point &b0 = model::bead_positions[edges[j].first],
                        &b1 = model::bead_positions[edges[j].second];
            const double dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
            // This is the z part of the cross product of the two projected directions, a times b.
            // It is zero for parallel edges, so the test below must come before the divisions.
            const double den = dax * dby - day * dbx;
            if (den == 0) continue;
            // s and t solve a0 + s * da = b0 + t * db in the plane. For a from (0, 0) to (2, 0)
            // and b from (1, -1) to (1, 1), den is 4 and both come out as 0.5, the middle of each
            // edge.
            const double s = ((b0.x - a0.x) * dby - (b0.y - a0.y) * dbx) / den;
            const double t = ((b0.x - a0.x) * day - (b0.y - a0.y) * dax) / den;
            // edges sharing a bead meet at their ends only
            if (s <= 1e-12 || s >= 1 - 1e-12 || t <= 1e-12 || t >= 1 - 1e-12) continue;
            const double za = a0.z + s * (a1.z - a0.z), zb = b0.z + t * (b1.z - b0.z);
            // Heights are compared at the crossing point, not at the beads, since an edge can
            // start below the other and still pass over it.
            const bool a_over = za > zb;
            // the cross product (over x under).z
            const double cross = a_over ? den : -den;
            const int ca = component_of(edges[i].first), cb = component_of(edges[j].first);
            out.push_back(Crossing{a_over ? ca : cb, a_over ? cb : ca, cross > 0 ? 1 : -1});
        }
    return out;
}

// Linking numbers of all pairs of components (i < j), from the crossing signs.
std::map<std::pair<int, int>, int> linking_numbers() {
    std::map<std::pair<int, int>, int> sums;
    // Starting each pair at 0 keeps components that do not cross in the map. The tests rely on
    // this when they count the pairs or expect 0 for rings that are not neighbours.
    for (int i = 0; i < model::component_count; i++)
        for (int j = i + 1; j < model::component_count; j++) sums[{i, j}] = 0;
    for (const Crossing& x : crossing_list()) {
        // Crossings of a component with itself say nothing about linking and would add a key {i,
        // i}.
        if (x.over_component == x.under_component) continue;
        const int i = std::min(x.over_component, x.under_component),
                  j = std::max(x.over_component, x.under_component);
        sums[{i, j}] += x.sign;
    }
    for (auto& [pair, sum] : sums) {
        // Two closed curves in general position cross an even number of times in a projection, so
        // signs of +1 and -1 add up to an even number. An odd sum means a crossing was missed or
        // counted twice. Half the sum is the linking number: two crossings of sign +1 give 1.
        EXPECT_EQ(sum % 2, 0) << "odd crossing sum between " << pair.first << " and " << pair.second;
        sum /= 2;
    }
    return sums;
}

// Gives each test an empty store, verbose at 0 so that exact comparisons of printed text are not
// upset by progress lines, and a fixed random seed so that random draws repeat from run to run.
struct Shapes : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store(20000, 1022);
        prm::verbose = 0;
        sRand(7);
    }
    void TearDown() override { fresh_store(); }
};

TEST_F(Shapes, TwoHopfCirclesLinkOnce) {
    run("hopf 90 0");
    ASSERT_EQ(model::component_count, 1);
    // the fibre over (90, 0) lies in the plane x = z
    for (int b = 0; b < model::bead_count; b++)
        EXPECT_NEAR(model::bead_positions[b].x, model::bead_positions[b].z, 1e-9);
    // With new at 0 the next hopf adds its circle to the link instead of replacing it, so the
    // component count goes from 1 to 2.
    run("new = 0");
    run("hopf 45 30");
    ASSERT_EQ(model::component_count, 2);
    EXPECT_EQ(std::abs(linking_numbers()[{0, 1}]), 1);
}

TEST_F(Shapes, HopfCirclesOfEveryBeadLinkPairwiseWithOneSign) {
    run("unknot 7");
    run("new = 0");
    // Without arguments hopf makes one circle for each bead of the current link. The circles take
    // the place of the unknot although new is 0: seven components are left, not eight.
    run("hopf");
    ASSERT_EQ(model::component_count, 7);
    EXPECT_EQ(model::bead_count, 7 * prm::N_torus);
    EXPECT_EQ(prm::new_, 0);  // restored
    const auto lk = linking_numbers();
    ASSERT_EQ(lk.size(), 21u);
    // The first pair sets the sign that the other pairs must share; the test leaves open which
    // sign that is.
    const int sign = lk.begin()->second;
    EXPECT_EQ(std::abs(sign), 1);
    for (const auto& [pair, value] : lk) EXPECT_EQ(value, sign) << pair.first << " and " << pair.second;
}

TEST_F(Shapes, HopfThroughThePoleIsRefusedBeforeAnythingChanges) {
    const std::string refusal = " *** the Hopf circle of the sphere's pole passes through infinity\n";
    // the last bead on the positive z axis, or at the origin: both have theta = 0, and
    // every circle before it was fine
    for (const Point pole : {Point{0, 0, 2}, Point{0, 0, 0}}) {
        run("unknot 6");
        model::bead_positions[5] = pole;
        // The snapshot has to follow the edit of bead 5, or the comparison would report the test's
        // own change.
        const StoreState before = StoreState::take();
        EXPECT_EQ(run("hopf"), refusal);
        EXPECT_TRUE(before.same_as_now());
    }
    const StoreState before = StoreState::take();
    // The first angle decides: 0 degrees and 720 degrees, two whole turns, reach the same pole,
    // whatever numbers come after it.
    for (const char* line : {"hopf 0 45", "hopf 0 0 5", "hopf 0 0 0", "hopf 720 10"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(line), refusal);
        EXPECT_TRUE(before.same_as_now());
    }
}

TEST_F(Shapes, ChainRingsLinkTheirNeighboursOnly) {
    // The rings turn by (h pi / n + pi / 2) each, h gaining a half for odd n: when the
    // whole turn is an odd multiple of pi the last ring meets the first reversed, and
    // that one pair links with the other sign.
    const struct {
        int rings;
        int halftwists;
        int flipped;
    } cases[] = {{4, 0, 0}, {5, 0, 1}, {6, 0, 1}, {6, 1, 0}, {7, 0, 0}, {12, 0, 0}, {12, 1, 1}};
    // The whole turn is h pi + n pi / 2. For 5 rings h is 0.5, giving 3 pi, an odd multiple, so
    // one pair is flipped; for 6 rings with one half twist it is pi + 3 pi = 4 pi, an even
    // multiple, so none is.
    for (const auto& c : cases) {
        const std::string line = "chain " + std::to_string(c.rings) + " 16 " + std::to_string(c.halftwists);
        SCOPED_TRACE(line);
        run(line);
        ASSERT_EQ(model::component_count, c.rings);
        const auto lk = linking_numbers();
        int positive = 0, negative = 0;
        for (const auto& [pair, value] : lk) {
            // The chain closes on itself, so the last ring and the first, n - 1 apart, are
            // neighbours too.
            const int gap = pair.second - pair.first;
            const bool neighbours = gap == 1 || gap == c.rings - 1;
            EXPECT_EQ(std::abs(value), neighbours ? 1 : 0) << pair.first << " and " << pair.second;
            if (neighbours) (value > 0 ? positive : negative)++;
        }
        // Taking the smaller count leaves open which sign the majority has. Six rings without half
        // twists split five to one, so the result is 1.
        EXPECT_EQ(std::min(positive, negative), c.flipped);
    }
}

TEST_F(Shapes, HedgehogEdgesHaveTheGivenLength) {
    // An odd bead count is rounded down, 7 to 6 and 31 to 30, and the edge length is 1 when the
    // line gives none.
    for (const auto& [line, beads, length] :
         {std::tuple{"hedgehog 7", 6, 1.0}, {"hedgehog 40 2.5", 40, 2.5}, {"hedgehog 31 0.3", 30, 0.3}}) {
        SCOPED_TRACE(line);
        run(line);
        ASSERT_EQ(model::bead_count, beads);
        EXPECT_EQ(model::component_table[0].closed, 1);
        // The index wraps, so the closing edge from the last bead to bead 0 is measured as well.
        for (int b = 0; b < beads; b++)
            EXPECT_NEAR(point_distance(model::bead_positions[b], model::bead_positions[(b + 1) % beads]),
                        length, 1e-9)
                << b;
    }
}

TEST_F(Shapes, SpoolStepsAreOneLongInsideTheSpool) {
    run("spool 300 8 1 0.2");
    ASSERT_EQ(model::bead_count, 300);
    // Stops one bead early, so the distance from the last bead back to the first is not required
    // to be 1.
    for (int b = 0; b + 1 < model::bead_count; b++)
        EXPECT_NEAR(point_distance(model::bead_positions[b], model::bead_positions[b + 1]), 1.0, 1e-9) << b;
    // The spool fills a ball of radius 8 around the origin with a hole of radius 1 along the z
    // axis, hence the full length for the outer bound and the distance in x and y for the inner
    // one. Bead 0 is left out of both bounds.
    for (int b = 1; b < model::bead_count; b++) {
        const Point& p = model::bead_positions[b];
        EXPECT_LE(point_length(p), 8.0 + 1e-9);
        EXPECT_GE(std::hypot(p.x, p.y), 1.0 - 1e-9);
    }
}

// The failures come from different stages: a count beyond what the store can grow to, radii in the
// wrong order (outer 2, inner 3), a count that is too small and a radius that does not parse. Each
// must keep the ten beads and the name.
TEST_F(Shapes, FailedHelixAndSpoolLeaveTheLink) {
    run("unknot 10");
    run("name ring");
    const StoreState before = StoreState::take();
    for (const auto& [line, report] :
         {std::pair{"helix 50000", " *** too many beads (50000) to make construction\n"},
          {"spool 200 2 3", " *** invalid parameters\n *** construction failed for some reason\n"},
          {"helix 3", " *** absurd number (3) of beads requested\n"},
          {"helix 10 1/x",
           " *** radius can be either a single number or of form "
           "INNERRADIUS/OUTERRADIUS\n"}}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(run(line), report);
        EXPECT_TRUE(before.same_as_now());
        ASSERT_NE(model::knot_name, nullptr);
        EXPECT_STREQ(model::knot_name, "ring");
    }
}

TEST_F(Shapes, HelixRepeatsThePreviousParameters) {
    run("helix 100 5/10 2 4");
    ASSERT_EQ(model::bead_count, 100);
    // The radius runs from 5 at the first bead to 10 at the last while z runs from -4 to 4, so the
    // last number of the line is half the height.
    EXPECT_NEAR(std::hypot(model::bead_positions[0].x, model::bead_positions[0].y), 5, 1e-9);
    EXPECT_NEAR(std::hypot(model::bead_positions[99].x, model::bead_positions[99].y), 10, 1e-9);
    EXPECT_NEAR(model::bead_positions[0].z, -4, 1e-9);
    EXPECT_NEAR(model::bead_positions[99].z, 4, 1e-9);
    EXPECT_STREQ(model::knot_name, "helix 5.000000/10.000000 2.000000 4.000000");
    // The three dots keep the radii, turns and height of the line before, while the bead count is
    // new. The last bead is now 49 and must reach the same end, radius 10 at z = 4.
    run("helix 50 ...");
    ASSERT_EQ(model::bead_count, 50);
    EXPECT_NEAR(std::hypot(model::bead_positions[49].x, model::bead_positions[49].y), 10, 1e-9);
    EXPECT_NEAR(model::bead_positions[49].z, 4, 1e-9);
}

TEST_F(Shapes, TransformsLeaveBeadsTheyCannotMap) {
    // legendre: the neighbours of bead 1 have equal x; the other beads get slopes
    add_component({{0, 0, 5}, {1, 1, 5}, {0, 2, 5}, {-1, 1, 5}}, true);
    // Every z starts at 5, so an untouched bead can be told from a mapped one. Beads 1 and 3 have
    // both neighbours at x = 0, where a slope would divide by zero; beads 0 and 2 have neighbours
    // at x = 1 and x = -1 with equal y, so their slope is 0.
    run("trform legendre 2");
    EXPECT_EQ(model::bead_positions[1].z, 5);
    EXPECT_EQ(model::bead_positions[3].z, 5);
    EXPECT_NEAR(model::bead_positions[0].z, 2 * (1 - 1) / (1 - (-1.0)), 1e-12);
    EXPECT_NEAR(model::bead_positions[2].z, 0, 1e-12);
    // toroidal: sigma = tau = 0 has no image
    fresh_store(200, 20);
    add_component({{0, 1, 0}, {1, 0, 1}, {2, 0, 0.5}}, true);
    run("trform toroidal 3");
    EXPECT_EQ(model::bead_positions[0].x, 0);
    EXPECT_EQ(model::bead_positions[0].y, 1);
    EXPECT_EQ(model::bead_positions[0].z, 0);
    // The same denominator explains the bead that stays: cosh 0 - cos 0 is 0. For bead 1 it is
    // about 1.0028, so q is about 2.99, x about 3.52 and z about 2.52.
    const double q = 3 / (std::cosh(1.0) - std::cos(1.0));
    EXPECT_NEAR(model::bead_positions[1].x, q * std::sinh(1.0), 1e-12);
    EXPECT_NEAR(model::bead_positions[1].z, q * std::sin(1.0), 1e-12);
}

// Every refusal reports and leaves the store, the name and the settings of the line
// exactly as they were.
TEST_F(Shapes, RefusalsLeaveTheLink) {
    // One trefoil serves the whole table, so a line that changed the link would also fail the
    // lines after it. The output is compared whole, and an empty report means that nothing may be
    // printed. The chain of 100000 rings of 100000 beads needs a count wider than 32 bits, since
    // its product is reported in full.
    run("torus 2 3 40");
    run("name trefoil");
    const StoreState before = StoreState::take();
    const struct {
        const char* line;
        const char* report;
    } cases[] = {
        {"lissa 3 2", " *** needs at least 3 arguments\n"},
        {"lissa 3 2 7 0.1 0.7 9", " *** too few beads\n"},
        {"2lissa 3 5 7 2 0.1 0.2 0.3 2", " *** too few beads\n"},
        {"line from 0 0 0 to 1 0 0 trim 0.5", " *** value of 0.500000 for trim too large\n"},
        {"line from 0 0 0 to 1 0 0 incr 0 1 0", " *** can't set from, to and incr at once\n"},
        {"chain 3", " *** can't make a chain with 3 components\n"},
        {"chain 6 3", " *** can't make chains with 3 beads in each ring\n"},
        {"chain 100000 100000", " *** too many beads (10000000000) to make construction\n"},
        {"hedgehog 5", " *** alarming number (5) of vertices requested\n"},
        {"hedgehog 50000", " *** too many beads (50000) to make construction\n"},
        {"arc 2", " *** ridiculous value of `2' for number of beads\n"},
        {"spool 3", " *** absurd number (3) of vertices requested\n"},
        {"nlorenz 4", ""},
        {"nlorenz setback 5", " *** no buffer allocated\n"},
        {"trform radcyl", " *** needs more arguments\n"},
        {"trform icosahedron 20", " *** bad value `20' for parameter\n"},
        {"trform foo", " *** unknown option `foo'\n"},
        {"swirl q 3", " *** unknown axis `q'\n"},
        {"skew 4 3", " *** bad value for parameter\n"},
        {"stretch w 1 2 3", " *** Usage: stretch [x|y|z] v1 v2 factor\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.report);
        EXPECT_TRUE(before.same_as_now());
        EXPECT_STREQ(model::knot_name, "trefoil");
    }
    // an orbit that leaves the finite numbers is refused, and the orbit's start stays
    run("nlorenz iter 1 1000");
    EXPECT_EQ(run("nlorenz 10"), " *** bead coordinates must stay finite numbers\n");
    EXPECT_TRUE(before.same_as_now());
    // Replaces the settings that make the orbit diverge, so that they do not reach a later nlorenz
    // command.
    run("nlorenz iter 20 0.001");
}

TEST(SquareToDisc, FoldsThePlane) {
    double x1, y1, x2, y2;
    // The results come back through the last two arguments, which hold nothing before the call.
    // Opposite points (1, 0) and (-1, 0) must land on one image, near (0.661, 0.662); the factor
    // 20 makes the tolerance 0.0005 in unscaled terms.
    square_to_disc_map(1, 0, x1, y1);
    square_to_disc_map(-1, 0, x2, y2);
    EXPECT_NEAR(x1 * 20, 13.22, 0.01);
    EXPECT_NEAR(y1 * 20, 13.24, 0.01);
    EXPECT_NEAR(x1, x2, 1e-12);
    EXPECT_NEAR(y1, y2, 1e-12);
}

}  // namespace

// ---------------------------------------------------------------------------
// Torus knots and reflections, read from the same crossing list of the xy projection.

namespace {

// Adds the signs of all crossings, including those of a component with itself. For a single closed
// curve the result does not depend on its direction, because reversing it turns both strands of
// each crossing.
int diagram_writhe() {
    int w = 0;
    for (const Crossing& x : crossing_list()) w += x.sign;
    return w;
}

// Over (true) or under along a one-component link, in the order the curve passes its
// crossings.
std::vector<bool> passages_along_the_curve() {
    // Each crossing is entered twice, once for either strand, with the edge number plus the
    // fraction along that edge as its place on the curve. The loops use edge numbers directly as
    // bead numbers and close the curve by the modulo, so component 0 must start at bead 0 and be
    // closed.
    std::vector<std::pair<double, bool>> passages;  // (bead + fraction, over)
    const Component& k = model::component_table[0];
    const int n = k.last_bead - k.first_bead + 1;
    for (int i = 0; i < n; i++)
        for (int j = i + 2; j < n; j++) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            const Point &a0 = model::bead_positions[i], &a1 = model::bead_positions[(i + 1) % n];
            const Point &b0 = model::bead_positions[j], &b1 = model::bead_positions[(j + 1) % n];
            const double dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
            const double den = dax * dby - day * dbx;
            if (den == 0) continue;
            const double s = ((b0.x - a0.x) * dby - (b0.y - a0.y) * dbx) / den;
            const double t = ((b0.x - a0.x) * day - (b0.y - a0.y) * dax) / den;
            if (s <= 0 || s >= 1 || t <= 0 || t >= 1) continue;
            const bool a_over = a0.z + s * (a1.z - a0.z) > b0.z + t * (b1.z - b0.z);
            passages.emplace_back(i + s, a_over);
            passages.emplace_back(j + t, !a_over);
        }
    // Sorting by place puts the passages in travelling order, also within one edge: 12.25 comes
    // before 12.75.
    std::sort(passages.begin(), passages.end());
    std::vector<bool> out;
    for (const auto& p : passages) out.push_back(p.second);
    return out;
}

}  // namespace

TEST_F(Shapes, TorusKnotsHaveTheirCrossingsAllOfOneSign) {
    struct Case {
        int p, q;
    };
    for (const Case& c : {Case{2, 3}, Case{3, 2}, Case{2, 5}, Case{3, 4}}) {
        SCOPED_TRACE("torus " + std::to_string(c.p) + " " + std::to_string(c.q));
        // 101 beads: no crossing falls on a bead, as the crossing list needs
        run("torus " + std::to_string(c.p) + " " + std::to_string(c.q) + " 101");
        const std::vector<Crossing> crossings = crossing_list();
        // p strands with q turns are drawn with q(p - 1) crossings: 3 for (2, 3), but 4 for (3,
        // 2), though both are trefoils. The count belongs to the drawing, not to the knot.
        EXPECT_EQ((int)crossings.size(), c.q * (c.p - 1));
        for (const Crossing& x : crossings) EXPECT_EQ(x.sign, crossings.front().sign);
        // With two strands the curve goes over and under in turn. The index wraps in the check
        // below, so the last passage must also differ from the first.
        if (c.p == 2) {
            const std::vector<bool> passages = passages_along_the_curve();
            ASSERT_EQ(passages.size(), 2 * crossings.size());
            for (size_t i = 0; i < passages.size(); i++)
                EXPECT_NE(passages[i], passages[(i + 1) % passages.size()]) << "passage " << i;
        }
    }
    run("torus 2 3 101");
    const int right = diagram_writhe();
    EXPECT_EQ(std::abs(right), 3);
    // A negative q builds the mirror image, so the writhe of 3 crossings of one sign changes from
    // 3 to -3 or the other way round.
    run("torus 2 -3 101");
    EXPECT_EQ(diagram_writhe(), -right);
}

// The component count is the greatest common divisor d of p and q, and two components link p q /
// d^2 times: 24 / 4 = 6 for (4, 6) and 9 / 9 = 1 for (3, 3).
TEST_F(Shapes, TorusLinksLinkAsTheirTypesSay) {
    run("torus 4 6");
    ASSERT_EQ(model::component_count, 2);
    EXPECT_EQ(std::abs(linking_numbers()[{0, 1}]), 6);
    run("torus 3 3");
    ASSERT_EQ(model::component_count, 3);
    for (const auto& [pair, value] : linking_numbers()) EXPECT_EQ(std::abs(value), 1);
}

// Mirroring in z swaps over and under at each crossing, while mirroring in x keeps the heights and
// flips the projection; either one negates every sign. The same letter twice restores the link and
// so keeps the writhe.
TEST_F(Shapes, ReflectionsTurnTheWritheOver) {
    struct Case {
        const char* letters;
        bool turns;
    };
    for (const Case& c : {Case{"z", true}, Case{"x", true}, Case{"gzG", true}, Case{"xx", false}}) {
        SCOPED_TRACE(std::string("reflect ") + c.letters);
        run("torus 2 3 101");
        const int before = diagram_writhe();
        run(std::string("reflect ") + c.letters);
        EXPECT_EQ(diagram_writhe(), c.turns ? -before : before);
    }
    // the left-handed trefoil is the right-handed one seen in a mirror, bead for bead
    run("torus 2 3");
    run("reflect z");
    // The positions are copied because the next torus command replaces the beads in the store.
    const std::vector<Point> mirrored(model::bead_positions, model::bead_positions + model::bead_count);
    run("torus 2 -3");
    ASSERT_EQ((size_t)model::bead_count, mirrored.size());
    for (int b = 0; b < model::bead_count; b++) {
        EXPECT_NEAR(model::bead_positions[b].x, mirrored[(size_t)b].x, 1e-9) << b;
        EXPECT_NEAR(model::bead_positions[b].y, mirrored[(size_t)b].y, 1e-9) << b;
        EXPECT_NEAR(model::bead_positions[b].z, mirrored[(size_t)b].z, 1e-9) << b;
    }
}
