// The knot as a sound file: the sample of a signal value (rounded half away from zero,
// clamped, NaN to the floor) and the cycles that follow the knot as the cycle command
// moves it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/home.h"
#include "model/store_test_support.h"
#include "sound/sound_files.h"

namespace {

// The sample by its definition: round, then clamp.
int16_t sample_by_rounding(double value) {
    double scaled = std::round(value * 32766.0);
    if (!(scaled >= -32767.0)) scaled = -32767.0;
    if (scaled > 32767.0) scaled = 32767.0;
    return static_cast<int16_t>(scaled);
}

TEST(SoundSample, RoundsHalfAwayFromZeroAndClampsAsRoundingFirstWould) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  1.00002,
                                  -1.00002,
                                  1.0000305,
                                  -1.0000305,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::denorm_min()};
    // the halves and their neighbours on both sides, small and near full scale
    for (double k : {0.0, 1.0, 2.0, 100.0, 32765.0, 32766.0, 32767.0}) {
        for (double sign : {1.0, -1.0}) {
            const double half = sign * (k + 0.5) / 32766.0;
            values.push_back(half);
            values.push_back(std::nextafter(half, 0.0));
            values.push_back(std::nextafter(half, 2 * half));
        }
    }
    std::mt19937_64 draw(7);
    std::uniform_real_distribution<double> signal(-1.1, 1.1);
    for (int i = 0; i < 20000; i++) values.push_back(signal(draw));
    for (double v : values) EXPECT_EQ(sound_sample_of(v), sample_by_rounding(v)) << v;
    EXPECT_EQ(sound_sample_of(std::numeric_limits<double>::quiet_NaN()), -32767);
}

class SoundFile : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        folder_ = std::filesystem::temp_directory_path() / ("px_sound_test_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        saved_write_path_ = core::write_path;
        core::write_path = {folder_.string()};
    }
    void TearDown() override {
        store_test::run("sound command none 1");
        core::write_path = saved_write_path_;
        std::filesystem::remove_all(folder_);
    }
    // The 16-bit samples of the AU file NAME after its header.
    std::vector<int16_t> samples(const char* name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<int16_t> s;
        for (size_t at = 24; at + 1 < bytes.size(); at += 2)
            s.push_back((int16_t)(bytes[at] << 8 | bytes[at + 1]));
        return s;
    }
    std::filesystem::path folder_;
    std::vector<std::string> saved_write_path_;
};

TEST_F(SoundFile, CyclesRepeatUntilTheCycleCommandMovesTheKnot) {
    store_test::run("unknot 30");
    store_test::run("sound command \"scale 0.9\" 2");
    store_test::run("sound knot 0.05");  // 13 cycles of 169 frames
    const std::vector<int16_t> s = samples("knot.au");
    ASSERT_EQ(s.size(), 2u * 169 * 13);
    const auto cycle = [&](int c) {
        return std::vector<int16_t>(s.begin() + 338 * c, s.begin() + 338 * (c + 1));
    };
    // the command runs after cycles 1, 3, 5, ...: each pair repeats, the next pair differs
    for (int c = 0; c + 1 < 13; c += 2) {
        SCOPED_TRACE(c);
        EXPECT_EQ(cycle(c), cycle(c + 1));
        if (c + 2 < 13) {
            EXPECT_NE(cycle(c + 1), cycle(c + 2));
        }
    }
}

TEST_F(SoundFile, ACommandThatTakesTheKnotApartEndsTheFileWhereItStopped) {
    store_test::run("unknot 30");
    store_test::run("sound command \"torus 2 2\" 3");
    store_test::run("sound knot 0.05");
    EXPECT_EQ(samples("knot.au").size(), 2u * 169 * 3);
}

}  // namespace
