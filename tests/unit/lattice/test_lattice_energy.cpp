// The contact energy of lattice polygons: the pairs it counts and the report line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lattice/lattice_energy.h"
#include "lattice_support.h"

using namespace lattice;
using namespace lattice_test;

namespace {

TEST(LatticeEnergy, PairsThatAreNotChainNeighbours) {
    const double A = energy_A, kappa = energy_kappa, nu = energy_nu;
    // The square: only the diagonals (0, 2) and (1, 3), at distance 2.
    const std::vector<IntPoint> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    EXPECT_NEAR(lattice_energy(square.data(), 4), 2 * A * std::exp(-2 * kappa) / 2, 1e-15);
    // The 2 x 1 rectangle EENWWS: vertices 1 and 4 are lattice neighbours three edges
    // apart and add nu on top of their distance term.
    const std::vector<IntPoint> rect = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}};
    double expected = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = i + 2; j < 6; ++j) {
            if (i == 0 && j == 5) continue;
            int d = std::abs(rect[i].x - rect[j].x) + std::abs(rect[i].y - rect[j].y);
            expected += A * std::exp(-kappa * d) / d + (d == 1 ? nu : 0);
        }
    EXPECT_NEAR(lattice_energy(rect.data(), 6), expected, 1e-15);
    EXPECT_LT(lattice_energy(rect.data(), 6), 0);  // the one contact (1, 4) dominates
    EXPECT_EQ(lattice_energy(rect.data(), 1), 0);
}

TEST(LatticeEnergy, ReportOfTheSquare) {
    auto knot = knot_from_text(kSquare);
    ASSERT_TRUE(knot);
    EXPECT_EQ(energy_report(*knot), "A = 0.010000, kappa = 0.320000, nu = -0.260000, E = 0.005273\n");
    EXPECT_EQ(energy_blurt_values(), "A = 0.010000, kappa = 0.320000, nu = -0.260000");
    EXPECT_EQ(energy_report(CubicLatticeKnot{}), "");
}

}  // namespace
