// The software accumulation buffer without a display: the rounding and clamping of the
// returned bytes, the accumulate / multiply / return arithmetic on a small buffer,
// the sizing that keeps the arrays while the pixel count stays, and the factors that
// the reset restores.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "core/runtime.h"
#include "render/accbuffer.h"
#include "render/image_readers.h"

namespace {

struct SoftwareAccumulationTest : ::testing::Test {
    void SetUp() override {
        core::graphics_on = 0;
        set_pixel_shifts_for_host();
        size_software_accumulation(0, 0);
    }
    void TearDown() override { size_software_accumulation(0, 0); }

    // The four bytes of pixel i as they lie in memory (R, G, B, A).
    static void bytes_of(int i, unsigned char out[4]) {
        std::memcpy(out, &render::software_accumulation.pixels[i], 4);
    }
};

TEST_F(SoftwareAccumulationTest, ReturnRoundsHalvesUpAndClampsToBytes) {
    struct Case {
        float sum, value;
        int byte;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 255},  {0.002f, 1.0f, 1},                     // 0.51 rounds to 1
        {1.5f, 1.0f, 255},  {-0.3f, 1.0f, 0},  {0.5f, 1.0f, 128},  // 127.5 rounds up
        {0.0019f, 1.0f, 0},                                        // 0.4845 rounds down
        {0.4f, 2.0f, 204},  {1.0f, 0.0f, 0},
    };
    size_software_accumulation((int)std::size(cases), 1);
    for (size_t i = 0; i < std::size(cases); i++)
        for (int c = 0; c < 4; c++) render::software_accumulation.sums[4 * i + c] = cases[i].sum;
    for (size_t i = 0; i < std::size(cases); i++) {
        // each pixel on its own, since the value differs
        pxAccum(GL_RETURN, cases[i].value);
        unsigned char b[4];
        bytes_of((int)i, b);
        for (int c = 0; c < 4; c++)
            EXPECT_EQ(b[c], cases[i].byte) << "sum " << cases[i].sum << " value " << cases[i].value;
    }
}

TEST_F(SoftwareAccumulationTest, ChannelsKeepTheirOrderInMemory) {
    size_software_accumulation(1, 1);
    const float sums[4] = {1.0f, 0.5f, 0.25f, 0.0f};
    std::memcpy(render::software_accumulation.sums.data(), sums, sizeof sums);
    pxAccum(GL_RETURN, 1.0f);
    unsigned char b[4];
    bytes_of(0, b);
    EXPECT_EQ(b[0], 255);
    EXPECT_EQ(b[1], 128);
    EXPECT_EQ(b[2], 64);
    EXPECT_EQ(b[3], 0);
}

TEST_F(SoftwareAccumulationTest, DecayedTrailFadesAndStillImageConverges) {
    size_software_accumulation(2, 1);
    const unsigned char bright[4] = {200, 100, 50, 255}, dark[4] = {0, 0, 0, 255};
    // pixel 0 shows the frame once, then the background; pixel 1 always shows it
    std::memcpy(&render::software_accumulation.pixels[0], bright, 4);
    std::memcpy(&render::software_accumulation.pixels[1], bright, 4);
    pxAccum(GL_ACCUM, 0.1f);
    for (int frame = 1; frame < 60; frame++) {
        std::memcpy(&render::software_accumulation.pixels[0], dark, 4);
        std::memcpy(&render::software_accumulation.pixels[1], bright, 4);
        pxAccum(GL_MULT, 0.9f);
        pxAccum(GL_ACCUM, 0.1f);
    }
    pxAccum(GL_RETURN, 1.0f);
    unsigned char trail[4], still[4];
    bytes_of(0, trail);
    bytes_of(1, still);
    // 0.1 x 0.9^59 of the bright red is below half a step
    EXPECT_EQ(trail[0], 0);
    // 1 - 0.9^60 of the image: within one step of it
    EXPECT_NEAR(still[0], 200, 1);
    EXPECT_NEAR(still[1], 100, 1);
    EXPECT_NEAR(still[2], 50, 1);
}

TEST_F(SoftwareAccumulationTest, WeightOneReturnOneGivesTheFrameBack) {
    size_software_accumulation(3, 2);
    for (int i = 0; i < 6; i++) render::software_accumulation.pixels[i] = 0x01020304u * (uint32_t)(i + 1);
    const std::vector<uint32_t> frame = render::software_accumulation.pixels;
    pxAccum(GL_ACCUM, 1.0f);
    pxAccum(GL_RETURN, 1.0f);
    EXPECT_EQ(render::software_accumulation.pixels, frame);
}

TEST_F(SoftwareAccumulationTest, SizingReallocatesOnlyWhenThePixelCountChanges) {
    size_software_accumulation(4, 3);
    render::software_accumulation.sums[5] = 0.75f;
    const float* sums = render::software_accumulation.sums.data();
    // same count in another shape: the same arrays, the sums kept
    size_software_accumulation(3, 4);
    EXPECT_EQ(render::software_accumulation.sums.data(), sums);
    EXPECT_EQ(render::software_accumulation.sums[5], 0.75f);
    EXPECT_EQ(render::software_accumulation.width, 3);
    // a new count: new arrays of the new size, zeroed
    size_software_accumulation(5, 5);
    EXPECT_EQ(render::software_accumulation.pixel_count, 25);
    EXPECT_EQ(render::software_accumulation.sums.size(), 100u);
    EXPECT_EQ(render::software_accumulation.pixels.size(), 25u);
    for (float f : render::software_accumulation.sums) EXPECT_EQ(f, 0.0f);
}

TEST_F(SoftwareAccumulationTest, ClearFillsTheClearValueAndOffRestoresTheFactors) {
    size_software_accumulation(2, 2);
    render::accum_clear_value_op(0.25f, 0.5f, 0.75f, 1.0f);
    render::accum_clear_op(GL_ACCUM_BUFFER_BIT);
    EXPECT_EQ(render::software_accumulation.sums[4 * 3 + 2], 0.75f);
    render::accum_decay = 0.9, render::accum_weight = 0.1, render::accum_return = 2,
    render::accumulation_on = 1;
    accumulation_buffer_off();
    EXPECT_EQ(render::accumulation_on, 0);
    EXPECT_EQ(render::accum_decay, 1.0);
    EXPECT_EQ(render::accum_weight, 1.0);
    EXPECT_EQ(render::accum_return, 1.0);
    clear_accumulation();
    EXPECT_TRUE(render::accumulation_cleared);
    for (float f : render::software_accumulation.sums) EXPECT_EQ(f, 0.0f);
}

TEST_F(SoftwareAccumulationTest, UnknownOperationOnlyComplains) {
    size_software_accumulation(1, 1);
    render::software_accumulation.sums[0] = 0.5f;
    testing::internal::CaptureStderr();
    pxAccum(GL_LOAD, 3.0f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "pxAccum(): impossible situation\n");
    EXPECT_EQ(render::software_accumulation.sums[0], 0.5f);
}

}  // namespace
