// Segment distances, the box prefilter, crossings of projections and the two
// small numeric helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "core/parameters.h"
#include "core/random.h"
#include "model/segment.h"
#include "store_test_support.h"

namespace {

::testing::AssertionResult near_point(const Point& got, const Point& want, double tol = 1e-12) {
    // Each coordinate is compared on its own. A NaN makes its comparison false, so it ends in the
    // failure branch.
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol &&
        std::fabs(got.z - want.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") instead of ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// Distance from p to segment a-b with no length threshold.
double exact_point_segment_distance(const Point& p, const Point& a, const Point& b) {
    Point ab;
    point_subtract(ab, b, a);
    const double len2 = point_length_squared(ab);
    // Projects p on the line through a and b. For p = (1, 2, 0), a = (0, 0, 0), b = (4, 0, 0) this
    // gives t = 4 / 16 = 0.25, so q = (1, 0, 0) and the distance is 2. With a = b the division is
    // skipped and q is a.
    double t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y + (p.z - a.z) * ab.z) / len2 : 0;
    // Clamping turns the nearest point of the line into the nearest point of the segment; without
    // it, points beyond an end would measure too short.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    Point q;
    point_lerp(q, a, b, t);
    return point_distance(p, q);
}

// Reference distance independent of the closed form: the distance from a point
// of segment a to segment b is convex along a, so a ternary search over a's
// parameter finds the minimum.
double reference_distance(const Point& a0, const Point& a1, const Point& b0, const Point& b1) {
    auto at = [&](double s) {
        Point p;
        point_lerp(p, a0, a1, s);
        return exact_point_segment_distance(p, b0, b1);
    };
    double lo = 0, hi = 1;
    // Each round keeps two thirds of the interval, so 200 rounds shrink it by about 1e-35, far
    // below what a double can resolve.
    for (int k = 0; k < 200; k++) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        // On a tie, convexity puts a minimum between m1 and m2, so dropping the part above m2
        // cannot lose it.
        if (at(m1) <= at(m2))
            hi = m2;
        else
            lo = m1;
    }
    // The interval only closes in on 0 or 1, so both ends are evaluated directly for pairs whose
    // nearest point is an end of a.
    return std::fmin(at((lo + hi) / 2), std::fmin(at(0), at(1)));
}

// The distance is right, the two points lie on their segments, are that far
// apart, and the answer does not depend on the order of segments or ends.
void verify_segment_distance(const Point& a0, const Point& a1, const Point& b0, const Point& b1, double want,
                             double tol = 1e-12) {
    // (99, 99, 99) lies on none of the segments used here, so a point left unwritten fails the
    // on-segment checks below.
    Point pa{99, 99, 99}, pb{99, 99, 99};
    const double d = segment_segment_distance(a0, a1, b0, b1, pa, pb);
    // A failed ASSERT leaves only this helper, not the calling test; callers that want to stop
    // must look at HasFailure().
    ASSERT_TRUE(std::isfinite(d));
    // The caller's tolerance applies to this comparison alone. The checks of the result against
    // itself stay at 1e-12, however loose the wanted value is.
    EXPECT_NEAR(d, want, tol);
    EXPECT_NEAR(point_distance(pa, pb), d, 1e-12);
    EXPECT_NEAR(exact_point_segment_distance(pa, a0, a1), 0, 1e-12) << "pa is not on the first segment";
    EXPECT_NEAR(exact_point_segment_distance(pb, b0, b1), 0, 1e-12) << "pb is not on the second segment";
    EXPECT_NEAR(segment_segment_distance(b0, b1, a0, a1), d, 1e-12) << "segments swapped";
    EXPECT_NEAR(segment_segment_distance(a1, a0, b1, b0), d, 1e-12) << "ends reversed";
    // Tolerance 0 demands the identical double from the form that returns no points, so the two
    // forms cannot drift apart even by rounding.
    EXPECT_NEAR(segment_segment_distance(a0, a1, b0, b1), d, 0) << "distance-only form";
}

// Wanted values follow from the nearest ends. In the skew case (1, 0, 0) meets (3, 0, 2), giving
// sqrt(4 + 4); in the shifted parallel case (1, 0, 0) meets (3, 0, 4), giving sqrt(4 + 16).
TEST(SegmentDistance, NamedConfigurations) {
    struct Case {
        const char* name;
        Point a0, a1, b0, b1;
        double want;
    } cases[] = {
        {"perpendicular crossing one apart", {0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, 1},
        {"skew, nearest at an end", {0, 0, 0}, {1, 0, 0}, {3, -1, 2}, {3, 1, 2}, std::sqrt(8.0)},
        {"T: an end touches the other's middle", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {1, 3, 0}, 0},
        {"sharing an end", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 1}, 0},
        {"parallel side by side", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, 1},
        {"parallel, shifted past each other",
         {0, 0, 0},
         {1, 0, 0},
         {3, 0, 4},
         {5, 0, 4},
         std::sqrt(4.0 + 16.0)},
        {"antiparallel overlapping", {0, 0, 0}, {4, 0, 0}, {3, 0, 2}, {1, 0, 2}, 2},
        {"collinear apart", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 1},
        {"collinear overlapping", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, {3, 0, 0}, 0},
        {"collinear, one inside the other", {0, 0, 0}, {5, 5, 5}, {1, 1, 1}, {2, 2, 2}, 0},
        {"first is a point", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, 1},
        {"first shorter than 1e-5", {1, 1, 0}, {1, 1 + 1e-7, 0}, {0, 0, 0}, {2, 0, 0}, 1},
        {"second is a point", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 1, 0}, 1},
        {"second shorter than 1e-5", {0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 1 + 1e-6, 0}, std::sqrt(2.0)},
        {"both points", {0, 0, 0}, {0, 0, 0}, {0, 3, 4}, {0, 3, 4}, 5},
        {"point on the other segment", {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},
        // nearly parallel and long: the nearest points are at the far ends
        {"nearly parallel, converging", {0, 0, 0}, {100, 0, 0}, {0, 1, 0}, {100, 0.7, 0}, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 1e-9 is still finer than the lengths of the tiny segments: in the 1e-7 case, measuring
        // from the wrong end would give 1 + 1e-7 and fail.
        verify_segment_distance(c.a0, c.a1, c.b0, c.b1, c.want, 1e-9);
    }
}

TEST(SegmentDistance, NearestPointsOfTheWorkedExamples) {
    Point pa, pb;
    EXPECT_DOUBLE_EQ(segment_segment_distance({0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {1, 1, 1}, pa, pb), 1);
    EXPECT_TRUE(near_point(pa, {1, 0, 0}));
    EXPECT_TRUE(near_point(pb, {1, 0, 1}));
    // Every x from 0 to 1 gives an equally near pair here. The test pins the choice to the pair at
    // the start of both segments, which callers may then rely on.
    EXPECT_DOUBLE_EQ(segment_segment_distance({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, pa, pb), 1);
    EXPECT_TRUE(near_point(pa, {0, 0, 0}));
    EXPECT_TRUE(near_point(pb, {0, 1, 0}));
    EXPECT_DOUBLE_EQ(segment_segment_distance({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, pa, pb), 1);
    EXPECT_TRUE(near_point(pa, {1, 0, 0}));
    EXPECT_TRUE(near_point(pb, {2, 0, 0}));
    // a point against a segment: its nearest points are written too
    EXPECT_DOUBLE_EQ(segment_segment_distance({0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {1, 1, 0}, pa, pb), 1);
    EXPECT_TRUE(near_point(pa, {1, 0, 0}));
    EXPECT_TRUE(near_point(pb, {1, 1, 0}));
}

TEST(SegmentDistance, DegenerateAndCollinearPairsPrintNothing) {
    // Covers three pairs whose directions give no unique crossing: collinear, a point inside a
    // segment, and two identical points. The results are dropped; only silence is checked.
    const std::string shown = store_test::output_of([] {
        segment_segment_distance({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0});
        segment_segment_distance({0, 0, 0}, {1, 0, 0}, {0.5, 0, 0}, {0.5, 0, 0});
        segment_segment_distance({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0});
    });
    EXPECT_EQ(shown, "");
}

TEST(SegmentDistance, AgreesWithAnIndependentMinimum) {
    // The fixed seed makes the pair number in a failure trace enough to reproduce that pair.
    sRand(1022);
    // random pairs, plus pairs forced parallel, collinear or degenerate
    for (int k = 0; k < 2000; k++) {
        Point a0, a1, b0, b1;
        point_random_in_cube(a0, 2);
        point_random_in_cube(a1, 2);
        point_random_in_cube(b0, 2);
        point_random_in_cube(b1, 2);
        // Each class gets 400 of the 2000 pairs; remainder 0 keeps its four random points as
        // drawn.
        switch (k % 5) {
            case 1: {  // parallel: b is a shifted, scaled copy of a's direction
                Point d;
                point_subtract(d, a1, a0);
                // A negative factor gives an antiparallel segment, and one near 0 gives an almost
                // degenerate one.
                point_scale(d, d, random_uniform(-1.5, 1.5));
                point_add(b1, b0, d);
                break;
            }
            case 2: {  // collinear: b on a's line
                // Parameters from -2 to 2 reach beyond both ends of a, so b can overlap a, lie
                // inside it or miss it altogether.
                point_lerp(b0, a0, a1, random_uniform(-2, 2));
                point_lerp(b1, a0, a1, random_uniform(-2, 2));
                break;
            }
            case 3:  // second segment (almost) a point
                // The assignment yields b1 itself, so the tiny shift lands on b1 and leaves b0
                // alone.
                point_add_xyz(b1 = b0, 1e-7 * random_uniform(-1, 1), 0, 0);
                break;
            case 4:  // first segment (almost) a point
                point_add_xyz(a1 = a0, 0, 0, 1e-7 * random_uniform(-1, 1));
                break;
            default: break;
        }
        SCOPED_TRACE(testing::Message() << "pair " << k);
        verify_segment_distance(a0, a1, b0, b1, reference_distance(a0, a1, b0, b1), 1e-9);
        // Stops at the first bad pair instead of repeating similar failures; it also sees failures
        // raised inside the helper.
        if (HasFailure()) break;
    }
}

TEST(SegmentDistance, BoxPrefilterRejectsFarPairsWithoutTouchingThePoints) {
    // prm::close is global, so it is saved here and put back at the end for the tests that follow.
    const double saved = prm::close;
    prm::close = 0.12;
    struct Case {
        const char* name;
        Point b_shift;  // the second segment is the first moved by this
        bool far;
    } cases[] = {
        {"0.2 beyond along +x", {1.2, 0, 0}, true},      {"0.2 beyond along -x", {-1.2, 0, 0}, true},
        {"0.2 above in y", {0, 0.2, 0}, true},           {"0.2 below in z", {0, 0, -0.2}, true},
        {"0.1 beyond along x", {1.1, 0, 0}, false},      {"0.1 apart in y", {0, 0.1, 0}, false},
        {"far only diagonally", {1.1, 0.1, 0.1}, false},
    };
    // The segment is 1 long along x, so a shift of 1.2 leaves a gap of 0.2, above the 0.12 limit,
    // while 1.1 leaves 0.1, below it. The diagonal case is about 0.17 away, yet each axis has a
    // gap of only 0.1: the filter compares axes separately and lets it through.
    const Point a0{0, 0, 0}, a1{1, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point b0, b1;
        point_add(b0, a0, c.b_shift);
        point_add(b1, a1, c.b_shift);
        // Distinct starting values show whether a rejected call wrote to either point, or swapped
        // them.
        Point pa{7, 7, 7}, pb{8, 8, 8};
        const double d = segment_distance_if_boxes_near(a0, a1, b0, b1, pa, pb);
        EXPECT_EQ(segment_boxes_far(a0, a1, b0, b1), c.far);
        if (c.far) {
            // A rejected pair returns this large constant instead of a distance, so callers must
            // not take it as a measurement.
            EXPECT_EQ(d, 1000000);
            EXPECT_TRUE(points_equal(pa, Point{7, 7, 7}));
            EXPECT_TRUE(points_equal(pb, Point{8, 8, 8}));
        } else {
            EXPECT_DOUBLE_EQ(d, segment_segment_distance(a0, a1, b0, b1));
        }
        // Fresh points keep the counting form independent of what the plain form wrote above.
        Point qa{7, 7, 7}, qb{8, 8, 8};
        EXPECT_EQ(segment_distance_if_boxes_near_counted(a0, a1, b0, b1, qa, qb), d);
    }
    prm::close = saved;
}

TEST(SegmentDistance, CountedPrefilterReportsEveryHundredCalls) {
    const double saved = prm::close;
    prm::close = 0.12;
    // The counters outlive a call, so counted calls made by other tests in the same process would
    // otherwise shift the report and its numbers.
    reset_segment_prefilter_counts();
    Point pa, pb;
    const std::string shown = store_test::output_of([&] {
        for (int k = 0; k < 100; k++) {
            // b starts at y = 0.05, within the limit of 0.12, so only x can reject a pair.
            const double x = k < 30 ? 5.0 : (k < 50 ? -5.0 : 0.5);  // 30 far in +x, 20 in -x, 50 near
            segment_distance_if_boxes_near_counted({0, 0, 0}, {1, 0, 0}, {x, 0.05, 0}, {x, 1, 0}, pa, pb);
        }
    });
    // x rejections: a beyond b (b at -5), then b beyond a (b at +5)
    EXPECT_EQ(shown, "20 30 0 0 0 0 50\n");
    const SegmentPrefilterCounts& n = segment_prefilter_counts();
    // The report leaves the counters standing: all hundred calls can still be read after it was
    // printed.
    EXPECT_EQ(n.calls, 100);
    EXPECT_EQ(n.passed, 50);
    EXPECT_EQ(n.rejected[0] + n.rejected[1], 50);
    prm::close = saved;
}

TEST(SegmentDistance, SamplingStaysOnItsGrid) {
    Point pa, pb;
    // collinear pair 1 apart: the far ends are never sampled, so the best grid
    // point is one step short of a1
    const double d = segment_distance_by_sampling({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, pa, pb, 30);
    // With 30 steps the last sample on a is at 29/30, which is 1 + 1/30 from b's start at x = 2.
    // That is the upper bound below, and the true distance 1 is never reached.
    EXPECT_GT(d, 1);
    EXPECT_LE(d, 1 + 1.0 / 30 + 1e-12);
    EXPECT_NEAR(pb.x, 2, 1e-12);
    // a zero-length segment keeps the start pair
    EXPECT_DOUBLE_EQ(segment_distance_by_sampling({0, 0, 0}, {0, 0, 0}, {0, 3, 4}, {1, 3, 4}, pa, pb, 30), 5);
    EXPECT_TRUE(points_equal(pa, Point{0, 0, 0}));
    EXPECT_TRUE(points_equal(pb, Point{0, 3, 4}));
}

TEST(SegmentDistance, PointToSegment) {
    struct Case {
        const char* name;
        Point p, a, b, want;
    } cases[] = {
        {"projects inside", {1, 2, 0}, {0, 0, 0}, {4, 0, 0}, {1, 0, 0}},
        {"before a", {-3, 4, 0}, {0, 0, 0}, {4, 0, 0}, {0, 0, 0}},
        {"after b", {7, 0, 4}, {0, 0, 0}, {4, 0, 0}, {4, 0, 0}},
        {"a = b", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    // The wanted distances are 2 for the inside case and 5 for the other three, each a 3-4-5
    // triangle from the clamped end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point out;
        const double d = closest_point_on_segment(out, c.p, c.a, c.b);
        EXPECT_TRUE(near_point(out, c.want));
        EXPECT_DOUBLE_EQ(d, point_distance(c.p, c.want));
        EXPECT_DOUBLE_EQ(point_segment_distance(c.p, c.a, c.b), d);
    }
}

TEST(SegmentDistance, PlaneCandidatesFromTheEnds) {
    // a along x from the origin, b along y starting right of a's end
    double s = -1, t = -1;
    // b starts at x = 3, past the limit 2 on a, so s is held at 2. b runs upwards from y = 1, away
    // from a, so its nearest point is its start and t is 0.
    closest_points_on_segments_2d({0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {0, 1, 0}, s, t, 2, 4);
    EXPECT_DOUBLE_EQ(s, 2);
    EXPECT_DOUBLE_EQ(t, 0);
    closest_points_on_segments_2d({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, s, t, 2, 4);
    EXPECT_DOUBLE_EQ(s, 1);  // b0 projects inside a
    EXPECT_DOUBLE_EQ(t, 0);
}

TEST(ProjectionCrossing, SegmentsIntersect2d) {
    // crossing in the plane at different heights: hit is on the first segment
    Point hit{9, 9, 9};
    double ta = -1, tb = -1;
    ASSERT_EQ(segments_intersect_2d({0, 0, 1}, {2, 0, 3}, {1, -1, -5}, {1, 1, -5}, &hit, &ta, &tb), 1);
    // Halfway along the first segment z is halfway between 1 and 3. The second segment's height,
    // -5, plays no part.
    EXPECT_TRUE(near_point(hit, {1, 0, 2}));
    // The parameters are lengths from the start, not fractions: (0, 0, 1) to (1, 0, 2) is sqrt(1 +
    // 1), and b is met 1 after its start.
    EXPECT_NEAR(ta, std::sqrt(2.0), 1e-12);  // along the 3-D first segment
    EXPECT_NEAR(tb, 1, 1e-12);
    // Each output pointer may be null when only the yes or no is wanted.
    EXPECT_EQ(segments_intersect_2d({0, 0, 1}, {2, 0, 3}, {1, -1, -5}, {1, 1, -5}, nullptr, nullptr, nullptr),
              1);

    struct Case {
        const char* name;
        Point a0, a1, b0, b1;
    } misses[] = {
        {"disjoint boxes", {0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}},
        {"parallel", {0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {2, 0, 5}},
        {"zero length", {1, 0, 0}, {1, 0, 0}, {1, -1, 0}, {1, 1, 0}},
        {"lines cross outside b", {0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {1.5, 0.5, 0}},
        {"lines cross outside a", {0, 0, 0}, {1, 0, 0}, {1.5, -1, 0}, {0.5, 3, 0}},
    };
    // The "outside" cases have overlapping boxes, so a box test alone cannot settle them: the
    // lines meet at (1, 1), beyond b's end (1.5, 0.5), and at (1.25, 0), beyond a's end (1, 0).
    // The parallel pair has identical projections and still counts as a miss.
    for (const Case& c : misses) {
        SCOPED_TRACE(c.name);
        Point h{9, 9, 9};
        EXPECT_EQ(segments_intersect_2d(c.a0, c.a1, c.b0, c.b1, &h, nullptr, nullptr), 0);
        // On a miss the hit point keeps its old value, so callers must test the result before
        // using it.
        EXPECT_TRUE(points_equal(h, Point{9, 9, 9}));
    }
}

TEST(ProjectionCrossing, SegmentsCross2d) {
    struct Case {
        const char* name;
        double a0[2], a1[2], b0[2], b1[2];
        bool want;
    } cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"sharing an end point", {0, 0}, {1, 0}, {1, 0}, {2, 5}, true},
        {"end touches the middle", {0, 0}, {2, 0}, {1, 0}, {1, 3}, true},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
        {"parallel apart", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
        {"boxes overlap, no crossing", {0, 0}, {2, 2}, {1.5, 0}, {2, 1}, false},
    };
    // Unlike segments_intersect_2d, this test counts touching and collinear overlap as crossing.
    // In the last case b stays below the diagonal y = x, with (1.5, 0) and (2, 1) on the same
    // side.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(segments_cross_2d(c.a0, c.a1, c.b0, c.b1), c.want);
        EXPECT_EQ(segments_cross_2d(c.b0, c.b1, c.a0, c.a1), c.want) << "swapped";
    }
}

TEST(SegmentHelpers, GreatestCommonDivisorAndPercentage) {
    struct Case {
        int32_t a, b, want;
    } cases[] = {{12, 18, 6}, {4, -6, -2}, {-4, 6, 2},        {7, 0, 7},
                 {0, 0, 0},   {0, 5, 5},   {INT_MIN, -1, -1}, {17, 5, 1}};
    // The signs match Euclid's steps with C++ remainders: 4, -6 goes to -6, 4, then 4, -2, then
    // -2, 0, giving -2. INT_MIN with -1 is included because that remainder overflows in C++.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
        EXPECT_EQ(greatest_common_divisor(c.a, c.b), c.want);
    }
    EXPECT_EQ(store_test::output_of([] { print_percentage(1, 3); }), "- 33% \t");
    // A total of 0 prints nothing, so there is no division by zero to report.
    EXPECT_EQ(store_test::output_of([] { print_percentage(5, 0); }), "");

    double m = 0, k = 0;
    // The results satisfy m * x + y = k, so m is the negated slope. Through (0, 1) and (2, 5) the
    // slope is 2: -2 * 0 + 1 = 1 and -2 * 2 + 5 = 1.
    line_through_two_points_2d(m, k, 0, 1, 2, 5);
    EXPECT_DOUBLE_EQ(m, -2);
    EXPECT_DOUBLE_EQ(k, 1);
}

}  // namespace
