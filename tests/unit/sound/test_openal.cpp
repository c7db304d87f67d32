// The sound sources of `oal` through calls that record what the library would be told:
// switching on and off, the refusals, gains and fades, the sources that ride on beads,
// and the faults the sources must not have (a failed device, an unreadable file, a
// deleted source name, a random pick past the table).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/home.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "sound/openal.h"

namespace {

// Runs `oal` commands and checks three things: the printed text, the module's own table of
// sources, and what reached the sound library. The library calls go to RecordingCalls, which
// writes them into the global `library`, so the record can still be read after the module has
// dropped the calls object. The fixture switches graphics on, empties the record, installs the
// recorder and then closes the module, so a test begins with `oal init`. Fade timers are counted,
// not started.
const std::string kHum =
    (std::filesystem::path(__FILE__).parent_path() / "../../../home/utilities/sound/hum.wav").string();
// Has two channels, which the WAV reader refuses, so its name can be set but the source cannot be
// switched on.
const std::string kStereo =
    (std::filesystem::path(__FILE__).parent_path() / "../../fixtures/sound/stereo.wav").string();

struct Library {
    bool device_opens = true;
    // Starts at 1, because OpenAL uses 0 for no buffer.
    unsigned next_name = 1;
    std::map<unsigned, float> gain, pitch;
    std::map<unsigned, std::array<float, 3>> position;
    // Holds two facts: a source is alive while its name is a key, and the value tells whether
    // `play` was called on it.
    std::map<unsigned, bool> playing;
    std::vector<unsigned> buffers_alive;
    int calls_on_dead_sources = 0;
};
Library library;
// Not reset between tests, so a test compares it with the count it took before.
int fade_timers = 0;

class RecordingCalls : public OpenAlCalls {
  public:
    bool open() override { return library.device_opens; }
    void close() override {}
    bool take_error() override { return false; }
    // Buffers and sources draw from one counter, so a name never stands for both.
    unsigned new_buffer() override {
        library.buffers_alive.push_back(library.next_name);
        return library.next_name++;
    }
    void fill_buffer(unsigned, const WavSound&) override {}
    unsigned new_source() override {
        library.playing[library.next_name] = false;
        return library.next_name++;
    }
    // Only the entry in `playing` goes; the last gain, pitch and position stay readable.
    void delete_source(unsigned s) override { library.playing.erase(s); }
    void delete_buffer(unsigned b) override { std::erase(library.buffers_alive, b); }
    void attach_buffer(unsigned, unsigned) override {}
    // Any value other than gain is recorded as pitch.
    void set_source_value(unsigned s, SourceValue what, float v) override {
        touch(s);
        (what == SourceValue::gain ? library.gain : library.pitch)[s] = v;
    }
    void set_source_vector(unsigned s, Vector what, const float v[3]) override {
        touch(s);
        if (what == Vector::position) library.position[s] = {v[0], v[1], v[2]};
    }
    void set_looping(unsigned, bool) override {}
    void play(unsigned s) override { library.playing[s] = true; }
    void stop(unsigned s) override { touch(s); }
    void set_listener_vector(Vector, const float*) override {}
    void set_listener_orientation(const float*) override {}
    // The listener sits at the origin, looks along -z and has +y up, as in OpenAL's initial state.
    void get_listener(float p[3], float o[6]) override {
        for (int i = 0; i < 3; i++) p[i] = 0;
        const float at_up[6] = {0, 0, -1, 0, 1, 0};
        for (int i = 0; i < 6; i++) o[i] = at_up[i];
    }
    void set_doppler(float, float) override {}

  private:
    // Counts a call on a deleted or unknown source and does not fail by itself; a test compares
    // the count before and after.
    static void touch(unsigned s) {
        if (!library.playing.count(s)) library.calls_on_dead_sources++;
    }
};
std::unique_ptr<OpenAlCalls> make_recording_calls() { return std::make_unique<RecordingCalls>(); }

class SoundSources : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        if (core::read_path.empty()) core::read_path.push_back(".");
        saved_graphics_ = core::graphics_on;
        core::graphics_on = 1;
        library = Library{};
        set_openal_calls_maker(make_recording_calls);
        set_openal_fade_timer_starter([](unsigned) { fade_timers++; });
        // Persistence has to go first, since `oal close` is refused while it is on. The next line
        // then sets the table size, the selected source and the fade values, so that a test does
        // not inherit them from the one before.
        store_test::run("oal persistent off");
        store_test::run("oal close maxsources 64 source 0 fadein -108 start 0");
    }
    void TearDown() override {
        store_test::run("oal persistent off");
        store_test::run("oal close");
        set_openal_calls_maker(nullptr);
        set_openal_fade_timer_starter(nullptr);
        // Restored last, because `oal` does nothing without graphics and the closing commands
        // above would be ignored.
        core::graphics_on = saved_graphics_;
    }
    static std::string run(const std::string& line) { return store_test::run(line); }
    static const SoundSource& source(int s) { return sound::openal.soundsource[s]; }
    int saved_graphics_ = 0;
};

