// The vector and matrix library: perpendiculars, frames, tolerance tests, Euler
// angles, rotation interpolation, spheres, 2-D lines and bead positions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/random.h"
#include "model/vector.h"
#include "store_test_support.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

::testing::AssertionResult near_point(const Point& got, const Point& want, double tol = 1e-12) {
    // The tolerance applies to each component by itself, not to the distance. A NaN component
    // fails the test, because every comparison with NaN is false.
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol &&
        std::fabs(got.z - want.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") instead of ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

// A right-handed orthonormal frame: every length and cross product unit, u x v = w.
::testing::AssertionResult right_handed_frame(const Point& u, const Point& v, const Point& w) {
    // Lengths and right angles alone do not settle the handedness, so the cross product is
    // compared too: with u = x and v = y, w = z passes and w = -z fails.
    if (!frame_is_orthonormal(u, v, w)) return ::testing::AssertionFailure() << "not orthonormal";
    Point uv;
    point_cross(uv, u, v);
    return near_point(uv, w, 1e-9);
}

// Rz(az) Ry(ay) Rx(ax) as a column-major Matrix4 (angles in radians).
Matrix4 euler_matrix(double ax, double ay, double az) {
    // The angles come in as radians, but matrix4_rotation_degrees takes degrees, hence the factor
    // 180 / kPi. The product is built from the left, so a column vector is turned about x first,
    // then y, then z. The second multiply writes over its own left input and relies on
    // matrix4_multiply allowing that.
    Matrix4 rx, ry, rz, m;
    matrix4_rotation_degrees(rx, ax * 180 / kPi, x_axis);
    matrix4_rotation_degrees(ry, ay * 180 / kPi, y_axis);
    matrix4_rotation_degrees(rz, az * 180 / kPi, z_axis);
    matrix4_multiply(m, rz, ry);
    matrix4_multiply(m, m, rx);
    return m;
}

// Column j starts at element 4 * j because the storage is column-major; column 1 is elements 4, 5
// and 6. The fourth entry of the column is left out.
Point column(const Matrix4& m, int j) { return Point{m[4 * j], m[4 * j + 1], m[4 * j + 2]}; }

// ---------------------------------------------------------------------------

TEST(VectorLibrary, ComponentWiseHelpersWorkInPlace) {
    // p carries over from step to step: (1,2,3) plus q is (11,22,33), minus q is (1,2,3) again,
    // doubled (2,4,6), and the midpoint with q is (6,12,18). The lerp then adds a quarter of the
    // remaining (4,8,12), giving (7,14,21).
    Point p{1, 2, 3};
    const Point q{10, 20, 30};
    point_add(p, p, q);
    EXPECT_TRUE(near_point(p, {11, 22, 33}));
    point_subtract(p, p, q);
    point_scale(p, p, 2);
    EXPECT_TRUE(near_point(p, {2, 4, 6}));
    point_midpoint(p, p, q);
    EXPECT_TRUE(near_point(p, {6, 12, 18}));
    point_lerp(p, p, q, 0.25);  // lerp may write over its first input
    EXPECT_TRUE(near_point(p, {7, 14, 21}));
    // Output and first input are the same object. The z component needs the old c.x: it is 1*1 -
    // 0*0 = 1, but storing the new x of 0 first would turn it into 0.
    Point c{1, 0, 0};
    point_cross(c, c, y_axis);
    EXPECT_TRUE(near_point(c, z_axis));
    // The assignment yields p itself, so the function negates p and not a temporary. The check
    // uses signbit because -0 == 0 is true and a plain comparison could not tell them apart.
    point_negate_in_place(p = Point{0, 1, 0});
    EXPECT_TRUE(std::signbit(p.x));  // 0 becomes -0
}

TEST(VectorLibrary, NormalisingZeroLeavesTheOutputAlone) {
    // The distinct values 7, 8, 9 are markers: a zero vector has no direction, so neither function
    // may write to out, and the exact comparison would show it if one did.
    Point out{7, 8, 9};
    point_unit(out, Point{0, 0, 0});
    EXPECT_TRUE(points_equal(out, Point{7, 8, 9}));
    point_normalise(out, Point{0, 0, 0}, __LINE__, __FILE__);
    EXPECT_TRUE(points_equal(out, Point{7, 8, 9}));
    point_unit(out, Point{0, 3, 4});
    EXPECT_TRUE(near_point(out, {0, 0.6, 0.8}));
    // a step towards the point itself stays there instead of becoming NaN
    point_step_towards(out, Point{1, 2, 3}, Point{1, 2, 3}, 5);
    EXPECT_TRUE(points_equal(out, Point{1, 2, 3}));
    // The last argument is a distance, not a fraction: the target is 10 away in z, and a step of 5
    // ends at 3 + 5 = 8.
    point_step_towards(out, Point{1, 2, 3}, Point{1, 2, 13}, 5);
    EXPECT_TRUE(near_point(out, {1, 2, 8}));
}

TEST(VectorLibrary, PerpendicularsPickTheirAxis) {
    // The expected vectors equal src cross the chosen axis and are not normalised. For the tilted
    // vector (0.1, 0, 1), crossing with x gives (0, 1, 0) and crossing with z gives (0, -0.1, 0).
    // The strict variant already changes to z at this tilt but still takes x at 0.01. Vectors
    // close to z cannot use z, since that product shrinks towards zero.
    struct Case {
        const char* name;
        Point src;
        bool strict;
        Point want;
    } cases[] = {
        {"z axis uses x", {0, 0, 1}, false, {0, 1, 0}},
        {"x axis uses z", {1, 0, 0}, false, {0, -1, 0}},
        {"slightly tilted z still uses x", {0.1, 0, 1}, false, {0, 1, 0}},
        {"strict: steep vector uses x", {0.01, 0, 1}, true, {0, 1, 0}},
        {"strict: tilted vector uses z", {0.1, 0, 1}, true, {0, -0.1, 0}},
        {"strict: x axis uses z", {1, 0, 0}, true, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point out;
        if (c.strict)
            point_perpendicular_strict(out, c.src);
        else
            point_perpendicular(out, c.src);
        EXPECT_TRUE(near_point(out, c.want));
        EXPECT_NEAR(point_dot(out, c.src), 0, 1e-12);
    }
}

TEST(VectorLibrary, CompletedFramesAreRightHandedAndOrthonormal) {
    Point u, v;
    // With w = z, u is w cross x = (0,1,0) and v is w cross u = (-1,0,0), so u cross v gives back
    // z.
    complete_orthogonal_frame(u, v, z_axis);
    EXPECT_TRUE(near_point(u, {0, 1, 0}));
    EXPECT_TRUE(near_point(v, {-1, 0, 0}));

    // unit w's across the places where the axis choice switches
    std::vector<Point> ws = {{0, 0, 1},     {0, 0, -1},   {1, 0, 0}, {0, 1, 0},   {0.6, 0, 0.8},
                             {0.8, 0, 0.6}, {0.01, 0, 1}, {1, 1, 1}, {-3, 2, 0.5}};
    // The loop takes w by value because it is normalised in place; several entries, such as
    // (1,1,1), are not unit vectors as listed.
    for (Point w : ws) {
        point_unit(w, w);
        SCOPED_TRACE(testing::Message() << "w = (" << w.x << ", " << w.y << ", " << w.z << ")");
        complete_orthogonal_frame(u, v, w);
        EXPECT_TRUE(right_handed_frame(u, v, w));
        complete_orthogonal_frame_strict(u, v, w);
        EXPECT_TRUE(right_handed_frame(u, v, w));
        // Just w is filled in here; complete_triad derives u and v from it. The turn by 0.7 moves
        // u and v within their plane, so w is compared exactly afterwards, without a tolerance.
        Triad t{{}, {}, w};
        complete_triad(t);
        rotate_triad_in_plane(t, 0.7);
        EXPECT_TRUE(right_handed_frame(t.u, t.v, t.w));
        EXPECT_TRUE(points_equal(t.w, w));
        // the fan around w: perpendicular, unit, a quarter turn apart is orthogonal
        Point f0, f1;
        // The reference direction is neither a unit vector nor perpendicular to any w in the list,
        // so a unit result at right angles to w cannot be the reference passed straight through.
        // The angle is in radians.
        perpendicular_at_angle(f0, w, Point{0.3, -0.2, 0.9}, 0.4);
        perpendicular_at_angle(f1, w, Point{0.3, -0.2, 0.9}, 0.4 + kPi / 2);
        EXPECT_NEAR(point_dot(f0, w), 0, 1e-12);
        EXPECT_TRUE(point_is_unit(f0));
        EXPECT_NEAR(point_dot(f0, f1), 0, 1e-12);
    }

    // A fixed seed makes the 50 random triads the same on each run, so a failure can be repeated.
    sRand(17);
    for (int k = 0; k < 50; k++) {
        Triad t;
        random_orthonormal_triad(t);
        EXPECT_TRUE(right_handed_frame(t.u, t.v, t.w));
    }
}

TEST(VectorLibrary, FrameCoordinatesRoundTrip) {
    Triad t{{}, {}, {2, -1, 0.5}};
    // Order matters: complete_triad builds u and v from w, so w has to be a unit vector before the
    // call. The slanted w gives a frame that is not lined up with the coordinate axes.
    point_unit(t.w, t.w);
    complete_triad(t);
    const Point p{0.3, -4, 2.5};
    Point c, back;
    point_to_frame_coords(c, p, t.u, t.v, t.w);
    point_from_frame_coords(back, c, t.u, t.v, t.w);
    EXPECT_TRUE(near_point(back, p, 1e-12));
}

TEST(VectorLibrary, ToleranceTestsAtOneInTenThousandth) {
    // The got values are computed while the table is built; the loop below merely compares them.
    // The parallel test bounds the size of the cross product, not the angle: (1000,0,0) and
    // (1000,0.001,0) differ by about 1e-6 radians, yet their product is 1, far above 1e-5. The
    // zero test includes its bound, and boxes may be up to about 1e-5 apart and still overlap. A
    // vector of length 1.000009 has a squared length near 1.000018, so a 1e-5 limit on the square
    // would turn it away.
    struct Case {
        const char* name;
        bool got, want;
    } cases[] = {
        {"long vectors need a smaller angle", points_parallel({1000, 0, 0}, {1000, 0.001, 0}), false},
        {"cross product just under 1e-5", points_parallel({1, 0, 0}, {1, 0.9e-5, 0}), true},
        {"cross product just over 1e-5", points_parallel({1, 0, 0}, {1, 1.1e-5, 0}), false},
        {"antiparallel", points_parallel({0, 2, 0}, {0, -3, 0}), true},
        {"zero is parallel to anything", points_parallel({0, 0, 0}, {1, 2, 3}), true},
        {"six-double form", vectors_parallel_xyz(1, 0, 0, 1000, 0.001, 0), false},
        {"zero at the tolerance", point_is_zero({1e-5, -1e-5, 0}), true},
        {"not zero past it", point_is_zero({0, 0, 1.1e-5}), false},
        {"nearly equal at 1e-5", points_nearly_equal(Point{1, 1, 1}, Point{1 + 1e-5 / 2, 1, 1 - 1e-5 / 2}),
         true},
        {"not nearly equal past it", points_nearly_equal(Point{1, 1, 1}, Point{1, 1 + 2e-5, 1}), false},
        {"exact equality", points_equal({1, 1, 1}, {1, 1, 1 + 1e-15}), false},
        {"unit at the upper bound", point_is_unit({1.000009, 0, 0}), true},
        {"not unit past it", point_is_unit({1.00002, 0, 0}), false},
        {"touching boxes overlap", boxes_overlap({0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {2, 1, 1}), true},
        {"boxes 0.5e-5 apart overlap", boxes_overlap({0, 0, 0}, {1, 1, 1}, {0, 0, 1 + 0.5e-5}, {1, 1, 2}),
         true},
        {"boxes 2e-5 apart do not", boxes_overlap({0, 0, 0}, {1, 1, 1}, {0, -1, 0}, {1, -2e-5, 1}), false},
        {"standard frame orthonormal", frame_is_orthonormal(x_axis, y_axis, z_axis), true},
        {"stretched frame is not", frame_is_orthonormal({1.0001, 0, 0}, y_axis, z_axis), false},
        {"sheared frame is not", frame_is_orthonormal({1, 0, 0}, {0.01, 1, 0}, z_axis), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(VectorLibrary, EulerAnglesRecoverTheRotation) {
    // The results come back in degrees, although euler_matrix takes radians.
    double ax, ay, az;
    rotation_matrix_to_euler_angles(ax, ay, az, euler_matrix(0, 0, 0));
    EXPECT_EQ(ax, 0);
    EXPECT_EQ(ay, 0);
    EXPECT_EQ(az, 0);

    // Each middle angle lies strictly between -90 and 90 degrees. Beyond that the answer would not
    // be unique, because (ax + 180, 180 - ay, az + 180) describes the same rotation as (ax, ay,
    // az).
    struct Case {
        const char* name;
        double ax, ay, az;  // degrees
    } cases[] = {
        {"about x", 30, 0, 0},     {"about y", 0, -40, 0},       {"about z", 0, 0, 120},
        {"all three", 10, 20, 30}, {"negative", -100, 45, -170}, {"steep", 5, 89, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rotation_matrix_to_euler_angles(ax, ay, az,
                                        euler_matrix(c.ax * kPi / 180, c.ay * kPi / 180, c.az * kPi / 180));
        EXPECT_NEAR(ax, c.ax, 1e-7);
        EXPECT_NEAR(ay, c.ay, 1e-7);
        EXPECT_NEAR(az, c.az, 1e-7);
    }

    // gimbal lock: a quarter turn about y puts -1 (or 1) at row 2, column 0
    Matrix4 m = euler_matrix(0, kPi / 2, 0);
    // Rounding in the sine could leave this entry slightly off -1, so it is set exactly to be sure
    // of reaching the locked case. There the matrix fixes just one combination of ax and az; the
    // convention tested is az = 0, with ax taking the whole turn.
    m[2] = -1;
    rotation_matrix_to_euler_angles(ax, ay, az, m);
    EXPECT_NEAR(ay, 90, 1e-12);
    EXPECT_EQ(az, 0);
    EXPECT_NEAR(ax, 0, 1e-9);
    // The opposite lock, with a real turn about x: 0.5 radians has to come back as about 28.65
    // degrees in ax.
    m = euler_matrix(0.5, -kPi / 2, 0);
    m[2] = 1;
    rotation_matrix_to_euler_angles(ax, ay, az, m);
    EXPECT_NEAR(ay, -90, 1e-12);
    EXPECT_NEAR(ax, 0.5 * 180 / kPi, 1e-6);
}

TEST(VectorLibrary, MatrixProductIsColumnMajorComposition) {
    Matrix4 rot, move, m;
    matrix4_rotation_degrees(rot, 90, z_axis);  // x -> y
    // Just the diagonal and element 12 are assigned, so this relies on a new Matrix4 starting out
    // with zeros. Elements 12 to 14 hold the translation.
    move[0] = move[5] = move[10] = move[15] = 1;
    move[12] = 5;  // translate by (5, 0, 0)
    m = move;
    matrix4_multiply_gl(m, rot);  // m := move * rot: rotate first, then move
    Point p;
    // x is first turned to (0,1,0) and then moved to (5,1,0). In the reverse order it would move
    // to (6,0,0) and then turn to (0,6,0).
    matrix4_transform_point(p, m, x_axis);
    EXPECT_TRUE(near_point(p, {5, 1, 0}, 1e-12));
    matrix4_transform_point(p, rot, y_axis);
    EXPECT_TRUE(near_point(p, {-1, 0, 0}, 1e-12));
    // the rotation's transpose is its inverse
    Matrix4 back = rot, id;
    matrix4_transpose_rotation(back);
    matrix4_multiply(id, back, rot);
    // The diagonal of a 4 x 4 matrix stored in 16 elements sits at 0, 5, 10 and 15, the multiples
    // of 5.
    for (int i = 0; i < 16; i++) EXPECT_NEAR(id[i], (i % 5 == 0) ? 1 : 0, 1e-12) << "element " << i;
}

TEST(VectorLibrary, RotationInterpolationFollowsTheShortArc) {
    const Matrix4 m0 = euler_matrix(0.2, -0.3, 0.4);
    Matrix4 turn, m1;
    const Point axis{1, 2, -0.5};
    matrix4_rotation_degrees(turn, 80, axis);
    // The turn is multiplied on the left, so m1 is m0 followed by 80 degrees about a fixed axis.
    // That axis is not a unit vector, so matrix4_rotation_degrees has to cope with any length.
    matrix4_multiply(m1, turn, m0);

    Matrix4 out;
    // t = 0 interpolates the frames and gives m0
    EXPECT_EQ(interpolate_rotation_matrix(out, m0, m1, 0), 0);
    // Elements 12 to 14, the translation, are expected to be 0; the others must match m0,
    // including the 1 at element 15.
    for (int i = 0; i < 16; i++) EXPECT_NEAR(out[i], i >= 12 && i < 15 ? 0 : m0[i], 1e-12) << "element " << i;
    // t = 1 gives m1's rotation and returns the angle between them
    EXPECT_NEAR(interpolate_rotation_matrix(out, m0, m1, 1), 80 * kPi / 180, 1e-12);
    // The loop ends at element 10, the last one of the 3 x 3 rotation part, so the translation
    // column is not compared here.
    for (int i = 0; i < 11; i++) EXPECT_NEAR(out[i], m1[i], 1e-12) << "element " << i;
    // half way is the 40 degree turn about the same axis
    Matrix4 half, want;
    matrix4_rotation_degrees(half, 40, axis);
    matrix4_multiply(want, half, m0);
    interpolate_rotation_matrix(out, m0, m1, 0.5);
    for (int i = 0; i < 11; i++) EXPECT_NEAR(out[i], want[i], 1e-12) << "element " << i;
    // the output may be one of the inputs
    Matrix4 inplace = m0;
    // Output and start are the same matrix, so the function has to finish reading m0's values
    // before it overwrites them.
    interpolate_rotation_matrix(inplace, inplace, m1, 0.5);
    for (int i = 0; i < 11; i++) EXPECT_NEAR(inplace[i], want[i], 1e-12) << "element " << i;

    // a tiny turn has no stable axis: the frames are interpolated, angle 0
    Matrix4 tiny, m2;
    // 0.1 degree is about 0.0017 radians. A return value of exactly 0 is the sign that the frames
    // were interpolated instead of turning about an axis.
    matrix4_rotation_degrees(tiny, 0.1, axis);
    matrix4_multiply(m2, tiny, m0);
    EXPECT_EQ(interpolate_rotation_matrix(out, m0, m2, 0.5), 0);
    EXPECT_TRUE(frame_is_orthonormal(column(out, 0), column(out, 1), column(out, 2)));

    // a half turn gives a finite rotation, not NaN
    Matrix4 flip, m3;
    // At a half turn the rotation matrix is symmetric, so the usual axis formula, from the
    // differences of mirrored elements, gives zero. The cosine is also flat there: an error of
    // 1e-16 near -1 shifts the angle by about 1e-8, which the tolerance of 1e-6 leaves room for.
    matrix4_rotation_degrees(flip, 180, x_axis);
    matrix4_multiply(m3, flip, m0);
    EXPECT_NEAR(interpolate_rotation_matrix(out, m0, m3, 1), kPi, 1e-6);
    for (int i = 0; i < 11; i++) EXPECT_NEAR(out[i], m3[i], 1e-6) << "element " << i;
    // Both ways round are equally short for a half turn, so the midpoint is checked for being a
    // proper frame and not against one expected matrix.
    interpolate_rotation_matrix(out, m0, m3, 0.5);
    EXPECT_TRUE(frame_is_orthonormal(column(out, 0), column(out, 1), column(out, 2)));
}

TEST(VectorLibrary, FrameInterpolationGivesAnOrthonormalFrame) {
    const Matrix4 m0 = euler_matrix(0.1, 0.2, 0.3), m1 = euler_matrix(1.0, -0.5, 2.0);
    for (double t : {0.0, 0.3, 0.5, 1.0}) {
        SCOPED_TRACE(t);
        Matrix4 out;
        // The 9 is a marker: finding 0 there afterwards proves that the function clears the
        // translation itself and does not rely on a fresh matrix.
        out[12] = 9;
        interpolate_frame_matrix(out, m0, m1, t);
        EXPECT_TRUE(frame_is_orthonormal(column(out, 0), column(out, 1), column(out, 2)));
        EXPECT_EQ(out[12], 0);
        EXPECT_EQ(out[15], 1);
    }
}

TEST(VectorLibrary, CoordinateSystemsRoundTrip) {
    const Point p{1.5, -2, 0.75};
    double r, theta, phi;
    point_to_spherical(p, r, theta, phi);
    Point back;
    point_from_spherical(back, r, theta, phi);
    EXPECT_TRUE(near_point(back, p, 1e-12));
    // The origin has no direction, and dividing by r = 0 would give NaN; theta is expected to be 0
    // instead.
    point_to_spherical(Point{0, 0, 0}, r, theta, phi);
    EXPECT_EQ(theta, 0);
    double a, z;
    point_to_cylindrical(p, r, a, z);
    point_from_cylindrical(back, r, a, z);
    EXPECT_TRUE(near_point(back, p, 1e-12));

    Point q{1, 2, 3};
    // A shift of 1 moves y into x, z into y and x into z. For -1, the C++ remainder -1 % 3 is -1,
    // so an index computed that way needs bringing back into 0 to 2.
    point_rotate_components(q, 1);
    EXPECT_TRUE(points_equal(q, Point{2, 3, 1}));
    point_rotate_components(q, -1);  // counts backwards
    EXPECT_TRUE(points_equal(q, Point{1, 2, 3}));
}

TEST(VectorLibrary, RandomDirectionsStayInTheirSets) {
    sRand(5);
    for (int k = 0; k < 200; k++) {
        Point u;
        point_random_unit(u);
        EXPECT_TRUE(point_is_unit(u));
        Point c;
        random_direction_in_cone(c, 0.5);
        EXPECT_TRUE(point_is_unit(c));
        // The argument 0.5 is the full opening angle of a cone about z, so a direction may lean
        // 0.25 radians from the axis and z stays at or above about 0.969.
        EXPECT_GE(c.z, std::cos(0.25) - 1e-12);
        point_random_in_cube(c, 2);
        // The argument 2 is half the side of the cube: coordinates run from -2 to 2.
        EXPECT_LE(std::fabs(c.x), 2);
        EXPECT_LE(std::fabs(c.z), 2);
    }
}

TEST(VectorLibrary, CircumsphereOfFourPoints) {
    const Point centre{1, -2, 3};
    const double radius = 2.5;
    Point p[4];
    // Each row has length 1, so the four points lie at distance 2.5 from the centre. The first is
    // off the plane of the other three, which is what makes the sphere unique.
    const double dirs[4][3] = {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}, {0.6, 0.8, 0}};
    for (int k = 0; k < 4; k++)
        p[k] = Point{centre.x + radius * dirs[k][0], centre.y + radius * dirs[k][1],
                     centre.z + radius * dirs[k][2]};
    Point c;
    double r = 0;
    EXPECT_NEAR(circumsphere_of_four_points(c, r, p), radius, 1e-12);
    EXPECT_NEAR(r, radius, 1e-12);
    EXPECT_TRUE(near_point(c, centre, 1e-12));

    // None of these sets determines a sphere. In the last, z = 1 + dx + 2 dy for offsets dx and dy
    // from (1000, 2000), so the points share a slanted plane far from the origin, where rounding
    // weighs more.
    struct Case {
        const char* name;
        Point q[4];
    } flat[] = {
        {"coplanar", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}},
        {"coincident", {{1, 1, 1}, {1, 1, 1}, {2, 0, 0}, {0, 2, 0}}},
        {"coplanar off the axes",
         {{1e3, 2e3, 1}, {1e3 + 1, 2e3, 2}, {1e3, 2e3 + 1, 3}, {1e3 + 1, 2e3 + 1, 4}}},
    };
    for (const Case& f : flat) {
        SCOPED_TRACE(f.name);
        Point untouched{7, 7, 7};
        // Starting at 0 shows that the function writes -1 into the radius as well as returning it,
        // while the centre keeps its old value and nothing is printed.
        double rr = 0;
        const std::string shown =
            store_test::output_of([&] { EXPECT_EQ(circumsphere_of_four_points(untouched, rr, f.q), -1); });
        EXPECT_EQ(rr, -1);
        EXPECT_TRUE(points_equal(untouched, Point{7, 7, 7}));
        EXPECT_EQ(shown, "");
    }
}

TEST(VectorLibrary, PlanesAndTriangles) {
    const Point a{1, 0, 2}, b{3, 1, 2.5}, c{-1, 4, 0};
    double plane[4];
    plane_through_three_points(plane, a, b, c);
    for (const Point& q : {a, b, c})
        EXPECT_NEAR(plane[0] * q.x + plane[1] * q.y + plane[2] * q.z + plane[3], 0, 1e-12);
    Point n;
    triangle_unit_normal(n, a, b, c);
    EXPECT_TRUE(point_is_unit(n));
    // the plane's normal is parallel to the triangle's
    Point pn{plane[0], plane[1], plane[2]};
    // The plane's coefficients may have any length, and the parallel test depends on length, so
    // the normal is made unit first. Opposite directions count as parallel as well.
    point_unit(pn, pn);
    EXPECT_TRUE(points_parallel(pn, n));
    Point above;
    point_add(above, a, n);
    // The plane's normal may point either way, so the test asks just that a + n and a - n fall on
    // different sides, not which of them is above.
    EXPECT_NE(point_above_plane(above, plane),
              point_above_plane(Point{a.x - n.x, a.y - n.y, a.z - n.z}, plane));
    EXPECT_TRUE(point_behind_plane(Point{0, 0, -1}, Point{0, 0, 0}, z_axis));
    // a degenerate triangle keeps its zero normal
    triangle_unit_normal(n, a, a, b);
    EXPECT_TRUE(points_equal(n, Point{0, 0, 0}));
}

TEST(VectorLibrary, LinesInThePlane) {
    Point out{7, 7, 7};
    // Both points have x = 1; a vertical line has no slope, so the call fails and leaves the
    // markers in place.
    EXPECT_FALSE(line_slope_intercept_2d(out, 1, 2, 1, 5));
    EXPECT_TRUE(points_equal(out, Point{7, 7, 7}));
    ASSERT_TRUE(line_slope_intercept_2d(out, 0, 1, 2, 5));  // y = 2x + 1, i.e. -2x + y = 1
    EXPECT_TRUE(near_point(out, {-2, 1, 0}));

    // Both lines have slope 1 and do not meet. The expected (-2, 1, 0) is simply what the earlier
    // call left in out.
    EXPECT_FALSE(intersect_lines_2d(out, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 3, 0}));
    EXPECT_TRUE(near_point(out, {-2, 1, 0}));
    // The lines y = x and y = 2 - x cross at (1, 1). The z of 5 on the last point is ignored, and
    // the result has z = 0.
    ASSERT_TRUE(intersect_lines_2d(out, {0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 5}));
    EXPECT_TRUE(near_point(out, {1, 1, 0}));
    ASSERT_TRUE(
        intersect_lines_2d(out, {1, -5, 0}, {1, 5, 0}, {-3, 2, 0}, {4, 2, 0}));  // vertical and horizontal
    EXPECT_TRUE(near_point(out, {1, 2, 0}));

    // The target segment runs from (2,-1) to (2,1). The ray that points away would meet it at
    // parameter -2, behind its start, and the one passing above reaches x = 2 at y = 2, beyond the
    // end.
    struct Ray {
        const char* name;
        Point p, d;
        bool want;
    } rays[] = {
        {"hits the middle", {0, 0, 0}, {1, 0, 0}, true},
        {"points away", {0, 0, 0}, {-1, 0, 0}, false},
        {"passes above", {0, 2, 0}, {1, 0, 0}, false},
        {"parallel to it", {0, 0, 0}, {0, 1, 0}, false},
    };
    for (const Ray& r : rays) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ray_crosses_segment_2d(r.p, r.d, {2, -1, 0}, {2, 1, 0}), r.want);
    }

    // Two conditions have to hold: the distance to the side, on either side, and a position
    // between the ends. The points at x = -0.1 and 1.1 lie exactly on the line and still fail the
    // second.
    struct Band {
        const char* name;
        Point p;
        bool want;
    } band[] = {
        {"inside", {0.5, 0.05, 0}, true},      {"beside", {0.5, 0.2, 0}, false},
        {"other side", {0.5, -0.05, 0}, true}, {"before a", {-0.1, 0, 0}, false},
        {"after b", {1.1, 0, 0}, false},       {"height ignored", {0.5, 0, 9}, true},
    };
    for (const Band& b : band) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(point_in_segment_band({0, 0, 0}, {1, 0, 0}, b.p, 0.1), b.want);
    }
}

class BeadPoint : public ::testing::Test {
  protected:
    void SetUp() override {
        // Capacity is 50 beads, of which 7 are used: beads 0 to 3 form the closed square and beads
        // 4 to 6 the open chain.
        store_test::fresh_store(50, 5);
        store_test::add_component({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}}, true);
        store_test::add_component({{10, 0, 0}, {10, 0, 8}, {10, 8, 8}}, false);
        ASSERT_TRUE(store_test::consistent());
    }
};

TEST_F(BeadPoint, InterpolatesAlongTheEdgeAfterABead) {
    // The whole part of t picks a bead and the fraction the way to the next one. 3.25 goes a
    // quarter of the way from bead 3 at (0,4,0) back to bead 0, giving (0,3,0). 6.5 goes half way
    // from bead 6 at (10,8,8) to bead 4 at (10,0,0), giving (10,4,4).
    struct Case {
        const char* name;
        double t;
        Point want;
    } cases[] = {
        {"first bead", 0, {0, 0, 0}},
        {"inside an edge", 1.5, {4, 2, 0}},
        {"last bead of a closed component wraps to its first", 3.25, {0, 3, 0}},
        {"last bead of an open component wraps too", 6.5, {10, 4, 4}},
        {"last bead in use", 6, {10, 8, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point out{-1, -1, -1};
        EXPECT_TRUE(bead_point_at_parameter(out, c.t));
        EXPECT_TRUE(near_point(out, c.want));
    }
}

TEST_F(BeadPoint, RefusesBeadsOutsideTheLink) {
    // The bead number is rounded down, not towards zero: -0.5 becomes -1 and is refused, where
    // truncation would give the valid bead 0. NaN and 1e300 need handling before the conversion,
    // since casting a double that does not fit in an int is undefined in C++. Slot 20 exists in
    // the arrays but holds no bead.
    struct Case {
        const char* name;
        double t;
        const char* message;
    } cases[] = {
        {"before the first bead", -0.5, " *** bad bead number of -1\n"},
        {"one past the last bead", 7, " *** bad bead number of 7\n"},
        {"free slot below the capacity", 20.5, " *** bad bead number of 20\n"},
        {"at the capacity", 50, " *** bad bead number of 50\n"},
        {"not a number", NAN, " *** bad bead number of -1\n"},
        {"far beyond any int", 1e300, " *** bad bead number of 2147483647\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Point out{-1, -2, -3};
        bool ok = true;
        const std::string shown = store_test::output_of([&] { ok = bead_point_at_parameter(out, c.t); });
        EXPECT_FALSE(ok);
        EXPECT_EQ(shown, c.message);
        EXPECT_TRUE(points_equal(out, Point{-1, -2, -3}));
    }
}

}  // namespace
