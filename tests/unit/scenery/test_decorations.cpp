// The per-frame decorations: particles, the scalar plot's ring buffer and the births
// of the sound-wave rings; and the star catalogue reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/store_test_support.h"
#include "printed_text.h"
#include "scenery/particles.h"
#include "scenery/plots.h"
#include "scenery/soundwaves.h"
#include "scenery/stars.h"

using namespace store_test;

namespace {

// Particles and wavefronts are cleared before a test as well as after it where they could carry
// over. The ring count goes back to 1 because tests here set it to 4 and to 0.
struct Decorations : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        clear_particles();
        reset_wavefronts();
    }
    void TearDown() override {
        clear_particles();
        set_soundwave_count(1);
        fresh_store();
    }
};

// Three components give three particles, and particle 1 belongs to the open chain, whose first
// bead is the one given a velocity. Released at 100, the particles are still there at 121.9 and
// gone at 122.0, so they last 22 seconds and the end itself is excluded.
TEST_F(Decorations, ParticlesLiveTheirLifespanAndDrift) {
    add_component(circle(4), true);
    add_component(line(3), false);
    add_component(circle(5, 1.0, 2.0), true);
    // The velocity is set before the release and on one bead alone, so the drift seen below can
    // come from no other bead.
    model::bead_velocities[model::component_table[1].first_bead] = Point{1, 0, 0};
    release_particles_at_ends(100.0);
    ASSERT_EQ(particle_count(), 3);
    EXPECT_EQ(scenery::particles_on, 1);
    age_and_move_particles(101.0);
    // moved by velocity x seconds x 102.2 from the first bead of the open chain
    EXPECT_DOUBLE_EQ(particle_at(1).position.x, 102.2);
    age_and_move_particles(121.9);
    EXPECT_EQ(particle_count(), 3);
    age_and_move_particles(122.0);
    EXPECT_EQ(particle_count(), 0);
}

// With three slots the pushes 3, 4, 5, 6, 7 land in slots 0, 1, 2, 0, 1. Slot 2 then holds the
// oldest value, which is why the start index is 5 mod 3 = 2. Signs are dropped when a value is
// stored.
TEST_F(Decorations, PlotKeepsTheLastValuesAsMagnitudes) {
    set_plot_value_count(3);
    push_plot_value(-3);
    EXPECT_EQ(plot_value_at(0), 3);
    for (double v : {4.0, 5.0, -6.0, 7.0}) push_plot_value(v);
    // the oldest value first: 5, 6, 7
    EXPECT_EQ(plot_start_index(), 2);
    EXPECT_EQ(plot_value_at(0), 5);
    EXPECT_EQ(plot_value_at(1), 6);
    EXPECT_EQ(plot_value_at(2), 7);
    scenery::plotting_data = 1;
    // Initialising switches plotting off and forgets the pushes but keeps the buffer at its chosen
    // size.
    plot_init();
    EXPECT_EQ(scenery::plotting_data, 0);
    EXPECT_EQ(plot_pushed_count(), 0);
    EXPECT_EQ(plot_values().size(), 3u);
    set_plot_value_count(0);
    push_plot_value(1);  // no buffer: nothing happens
    EXPECT_EQ(plot_pushed_count(), 0);
}

// The values set here differ from those expected after the reset, 5 and 0, so the checks fail if
// the command leaves the settings alone.
TEST_F(Decorations, ResetSwitchesThePlotOffAndPutsTheRingSettingsBack) {
    set_plot_value_count(50);
    push_plot_value(2);
    scenery::plotting_data = 1;
    scenery::soundwave_settings.growth = 9;
    scenery::soundwave_settings.colour_mode = 1;
    PrintedText quiet;
    execute_command_string("reset");
    EXPECT_EQ(scenery::plotting_data, 0);
    EXPECT_EQ(plot_pushed_count(), 0);
    EXPECT_EQ(scenery::soundwave_settings.growth, 5);
    EXPECT_EQ(scenery::soundwave_settings.colour_mode, 0);
}