TEST_F(SoundSources, WithoutGraphicsNothingHappensAndNothingIsPrinted) {
    core::graphics_on = 0;
    EXPECT_EQ(run("oal init source 0 wav " + kHum + " on"), "");
    EXPECT_EQ(sound::openal.openal_initialised, 0);
}

TEST_F(SoundSources, ADeviceThatDoesNotOpenLeavesTheModuleClosed) {
    library.device_opens = false;
    EXPECT_EQ(run("oal init"), " *** couldn't open OpenAL device\n");
    EXPECT_EQ(sound::openal.openal_initialised, 0);
    EXPECT_EQ(sound::openal_active, 0);
    // The file name is accepted while the module is closed; only `on` needs the library. It prints
    // the cause first and the general failure after it.
    EXPECT_EQ(run("oal wav " + kHum + " on"),
              "sound file for source 0 set to `" + kHum +
                  "'\n *** OpenAL not initialized, use the command `oal init'\n"
                  " *** operation `on' failed for some reason\n");
}

TEST_F(SoundSources, TheRefusalsOfSwitchingOn) {
    run("oal init");
    EXPECT_EQ(run("oal source 3 on"),
              " *** no sound file set for source 3\n *** operation `on' failed for some reason\n");
    EXPECT_EQ(run("oal listener on"),
              " *** listener is always on!\n *** operation `on' failed for some reason\n");
    EXPECT_EQ(run("oal listener off"), " *** listener is always on!\n");
    // With 64 sources the valid numbers are 0 to 63.
    EXPECT_EQ(run("oal source 64"), " *** parameter 64 is invalid\n");
    EXPECT_EQ(run("oal fadein"), " *** too few arguments, 1 more required\n");
    EXPECT_EQ(run("oal maxsources 9"), " *** absurd value of `9' ignored\n");
    EXPECT_EQ(run("oal maxsources 64"), "maximum number of sources is 64\n");
    // An unknown word does not end the line: `error` after it still runs.
    EXPECT_EQ(run("oal frob error"), " *** unknown option `frob'\ncheckin' fer errors....\nseems ok\n");
}

