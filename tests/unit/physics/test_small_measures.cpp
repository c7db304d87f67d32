// The small measures of the current link (sphere piercings and their points, octant
// counts, Hausdorff distances, the character picture), the histogram of non-adjacent
// edge pair distances, and the signed Gauss code of a link copy.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/parameter_table.h"
#include "model/store_test_support.h"
#include "physics/edge_pairs.h"
#include "physics/gauss_link.h"
#include "physics/small_measures.h"

namespace {

class SmallMeasures : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        physics::ascii_direction_offset = 0;
    }
    void TearDown() override {
        physics::ascii_direction_offset = 0;
        store_test::fresh_store();
    }
};

std::vector<Point> trefoil(int n, double z_sign = 1) {
    std::vector<Point> p;
    for (int k = 0; k < n; k++) {
        const double t = 2 * M_PI * k / n;
        const double r = 2 + std::cos(3 * t);
        p.push_back(Point{r * std::cos(2 * t), r * std::sin(2 * t), z_sign * std::sin(3 * t)});
    }
    return p;
}

// ---- sphere piercings

struct PierceCase {
    const char* what;
    std::vector<Point> points;
    double radius;
    int expected;
};

TEST_F(SmallMeasures, SpherePiercingsCountCrossingEdgesOnceAndDippingEdgesTwice) {
    const PierceCase cases[] = {
        {"circle of radius 2, unit sphere", store_test::circle(24, 2.0), 1.0, 0},
        {"circle of radius 2, sphere of radius 3", store_test::circle(24, 2.0), 3.0, 0},
        // beads outside, every edge's middle inside (2 cos 7.5 degrees = 1.983)
        {"every edge dips inside", store_test::circle(24, 2.0), 1.99, 48},
        {"segment through the origin", {{-2, 0, 0}, {2, 0, 0}, {2, 5, 0}, {-2, 5, 0}}, 1.0, 2},
        {"circle through the origin", store_test::circle(24, 2.0, 0.0, 2.0), 1.0, 2},
    };
    for (const PierceCase& c : cases) {
        SCOPED_TRACE(c.what);
        store_test::fresh_store();
        store_test::add_component(c.points, true);
        EXPECT_EQ(count_sphere_piercings(c.radius, nullptr), c.expected);

        // one point on the sphere per crossing of it
        FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(count_sphere_piercings(c.radius, f), c.expected);
        std::rewind(f);
        int lines = 0;
        double x, y, z;
        while (std::fscanf(f, "%lf %lf %lf", &x, &y, &z) == 3) {
            EXPECT_NEAR(std::sqrt(x * x + y * y + z * z), c.radius, 1e-4);
            lines++;
        }
        std::fclose(f);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(SmallMeasures, TheClosingEdgeCountsOnlyForClosedComponents) {
    // the closing edge from (2, 0, 0) back to (-2, 0, 0) passes through the origin
    store_test::add_component({{-2, 0, 0}, {-2, 5, 0}, {2, 5, 0}, {2, 0, 0}}, false);
    EXPECT_EQ(count_sphere_piercings(1.0, nullptr), 0);
    store_test::fresh_store();
    store_test::add_component({{-2, 0, 0}, {-2, 5, 0}, {2, 5, 0}, {2, 0, 0}}, true);
    EXPECT_EQ(count_sphere_piercings(1.0, nullptr), 2);
}

// ---- octants

TEST_F(SmallMeasures, OctantsAreNumberedByTheSignsOfZYAndX) {
    std::vector<Point> beads;
    for (int k = 0; k < 8; k++)
        for (int copies = 0; copies <= k; copies++)
            beads.push_back(Point{(k & 4) ? -1.0 : 1.0, (k & 2) ? -2.0 : 2.0, (k & 1) ? -3.0 : 3.0});
    beads.push_back(Point{0.1, -0.1, 0.1});  // inside radius 1: not counted
    store_test::add_component(beads, true);
    int counts[8];
    EXPECT_EQ(count_beads_by_octant(1.0, counts), 36);
    for (int k = 0; k < 8; k++) EXPECT_EQ(counts[k], k + 1) << "octant " << k;
    EXPECT_EQ(count_beads_by_octant(0.0, counts), 37);
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(count_beads_by_octant(100.0, counts), 0);
}

// ---- Hausdorff distance

TEST_F(SmallMeasures, HausdorffDistanceIsTheLargerOfTheTwoDirections) {
    store_test::add_component(store_test::circle(40, 1.0), true);
    store_test::add_component(store_test::circle(40, 1.0, 0.0, 3.0), true);
    EXPECT_NEAR(component_hausdorff_distance(0, 1), 3.0, 1e-12);

    // every bead of the triangle lies on the fourth component; its far bead does not
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, true);
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {4, 0, 0}}, true);
    EXPECT_NEAR(component_hausdorff_distance(2, 3), 3.0, 1e-12);
    EXPECT_NEAR(component_hausdorff_distance(3, 2), 3.0, 1e-12);
}

