// The WAV reader against the fixtures of tools/make_sounds.py: the one accepted form, and
// each refusal with its message, leaving the sound as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/home.h"
#include "model/store_test_support.h"
#include "sound/wav_reader.h"

namespace {

// Loads WAV fixtures and compares the printed message, the result and the sound. A good file must
// print nothing and fill in rate and samples; a refused one must name its fault and leave the
// sound untouched. Each read goes through read_and_report, which captures the output.
const std::filesystem::path kFixtures =
    std::filesystem::path(__FILE__).parent_path() / "../../fixtures/sound";

// Returns what the reader printed and puts its result in `ok`. Callers start `ok` at the opposite
// of what they expect, so a result that was never set fails the test.
std::string read_and_report(const char* fixture, WavSound& sound, bool& ok) {
    if (core::read_path.empty()) core::read_path.push_back(".");
    const std::string name = (kFixtures / fixture).string();
    return store_test::output_of([&] { ok = read_wav_file(name.c_str(), sound); });
}

TEST(WavReader, AMono16BitFileLoadsWithItsRate) {
    WavSound sound;
    bool ok = false;
    EXPECT_EQ(read_and_report("mono44k.wav", sound, ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(sound.sample_rate, 44100);
    // The samples are counted in bytes: 441 samples of 2 bytes, which is 10 ms at 44100 per
    // second.
    EXPECT_EQ(sound.samples.size(), 2u * 441);
    WavSound home;
    if (core::read_path.empty()) core::read_path.push_back(".");
    const std::string hum = (kFixtures / "../../../home/utilities/sound/hum.wav").string();
    ASSERT_TRUE(read_wav_file(hum.c_str(), home));
    EXPECT_EQ(home.sample_rate, 22050);
}

TEST(WavReader, EveryOtherFormIsRefusedByName) {
    const struct {
        const char* fixture;
        const char* message;
    } rows[] = {
        {"stereo.wav", "can only read format 1, 1-channel, 16-bit PCM, `@' is format 1, 2-channel 16-bit"},
        {"fmt18.wav", "`@' is missing data tag"},
        {"list_chunk.wav", "`@' is missing data tag"},
        {"chunk15.wav", "absurd value of `15' for chunk length"},
        {"not_riff.wav", "`@' is not a RIFF file"},
        {"truncated.wav", "`@' is cut short: its data chunk of 1000 bytes goes past the end of the file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fixture);
        WavSound sound;
        // A rate that no fixture has, so the check for 7 below shows that a refusal wrote nothing.
        sound.sample_rate = 7;
        bool ok = true;
        const std::string printed = read_and_report(row.fixture, sound, ok);
        std::string message = row.message;
        // The reader prints the full path, known only at run time, so `@' in the table marks its
        // place. The chunk length message has no `@' and is compared as it is.
        if (size_t at = message.find('@'); at != std::string::npos)
            message.replace(at, 1, (kFixtures / row.fixture).string());
        EXPECT_FALSE(ok);
        EXPECT_NE(printed.find(message), std::string::npos) << printed;
        EXPECT_EQ(sound.sample_rate, 7);
        EXPECT_TRUE(sound.samples.empty());
    }
}

TEST(WavReader, AMissingFileIsReported) {
    WavSound sound;
    bool ok = true;
    const std::string printed = read_and_report("no_such.wav", sound, ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(printed.find("impossible situation #7237645"), std::string::npos);
}

}  // namespace