TEST_F(SoundSources, AFileTheReaderRefusesIsNeverTurnedOn) {
    // `wav` only notes the name. The file is read by `on`, which must then leave no buffer, no
    // playing source and no count behind.
    run("oal init source 2 wav " + kStereo);
    const std::string out = run("oal on");
    EXPECT_NE(out.find(" *** operation `on' failed for some reason\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("turned on"), std::string::npos) << out;
    EXPECT_EQ(source(2).playing, 0);
    EXPECT_TRUE(library.buffers_alive.empty());
    EXPECT_EQ(sound::openal.sources_switched_on, 0);
}

TEST_F(SoundSources, OnStartsAtFullGainAndGainClampsAndScales) {
    run("oal init");
    EXPECT_EQ(run("oal wav " + kHum + " position 1 2 3 on"),
              "sound file for source 0 set to `" + kHum +
                  "'\nsource 0 at position (1.000, 2.000, 3.000) turned on\n");
    const unsigned name = source(0).al_source;
    EXPECT_TRUE(library.playing[name]);
    EXPECT_FLOAT_EQ(library.gain[name], 1.0f);
    run("oal gain 0 2");
    EXPECT_FLOAT_EQ(source(0).gain, 1.0f);
    // With `r` the number multiplies the present gain, 1 * 0.5, where a plain number replaces it
    // and is cut to 1.
    run("oal gain 0 r 0.5");
    EXPECT_FLOAT_EQ(source(0).gain, 0.5f);
    EXPECT_FLOAT_EQ(library.gain[name], 0.5f);
    EXPECT_EQ(run("oal gain 0 c 100"), " *** cents option only makes sense for adjusting pitch\n");
    // 1200 cents are an octave, a factor of 2. The relative -1200 below halves that again to 1.
    run("oal pitch 0 c 1200");
    EXPECT_FLOAT_EQ(library.pitch[name], 2.0f);
    run("oal pitch 0 rc -1200");
    EXPECT_FLOAT_EQ(library.pitch[name], 1.0f);
}

TEST_F(SoundSources, AFadeInRampsFromZeroAfterTheStartDelay) {
    SoundSource s;
    s.gain = 0.8f;
    s.fade_start = 10;
    s.fade_end = 14;
    const struct {
        // The gain rises linearly between the two times: at 11 a quarter of the 4 seconds has
        // passed, so 0.8 * 1/4 = 0.2. Before the start it is 0, after the end the full 0.8.
        double now, gain;
    } rows[] = {{8, 0.0}, {10, 0.0}, {11, 0.2}, {13, 0.6}, {14, 0.8}, {100, 0.8}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.now);
        EXPECT_NEAR(faded_source_gain(s, row.now), row.gain, 1e-6);
    }
    const int timers = fade_timers;
    run("oal init fadein 4 start 2 wav " + kHum + " on");
    EXPECT_FLOAT_EQ(library.gain[source(0).al_source], 0.0f);
    EXPECT_EQ(fade_timers, timers + 1);
    EXPECT_NEAR(source(0).fade_end - source(0).fade_start, 4.0, 1e-12);
    // The start is 2 seconds after the moment of switching on; the tolerance covers the time that
    // has passed since.
    EXPECT_NEAR(source(0).fade_start - program_clock_seconds(), 2.0, 0.5);
}

TEST_F(SoundSources, AnAttachedSourceFollowsItsBeadAndOnlyPlayingOnesReachTheLibrary) {
    run("unknot 20");
    ASSERT_GE(model::bead_count, 20);
    EXPECT_EQ(run("oal init wav " + kHum + " attach bead 3 on"),
              "sound file for source 0 set to `" + kHum + "'\nsource 0 attached to bead 3 turned on\n");
    // `ecomp 0` is turned into the number of the last bead of component 0.
    EXPECT_EQ(run("oal source 1 wav " + kHum + " attach ecomp 0 on"),
              "sound file for source 1 set to `" + kHum + "'\nsource 1 attached to bead " +
                  std::to_string(model::component_table[0].last_bead) + " turned on\n");
    const unsigned name = source(0).al_source;
    update_openal_listener();
    EXPECT_FLOAT_EQ(library.position[name][0], (float)model::bead_positions[3].x);
    run("oal source 0 off");
    EXPECT_FALSE(library.playing.count(name));
    model::bead_positions[3].x += 5;
    // Switching off deleted the library's source, so the update may move the position in the table
    // but must not use the old name.
    const int before = library.calls_on_dead_sources;
    update_openal_listener();
    EXPECT_FLOAT_EQ(source(0).position[0], (float)model::bead_positions[3].x);
    EXPECT_EQ(library.calls_on_dead_sources, before);
    run("oal reverse 1");
    update_openal_listener();
    // `reverse 1` flips the sign of x.
    EXPECT_FLOAT_EQ(source(0).position[0], -(float)model::bead_positions[3].x);
}

TEST_F(SoundSources, ARandomPickStaysInsideTheTableWhenMoreSwitchOnsThanSourcesWereCounted) {
    run("oal maxsources 10");
    run("oal init wav " + kHum);
    // The same source is switched on each time, and the counter counts switch-ons, not sources. It
    // reaches 15 with a table of 10, so a random pick bounded by the counter alone could land
    // outside the table.
    for (int i = 0; i < 15; i++) run("oal on");
    EXPECT_EQ(sound::openal.sources_switched_on, 15);
    for (int i = 0; i < 50; i++) run("oal gain random 0.5 pitch random 1.5");
    EXPECT_EQ(run("oal alloff"), "");
    EXPECT_EQ(sound::openal.sources_switched_on, 0);
    EXPECT_TRUE(library.buffers_alive.empty());
}

TEST_F(SoundSources, PersistentKeepsTheLibraryOpenThroughCloseAndReset) {
    run("oal init");
    EXPECT_EQ(run("oal persistent on"), "persistent is on\n *** warning: OpenAL will remain on!\n");
    EXPECT_EQ(run("oal close"), " *** persistent is on, use `oal persistent off' to turn off\n");
    // The reset leaves the library open while persistence is on, and closes it once that is off.
    initOAL();
    EXPECT_EQ(sound::openal.openal_initialised, 1);
    run("oal persistent off");
    initOAL();
    EXPECT_EQ(sound::openal.openal_initialised, 0);
}

}  // namespace
