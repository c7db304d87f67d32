// B-splines: the point from the non-zero basis functions against the full sum, the
// checks of spline_create in order, and the OBJ reader's refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "construct/splines.h"
#include "core/output.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

// Evaluates B-splines in two independent ways and compares them, then feeds bad data to the code
// that creates and reads splines. The helper here draws random control points and builds matching
// knots, either clamped, with degree + 1 equal knots at each end, or evenly spaced. Creation
// appends to a shared list of splines, so the test that succeeds in creating one empties the list
// again for the tests that expect it empty.
Spline make(int degree, int points, bool clamped, std::mt19937& rng) {
    std::uniform_real_distribution<double> u(-5, 5);
    Spline s;
    s.degree = degree;
    for (int i = 0; i < points; i++) s.control.push_back(Point{u(rng), u(rng), u(rng)});
    // The last knot index, so there are points + degree + 1 knots. A clamped cubic with 4 points
    // has q = 7: knots 0 to 3 are 0 and knots 4 to 7 are 1, with none between.
    const int q = points + degree;
    for (int i = 0; i <= q; i++) {
        if (clamped)
            s.knots.push_back(i <= degree       ? 0.0
                              : i >= q - degree ? 1.0
                                                : double(i - degree) / (q - 2 * degree));
        else
            s.knots.push_back(i);
    }
    // The curve is defined between these two knots, where degree + 1 basis functions cover each
    // span. An unclamped cubic with 12 points runs from t = 3 to t = 12.
    s.t_min = s.knots[degree];
    s.t_max = s.knots[points];
    return s;
}

TEST(Splines, NonZeroBasisFunctionsAgreeWithTheFullSum) {
    std::mt19937 rng(3);
    for (int degree = 1; degree <= 5; degree++)
        for (bool clamped : {true, false}) {
            const Spline s = make(degree, 12, clamped, rng);
            // Both ends of the range are included, so the last value, at t_max, also tests the end
            // of the final span.
            for (int i = 0; i <= 200; i++) {
                const double t = s.t_min + i * (s.t_max - s.t_min) / 200;
                const Point a = spline_point(s, t), b = spline_point_by_full_sum(s, t);
                EXPECT_NEAR(a.x, b.x, 1e-9) << degree << " " << t;
                EXPECT_NEAR(a.y, b.y, 1e-9);
                EXPECT_NEAR(a.z, b.z, 1e-9);
            }
        }
}

TEST(Splines, ClampedCubicStartsAtItsFirstPoint) {
    std::mt19937 rng(4);
    const Spline s = make(3, 4, true, rng);
    // At t = 0 the four equal knots leave only the first basis function non-zero, with value 1.
    const Point p = spline_point(s, 0);
    EXPECT_NEAR(p.x, s.control[0].x, 1e-12);
    EXPECT_NEAR(p.z, s.control[0].z, 1e-12);
}

TEST(Splines, CreateChecksInOrder) {
    const std::vector<Point> four(4, Point{1, 2, 3});
    const struct {
        std::vector<double> knots;
        double t_min, t_max;
        const char* message;
    } cases[] = {
        {{0, 0, 0, 0, 1, 1, 1}, 0, 1, "bad data: K (3) != q (6) - n (3) - 1"},
        {{0, 0, 0, 0, 1, 1, 1, 1}, 1, 1, "tMin (1.000000) not less than tMax (1.000000)"},
        {{0, 0, 0, 0, 1, 1, 2, 1}, 0, 1, "x [6] (2.000000) > x [7] (1.000000)"},
        {{0, 0, 0, 0, 0, 1, 1, 1}, 0, 1, "x [0] (0.000000) >= x [4] (0.000000)"},
        {{0, 0, 0, 0, 1, 1, 1, 1}, 0, 1.5, "tMax (1.500000) > x [4] (1.000000)"},
        {{0, 1, 2, 3, 4, 5, 6, 7}, 2, 4, "x [3] (3.000000) > tMin (2.000000)"},
    };
    // Each case passes the checks listed before its own, so the message shows which check stopped
    // it. In the first, 7 knots give q = 6 and 6 - 3 - 1 = 2, not K = 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const size_t before = construct::splines.size();
        const std::string printed =
            output_of([&] { EXPECT_FALSE(spline_create("s", 3, four, c.knots, c.t_min, c.t_max)); });
        EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
        EXPECT_EQ(construct::splines.size(), before);
    }
    // The four control points are equal, so the whole curve is one point and its ends meet.
    output_of([&] { EXPECT_TRUE(spline_create("s", 3, four, {0, 1, 2, 3, 4, 5, 6, 7}, 3, 4)); });
    EXPECT_TRUE(construct::splines.back().closed);
    construct::splines.clear();
}

TEST(Splines, ReaderParsesItsNumbersItself) {
    // a command after the numbers of a curv line is bad data, never a command line
    const char* text =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ncstype bspline\ndeg 3\ncurv 0 1 1 2 3 4; unknot 10\n"
        "parm u 0 0 0 0 1 1 1 1\nend\n";
    fresh_store(200, 10);
    FILE* f = fmemopen(const_cast<char*>(text), std::strlen(text), "r");
    const std::string printed = output_of([&] { EXPECT_FALSE(read_spline_obj_stream(f, "x.obj", "x")); });
    // The test owns the stream and closes it, so the reader must leave it open even when it
    // refuses the data.
    std::fclose(f);
    EXPECT_EQ(model::bead_count, 0);
    EXPECT_TRUE(construct::splines.empty());
}

}  // namespace