// ---- the character picture

std::vector<std::string> picture_rows(int width, int height) {
    std::vector<std::string> rows;
    std::istringstream in(ascii_link_picture(width, height));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

TEST_F(SmallMeasures, PictureCharactersFollowTheDirectionThroughEachBead) {
    // a square run counter-clockwise: at each corner the direction from the predecessor
    // to the successor is diagonal
    store_test::add_component({{5, -5, 0}, {5, 5, 0}, {-5, 5, 0}, {-5, -5, 0}}, true);
    std::vector<std::string> rows = picture_rows(50, 22);
    ASSERT_EQ(rows.size(), 22u);
    for (const std::string& row : rows) EXPECT_EQ(row.size(), 50u);
    // column (x + 10.22) 50 / 20.44, row (10.22 - y) 22 / 20.44, truncated
    EXPECT_EQ(rows[5][37], '\\');   // (5, 5): from (5, -5) to (-5, 5), 135 degrees
    EXPECT_EQ(rows[5][12], '/');    // (-5, 5): 225 degrees
    EXPECT_EQ(rows[16][12], '\\');  // (-5, -5): 315 degrees
    EXPECT_EQ(rows[16][37], '/');   // (5, -5): 45 degrees
    int marks = 0;
    for (const std::string& row : rows)
        for (char ch : row) marks += ch != ' ';
    EXPECT_EQ(marks, 4);

    // the offset turns every direction back by 45 degrees
    physics::ascii_direction_offset = 45;
    rows = picture_rows(50, 22);
    EXPECT_EQ(rows[5][37], '|');
    EXPECT_EQ(rows[16][37], '-');
}

TEST_F(SmallMeasures, PictureDrawsHigherBeadsLastAndSkipsTheOpenEndsAndTheRightEdge) {
    // an open line along x: its two end beads are not drawn; at (10.22, 0) the column
    // is the width itself
    store_test::add_component({{-9, 0, 0}, {-8, 0, 0}, {0, 0, 0}, {10.22, 0, 0}, {9.9, 0, 5}}, false);
    // a vertical strand through (0, 0) below the line, and one above it at (0, 3)
    store_test::add_component({{0, -1, -1}, {0, 0, -1}, {0, 1, -1}, {0, 2, -1}}, true);
    store_test::add_component({{0, 2, 1}, {0, 3, 1}, {0, 4, 1}, {0, 5, 1}}, true);
    const std::vector<std::string> rows = picture_rows(50, 22);
    EXPECT_EQ(rows[11][25], '-');  // the line's bead at z 0 over the strand's at z -1
    EXPECT_EQ(rows[12][25], '|');
    EXPECT_EQ(rows[7][25], '|');
    EXPECT_EQ(rows[11][2], ' ');  // (-9, 0): an open end
    EXPECT_EQ(rows[11][5], '-');  // (-8, 0)
    EXPECT_EQ(rows[11][49], ' ');
    for (const std::string& row : rows) EXPECT_EQ(row.size(), 50u);
}

// ---- pair distance histogram

TEST_F(SmallMeasures, HistogramOfAHexagonsPairDistances) {
    store_test::add_component(store_test::circle(6, 1.0), true);
    // six pairs one edge apart at distance 1, three opposite pairs at sqrt(3)
    EXPECT_EQ(edge_pair_distance_histogram(10, 0.12), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 3}));
    EXPECT_EQ(edge_pair_distance_histogram(2, 0.12), (std::vector<int>{0, 0, 9}));
    std::vector<int> finer(21, 0);
    finer[6] = 6;   // 1 / 0.15
    finer[11] = 3;  // sqrt(3) / 0.15
    EXPECT_EQ(edge_pair_distance_histogram(20, 0.15), finer);
    const std::string bad =
        store_test::output_of([] { EXPECT_TRUE(edge_pair_distance_histogram(10, 0).empty()); });
    EXPECT_NE(bad.find("Bad value of 0.000000 for bin size."), std::string::npos) << bad;
    const std::string many =
        store_test::output_of([] { EXPECT_TRUE(edge_pair_distance_histogram(10001, 1).empty()); });
    EXPECT_NE(many.find("Too many bins."), std::string::npos) << many;
}

// ---- signed Gauss code of a copy

