// Principal axes by the Jacobi method: which eigenvector is the largest and the middle
// moment's axis, the moment ratio, and the cases the method settles at once.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "model/store_test_support.h"
#include "physics/principal_axes.h"

using namespace store_test;

namespace {

struct PrincipalAxes : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override { fresh_store(); }
};

void expect_axis(const Point& got, const Point& want) {
    EXPECT_NEAR(std::fabs(point_dot(got, want)), 1.0, 1e-9)
        << "(" << got.x << ", " << got.y << ", " << got.z << ")";
}

TEST_F(PrincipalAxes, PlanarPolygonHasItsLargestMomentAboutItsNormal) {
    add_component(circle(12, 3.0), true);
    Point a1, a2;
    align_link(a1, a2);
    expect_axis(a1, z_axis);
}

TEST_F(PrincipalAxes, BoxOfThreeExtents) {
    // long along y, middle along z, short along x, turned about z by 30 degrees
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    std::vector<Point> points;
    for (double x : {-1.0, 1.0})
        for (double y : {-6.0, 6.0})
            for (double z : {-3.0, 3.0}) points.push_back({c * x - s * y, s * x + c * y, z});
    add_component(points, true);
    Point a1, a2;
    const double ratio = align_link(a1, a2);
    expect_axis(a1, Point{c, s, 0});  // largest moment: about the short axis
    expect_axis(a2, z_axis);          // middle moment
    // moments: about x' 36 + 9, about z 36 + 1, about y' 1 + 9 (per bead)
    EXPECT_NEAR(ratio, 45.0 / 10.0, 1e-9);
}

TEST_F(PrincipalAxes, DiagonalTensorNeedsNoRotation) {
    double a[9] = {3, 0, 0, 0, 1, 0, 0, 0, 2}, d[3], v[9];
    int rotations = -1;
    ASSERT_TRUE(jacobi_eigen(a, 3, d, v, &rotations));
    EXPECT_EQ(rotations, 0);
    EXPECT_EQ(d[0], 3);
    EXPECT_EQ(d[1], 1);
    EXPECT_EQ(d[2], 2);
}

TEST_F(PrincipalAxes, SymmetricMatrixEigenpairs) {
    const double m[9] = {4, 1, 2, 1, 3, 0.5, 2, 0.5, 5};
    double a[9], d[3], v[9];
    std::copy(m, m + 9, a);
    int rotations;
    ASSERT_TRUE(jacobi_eigen(a, 3, d, v, &rotations));
    for (int k = 0; k < 3; k++) {
        for (int i = 0; i < 3; i++) {
            double mv = 0;
            for (int j = 0; j < 3; j++) mv += m[3 * i + j] * v[3 * j + k];
            EXPECT_NEAR(mv, d[k] * v[3 * i + k], 1e-9);
        }
    }
}

}  // namespace
