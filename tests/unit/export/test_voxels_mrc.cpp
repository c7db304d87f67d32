// Voxel grids and MRC maps: the marking of the centre line, the potential kernel, the
// z projection, the header bytes, and the reader's refusals of malformed maps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "export/mrc.h"
#include "export/voxels.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "physics/forces.h"
#include "physics/relaxation.h"
#include "temp_folder.h"

namespace {

using store_test::add_component;
using store_test::fresh_store;

// Counts over the whole vector, so bytes appended after a grid are included as well.
int count_set(const std::vector<uint8_t>& grid, uint8_t value) {
    int n = 0;
    for (uint8_t b : grid) n += b == value;
    return n;
}

// With scale 1 and half width 1 the beads land at x = 10 and 11 around the grid centre (10, 10,
// 10). Widening by one voxel on each side gives x 9..12 and y, z 9..11, hence 4 * 3 * 3 = 36.
TEST(VoxelizeLink, TheTwoBeadEdgeMarksThirtySixVoxels) {
    fresh_store();
    add_component({Point{0, 0, 0}, Point{1, 0, 0}}, false);
    std::vector<uint8_t> grid;
    ASSERT_TRUE(allocate_voxel_grid(grid, 20));
    voxelize_link(grid.data(), 20, 10, 1, 255, 1.0);
    EXPECT_EQ(count_set(grid, 255), 36);
    // The count alone would also accept 36 voxels in the wrong place, so each of the 8000 voxels
    // is compared with the expected box.
    for (int z = 0; z < 20; z++)
        for (int y = 0; y < 20; y++)
            for (int x = 0; x < 20; x++) {
                const bool inside = x >= 9 && x <= 12 && y >= 9 && y <= 11 && z >= 9 && z <= 11;
                // The layout has x running fastest, then y, then z: the index is x + size * y +
                // size * size * z.
                EXPECT_EQ(grid[(size_t)x + 20 * y + 400 * z] == 255, inside) << x << " " << y << " " << z;
            }
}

TEST(VoxelizeLink, SamplesAreClampedAndCubesClippedToTheGrid) {
    fresh_store();
    // x = -6 link units at scale 9: -54 + 50 = -4, clamped to 2
    add_component({Point{-6, 0, 0}, Point{-6, 0.001, 0}}, false);
    std::vector<uint8_t> grid;
    ASSERT_TRUE(allocate_voxel_grid(grid, 100));
    voxelize_link(grid.data(), 100, 1, 0, 7, 9.0);
    // Both beads clamp to x = 2, and 0.001 * 9 is far less than a voxel in y. With half width 0
    // the link therefore shrinks to a single voxel.
    EXPECT_EQ(count_set(grid, 7), 1);
    EXPECT_EQ(grid[2 + 100 * 50 + 10000 * 50], 7);
    // half 5 at a face: the cube is clipped, nothing written outside the grid
    std::vector<uint8_t> small;
    ASSERT_TRUE(allocate_voxel_grid(small, 20));
    fresh_store();
    add_component({Point{100, 100, 100}, Point{101, 100, 100}}, false);
    // The resize keeps the 20 * 20 * 20 = 8000 grid bytes and fills only the 64 new ones. A write
    // just past the grid lands in memory the vector owns, where the last loop can see it.
    small.resize(small.size() + 64, 0xAB);  // a guard after the grid
    // The data pointer is taken after the resize, which may have moved the buffer.
    voxelize_link(small.data(), 20, 1, 5, 9, 1.0);
    EXPECT_EQ(count_set(small, 9), 8 * 8 * 8);  // the sample clamped to 17: 12..22 clipped to 12..19
    for (size_t i = 8000; i < small.size(); i++) EXPECT_EQ(small[i], 0xAB);
}

TEST(VoxelGrid, ImpossibleSizesAreRefused) {
    std::vector<uint8_t> grid;
    testing::internal::CaptureStdout();
    // 8e18 still fits in 64 bits, so the size does not wrap around to a small one that could be
    // allocated.
    EXPECT_FALSE(allocate_voxel_grid(grid, 2000000));  // 8e18 bytes
    EXPECT_FALSE(allocate_voxel_grid(grid, -3));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Can't get memory!"), std::string::npos);
    EXPECT_TRUE(grid.empty());
}

TEST(VoxelizeLink, FastPotentialSliceEqualsThePlainLoop) {
    fresh_store(1200, 4);
    add_component(store_test::circle(1000, 3.0), true);
    derive_force_coefficients();
    // The fast routine takes the coordinates as three separate arrays, so they are copied out of
    // the bead positions in store order.
    std::vector<double> bx, by, bz;
    for (int i = 0; i < model::bead_count; i++) {
        bx.push_back(model::bead_positions[i].x);
        by.push_back(model::bead_positions[i].y);
        bz.push_back(model::bead_positions[i].z);
    }
    // One sample, one short of eight, exactly eight, and 19 = 2 * 8 + 3, so lengths with and
    // without a remainder over eight are compared.
    for (int count : {1, 7, 8, 19}) {
        std::vector<double> fast((size_t)count);
        potential_along_y(bx.data(), by.data(), bz.data(), model::bead_count, physics::relax_elec, 0.3, -3.5,
                          0.37, 0.01, count, fast.data());
        for (int i = 0; i < count; i++) {
            const Point p{0.3, -3.5 + i * 0.37, 0.01};
            double plain = 0;
            for (int b = 0; b < model::bead_count; b++)
                plain += coulomb_pair_magnitude(p, model::bead_positions[b]);
            // The comparison is exact, without a tolerance: adding the beads in another order, or
            // stepping y by accumulation instead of -3.5 + i * 0.37, could change the last bits
            // and fail it.
            EXPECT_EQ(fast[(size_t)i], plain) << count << " " << i;
        }
    }
}

TEST(MrcProjection, AColumnRisesAboveZeroOnlyFromHalfItsVoxelsAndOne) {
    const int size = 200;
    // The bytes count as signed, so 128 is -128, the background. A column of n voxels at 126 has
    // the mean (126n - 128(200 - n)) / 200: -1 for n = 100 and 54 / 200 = 0.27 for n = 101.
    std::vector<uint8_t> grid((size_t)size * size * size, 128);
    // column (0, 0): 100 voxels at 126; column (1, 0): 101
    for (int z = 0; z < 100; z++) grid[(size_t)size * size * z] = 126;
    for (int z = 0; z < 101; z++) grid[1 + (size_t)size * size * z] = 126;
    // The image replaces the start of the grid itself, so the pixels are read back from its first
    // z layer.
    project_grid_along_z(grid.data(), size, 10.0);
    EXPECT_EQ(grid[0], 0);  // mean -1, times 10, clamped
    EXPECT_EQ(grid[1], 3);  // mean 0.27, times 10: 2.7 rounds to 3
    EXPECT_EQ(grid[2], 0);  // background only
}

TEST(MrcHeader, FieldsAtTheirOffsets) {
    std::vector<uint8_t> grid(8 * 8 * 8, 128);
    grid[5] = 126;
    const MrcStatistics s = mrc_grid_statistics(grid);
    EXPECT_EQ(s.amin, -128);
    EXPECT_EQ(s.amax, 126);
    EXPECT_NEAR(s.amean, (-128.0 * 511 + 126) / 512, 1e-4);
    const std::string h = mrc_header_bytes(8, s, "map.mrc");
    ASSERT_EQ(h.size(), 1024u);
    // The fields are copied out with memcpy because the header is a plain char string; this avoids
    // alignment and aliasing trouble and reads in the host's byte order.
    auto i32 = [&](size_t at) {
        int32_t v;
        std::memcpy(&v, h.data() + at, 4);
        return v;
    };
    auto f32 = [&](size_t at) {
        float v;
        std::memcpy(&v, h.data() + at, 4);
        return v;
    };
    EXPECT_EQ(i32(0), 8);
    EXPECT_EQ(i32(8), 8);
    // Mode 0 means signed bytes, in keeping with the minimum of -128 above.
    EXPECT_EQ(i32(12), 0);
    EXPECT_EQ(i32(28), 8);
    EXPECT_EQ(f32(40), 184.0f);
    EXPECT_EQ(f32(60), 90.0f);
    EXPECT_EQ(i32(64), 1);
    EXPECT_EQ(i32(72), 3);
    EXPECT_EQ(f32(76), -128.0f);
    EXPECT_EQ(f32(80), 126.0f);
    EXPECT_EQ(h.substr(208, 4), "MAP ");
    EXPECT_EQ((unsigned char)h[212], 0x44);
    EXPECT_EQ((unsigned char)h[213], 0x41);
    EXPECT_EQ(h[214], 0);
    // The deviation cannot be 0, since one voxel differs from the other 511.
    EXPECT_GT(f32(216), 0.0f);
    // "Filename: map.mrc" is 17 characters, so its closing NUL is expected at 224 + 17 = 241.
    EXPECT_EQ(h.substr(224, 17), std::string("Filename: map.mrc\0", 18).substr(0, 17));
    EXPECT_EQ(h[241], '\0');
    EXPECT_EQ(h.substr(224 + 80 * 3, 80), std::string(80, ' '));
}

struct ReaderCase {
    const char* file;
    bool accepted;
    const char* message;
};

TEST(MrcReader, ReadsWellFormedMapsAndRefusesTheRest) {
    // The home must be an absolute path: the test changes directory below, and a relative one
    // would then point elsewhere.
    const std::string fixtures = std::string(std::getenv("PLEXORUM_HOME")) + "/../tests/fixtures/export/";
    const ReaderCase cases[] = {
        {"small8.mrc", true, "MRC data read from file"},
        {"float2.mrc", true, "min = 0.000000, max = 7.000000, mean = 3.500000"},
        {"flat_float.mrc", true, "min = 3.000000, max = 3.000000"},
        {"mode1.mrc", false, "can't handle mode 1"},
        {"negative.mrc", false, "bad sizes -5, 2, 2"},
        {"huge.mrc", false, "unexpected end of file before end of data"},
        {"short.mrc", false, "unexpected end of file before end of data"},
    };
    TempFolder folder;
    const std::vector<std::string> saved_path = core::read_path;
    core::read_path = {"."};  // an absolute name is looked up along a path that is not empty
    const std::string here = std::filesystem::current_path().string();
    // The reader writes section.pgm into the current directory, so the test moves to the temporary
    // folder first.
    ASSERT_EQ(chdir(folder.string().c_str()), 0);
    for (const ReaderCase& c : cases) {
        // Without this an image left by the previous case would pass for one written by this case.
        std::filesystem::remove(folder.file("section.pgm"));
        int nx = 0, ny = 0, nz = 0;
        testing::internal::CaptureStdout();
        const bool ok = read_mrc_file((fixtures + c.file).c_str(), &nx, &ny, &nz);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ok, c.accepted) << c.file;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.file << "\n" << out;
        if (ok) EXPECT_TRUE(std::filesystem::exists(folder.file("section.pgm"))) << c.file;
    }
    // the middle slice of the float map: (v - 0) * 252 / 7 for v = 4 .. 7
    std::filesystem::remove(folder.file("section.pgm"));
    int nx, ny, nz;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(read_mrc_file((fixtures + "float2.mrc").c_str(), &nx, &ny, &nz));
    testing::internal::GetCapturedStdout();
    FILE* f = std::fopen(folder.file("section.pgm").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char text[64] = {};
    const size_t n = std::fread(text, 1, sizeof text, f);
    std::fclose(f);
    // The factor is 36, so 4, 5, 6, 7 become 144, 180, 216, 252. Comparing all n bytes read also
    // catches trailing data.
    EXPECT_EQ(std::string(text, n), std::string("P5\n2 2\n255\n") + "\x90\xb4\xd8\xfc");
    // noclobber keeps the section image there, secure mode writes none
    prm::noclobber = 1;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(read_mrc_file((fixtures + "small8.mrc").c_str(), &nx, &ny, &nz));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("already exists"), std::string::npos);
    // 11 header bytes and 4 pixels: still the image of the float map.
    EXPECT_EQ(std::filesystem::file_size(folder.file("section.pgm")), 15u);
    prm::noclobber = 0;
    std::filesystem::remove(folder.file("section.pgm"));
    {
        SecureModeScope secure(true);
        testing::internal::CaptureStdout();
        EXPECT_TRUE(read_mrc_file((fixtures + "small8.mrc").c_str(), &nx, &ny, &nz));
        EXPECT_NE(
            testing::internal::GetCapturedStdout().find("not allowed in secure mode: writing section.pgm"),
            std::string::npos);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("section.pgm")));
    // The directory and the read path belong to the whole process, so both are put back for the
    // tests that follow.
    ASSERT_EQ(chdir(here.c_str()), 0);
    core::read_path = saved_path;
}

}  // namespace