// Each passage "a3+" or "b1-" of a code, component by component.
struct Passage {
    char side;
    int number;
    char sign;
};
std::vector<std::vector<Passage>> passages_of(const std::string& code) {
    std::vector<std::vector<Passage>> out(1);
    for (size_t i = 0; i < code.size();) {
        if (code[i] == '|') {
            out.emplace_back();
            i++;
            continue;
        }
        Passage p{code[i], 0, 0};
        i++;
        while (i < code.size() && std::isdigit((unsigned char)code[i]))
            p.number = p.number * 10 + (code[i++] - '0');
        p.sign = code[i++];
        out.back().push_back(p);
    }
    return out;
}

TEST_F(SmallMeasures, GaussCodeOfPlanarAndSmallComponentsIsEmpty) {
    std::string code = "stale";
    compute_projection_gauss_code(code, {store_test::circle(20, 1.0)});
    EXPECT_EQ(code, "");
    compute_projection_gauss_code(code, {store_test::circle(20, 1.0), store_test::circle(20, 1.0, 0.0, 5.0)});
    EXPECT_EQ(code, "|");
    // a triangle folded over itself has no pairs; a vertical plane has no crossings
    compute_projection_gauss_code(code, {{{0, 0, 0}, {2, 0, 1}, {1, 0, -1}}});
    EXPECT_EQ(code, "");
    compute_projection_gauss_code(code, {{{0, 0, 0}, {2, 0, 1}, {1, 0, -1}, {3, 0, 2}, {-1, 0, 0}}});
    EXPECT_EQ(code, "");
}

TEST_F(SmallMeasures, GaussCodeOfATrefoilMeetsEachCrossingOverAndUnder) {
    std::string code;
    compute_projection_gauss_code(code, {trefoil(60)});
    const auto parts = passages_of(code);
    ASSERT_EQ(parts.size(), 1u);
    ASSERT_EQ(parts[0].size(), 6u) << code;
    // numbered by first meeting, alternating over and under, one handedness
    const char first_side = parts[0][0].side;
    for (size_t i = 0; i < parts[0].size(); i++) {
        const Passage& p = parts[0][i];
        EXPECT_EQ(p.number, (int)(i % 3) + 1) << code;
        EXPECT_EQ(p.side == first_side, i % 2 == 0) << code;
        EXPECT_EQ(p.sign, parts[0][0].sign) << code;
    }

    // the same again; mirrored in z every a becomes b and every sign flips
    std::string again;
    compute_projection_gauss_code(again, {trefoil(60)});
    EXPECT_EQ(again, code);
    std::string mirrored;
    compute_projection_gauss_code(mirrored, {trefoil(60, -1)});
    std::string expected = code;
    for (char& ch : expected) {
        if (ch == 'a' || ch == 'b') ch = ch == 'a' ? 'b' : 'a';
        if (ch == '+' || ch == '-') ch = ch == '+' ? '-' : '+';
    }
    EXPECT_EQ(mirrored, expected);
}

TEST_F(SmallMeasures, GaussCodeCountsACrossingThroughAPointOnce) {
    // the second strand passes straight through (0, 0), a point of the first; the
    // images also cross properly at (-2, -2)
    const std::vector<Point> first{{-2, 0, 1}, {0, 0, 1}, {2, 0, 1}, {2, -3, 1}, {-2, -3, -1}};
    const std::vector<Point> second{{0, -2, 0}, {0, 0, 0}, {0, 2, 0}, {-3, 2, 0}, {-3, -2, 0}};
    std::string code;
    compute_projection_gauss_code(code, {first, second});
    const auto parts = passages_of(code);
    ASSERT_EQ(parts.size(), 2u) << code;
    EXPECT_EQ(parts[0].size(), 2u) << code;
    EXPECT_EQ(parts[1].size(), 2u) << code;
}

TEST_F(SmallMeasures, TheCollectionFeedsTheCodeAndStaysAsItIs) {
    reset_gauss_link();
    for (const Point& p : trefoil(60)) add_gauss_link_point(p.x, p.y, p.z);
    end_gauss_link_component();
    for (const Point& p : store_test::circle(10, 0.5, 0.0, 20.0)) add_gauss_link_point(p.x, p.y, p.z);
    end_gauss_link_component();
    std::string code, again, direct;
    gauss_link_code_text(code);
    gauss_link_code_text(again);
    compute_projection_gauss_code(direct, {trefoil(60), store_test::circle(10, 0.5, 0.0, 20.0)});
    EXPECT_EQ(code, direct);
    EXPECT_EQ(again, direct);
    EXPECT_EQ(code.back(), '|');
    reset_gauss_link();
    gauss_link_code_text(code);
    EXPECT_EQ(code, "");
}

}  // namespace