// The bead index advances by the skip modulo the bead count: after 9 comes 12 mod 10 = 2, then 5.
TEST_F(Decorations, RingsAreBornAtEverySkipthBead) {
    add_component(circle(10), true);
    scenery::soundwave_settings.skip = 3;
    set_soundwave_count(4);
    std::vector<int> born_at;
    for (int k = 0; k < 6; k++) {
        // Read before the birth, because emitting a ring moves the current bead on to the next
        // one.
        born_at.push_back(soundwave_current_bead());
        emit_soundwave(k);
    }
    EXPECT_EQ(born_at, (std::vector<int>{0, 3, 6, 9, 2, 5}));
    // four slots: the fifth and sixth births took the first two again
    EXPECT_EQ(soundwave_store()[0].birth, 4);
    EXPECT_EQ(soundwave_store()[1].position.x, model::bead_positions[5].x);
    // a new bead count starts again from the start bead
    add_component(circle(3), true);
    // The link now has 13 beads instead of 10. The old rings are dropped with the change, so this
    // birth takes slot 0 and slot 1 is inactive.
    emit_soundwave(7);
    EXPECT_EQ(soundwave_store()[0].position.x, model::bead_positions[0].x);
    EXPECT_EQ(soundwave_store()[1].active, 0);
}

// The command stores the 2 unchecked. The value is replaced by 102, with a message, when drawing
// builds the ring.
TEST_F(Decorations, SegmentCountOutOfRangeIsReplacedWhenTheRingIsBuilt) {
    PrintedText printed;
    execute_command_string("wavefront nsegments 2");
    EXPECT_EQ(scenery::soundwave_settings.segments, 2);
    // With no rings in the store, the draw call has the ring shape to build but no wave to show.
    set_soundwave_count(0);
    draw_soundwaves();
    EXPECT_EQ(scenery::soundwave_settings.segments, 102);
    EXPECT_NE(printed.text().find("hilarious choice of 2 for number of segments is being ignored"),
              std::string::npos);
}

// ---- star catalogue

std::string le32(int v) {
    // The int is copied as it lies in memory, which gives little-endian bytes on a little-endian
    // host.
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

// A 32-byte record: number at 0, the two angles at 4 and 12, the class at 20 and the magnitude in
// hundredths at 22, so 212 means 2.12. The last eight bytes stay zero. The doubles are not on
// 8-byte boundaries, hence memcpy.
std::string entry(float number, double ra, double dec, const char* kind, short magnitude) {
    std::string s(32, '\0');
    std::memcpy(&s[0], &number, 4);
    std::memcpy(&s[4], &ra, 8);
    std::memcpy(&s[12], &dec, 8);
    std::memcpy(&s[20], kind, 2);
    std::memcpy(&s[22], &magnitude, 2);
    return s;
}

std::vector<StarRecord> read_bytes(const std::string& bytes, double limit) {
    // fmemopen wants a writable buffer and does not copy it, so this copy must live until the
    // stream is closed.
    std::string copy = bytes;
    FILE* f = fmemopen(copy.data(), copy.size(), "rb");
    std::vector<StarRecord> stars = read_star_catalogue(f, limit);
    std::fclose(f);
    return stars;
}

TEST(StarCatalogue, ListsBrightStarsWithAClassLetter) {
    // Star 8 is bright enough but has a lower-case class letter. Star 9 has exactly the limit, 450
    // against 4.5, and is left out, while 449 passes.
    const std::string entries = entry(7, 0.5, -0.25, "B3", 212) + entry(8, 1, 1, "k0", 100) +
                                entry(9, 2, 2, "M1", 450) + entry(10, 3, 3, "A0", 449);
    const std::string j2000 = le32(0) + le32(1) + le32(-4) + std::string(16, '\0') + entries;
    const std::vector<StarRecord> stars = read_bytes(j2000, 4.5);
    ASSERT_EQ(stars.size(), 2u);
    EXPECT_EQ(format_star(stars[0]), "7 0.500000 -0.250000 2.12 B\n");
    EXPECT_EQ(stars[1].number, 10);
    EXPECT_TRUE(read_bytes(j2000, 0).empty());
    // equinox B1950 (a positive count) lists nothing; a count past the file's end
    // reads what is there
    EXPECT_TRUE(read_bytes(le32(0) + le32(1) + le32(4) + std::string(16, '\0') + entries, 10).empty());
    // INT32_MIN has no positive counterpart in an int, so simply negating the count would
    // overflow. The file is also cut five bytes short, which spoils star 10 and leaves stars 7 and
    // 9.
    const std::string huge = le32(0) + le32(1) + le32(INT32_MIN) + std::string(16, '\0') + entries;
    EXPECT_EQ(read_bytes(huge.substr(0, huge.size() - 5), 10).size(), 2u);
    // Twenty bytes end inside the 28-byte header, which must give an empty list.
    EXPECT_TRUE(read_bytes(huge.substr(0, 20), 10).empty());
}

}  // namespace
