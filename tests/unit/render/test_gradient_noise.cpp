// The gradient noise and the 3-D noise texture: lattice zeros, periodicity, the zero
// gradient, and builds that repeat byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "render/gradient_noise.h"

namespace {

// Builds the noise texture and samples the lattice noise, then checks exact bytes, bounds and
// shifts by whole periods. Each texture test gets its own buffer through build(), whose unique_ptr
// releases it with delete[]. The period is state held between calls, so the periodicity test sets
// it before it samples.
std::unique_ptr<unsigned char[]> build() { return std::unique_ptr<unsigned char[]>(fill_noise_texture()); }

TEST(GradientNoise, TexelAtOriginHoldsTheOctaveMidpoints) {
    auto t = build();
    ASSERT_NE(t, nullptr);
    // The noise is zero at a lattice point, so each channel shows half its amplitude: 128, 64, 32
    // and 16 give 64, 32, 16 and 8.
    EXPECT_EQ(t[0], 64);
    EXPECT_EQ(t[1], 32);
    EXPECT_EQ(t[2], 16);
    EXPECT_EQ(t[3], 8);
    EXPECT_EQ(render::noise_period, 32);
}

TEST(GradientNoise, TwoBuildsAreIdenticalAndNotFlat) {
    const int n = render::noise_texture_size;
    const size_t bytes = (size_t)n * n * n * 4;
    auto a = build(), b = build();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::memcmp(a.get(), b.get(), bytes), 0);
    // Each channel varies and stays within its octave's amplitude.
    for (int channel = 0; channel < 4; channel++) {
        int low = 255, high = 0;
        // Channels are interleaved four bytes to a texel, so channel 2 reads bytes 2, 6, 10 and so
        // on.
        for (size_t i = channel; i < bytes; i += 4)
            low = std::min<int>(low, a[i]), high = std::max<int>(high, a[i]);
        EXPECT_LT(low, high) << channel;
        EXPECT_LE(high, 128 >> channel) << channel;
    }
}

TEST(GradientNoise, ZeroOnTheLatticeAndPeriodic) {
    for (int period : {4, 8, 16, 32}) {
        set_noise_period(period);
        EXPECT_EQ(gradient_noise_3d(1, 2, 3), 0.0);
        EXPECT_EQ(gradient_noise_3d(-5, 0, period), 0.0);
        const double x = 0.37, y = 1.61, z = 2.25;
        const double v = gradient_noise_3d(x, y, z);
        EXPECT_NE(v, 0.0);
        EXPECT_LT(std::fabs(v), 1.5);
        // Adding a period rounds the coordinate's fraction slightly, hence a tolerance instead of
        // equality.
        EXPECT_NEAR(gradient_noise_3d(x + period, y, z), v, 1e-9);
        EXPECT_NEAR(gradient_noise_3d(x, y - period, z), v, 1e-9);
        EXPECT_NEAR(gradient_noise_3d(x, y, z + 2 * period), v, 1e-9);
    }
}

TEST(GradientNoise, ZeroGradientBecomesTheFirstAxis) {
    double g3[3] = {0, 0, 0}, g2[2] = {0, 0}, g[3] = {0, 3, 4};
    normalise_noise_gradient(g3, 3);
    normalise_noise_gradient(g2, 2);
    normalise_noise_gradient(g, 3);
    EXPECT_EQ(g3[0], 1.0);
    EXPECT_EQ(g3[1], 0.0);
    EXPECT_EQ(g3[2], 0.0);
    EXPECT_EQ(g2[0], 1.0);
    EXPECT_EQ(g2[1], 0.0);
    EXPECT_DOUBLE_EQ(g[1], 0.6);
    EXPECT_DOUBLE_EQ(g[2], 0.8);
}

}  // namespace
