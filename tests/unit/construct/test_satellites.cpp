// The satellite sampler on a synthetic quad stream: which quads it samples, where the
// samples go, and that it never stores past the bead capacity.
#include <gtest/gtest.h>

#include "construct/satellites.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "render/drawing_hooks.h"

using namespace store_test;

namespace {

// Feeds the quads of `segments` bead segments of a tube of `sides` sides and `rings`
// rings per segment; quad k's first corner is (k, ring, segment).
void feed(int segments, int sides, int rings) {
    for (int seg = 0; seg < segments; seg++)
        for (int r = 0; r < rings; r++)
            for (int k = 0; k < sides; k++) {
                render::quad_corners[0] = Point{double(k), double(r), double(seg)};
                satellite_sampling_hook();
            }
}

TEST(SatelliteSampler, FourSamplesOfTheFirstRingOfEachSegment) {
    fresh_store(200, 10);
    prm::nsegments = 12;
    reset_satellite_sampler(12, 3);
    feed(8, 12, 3);
    const construct::SatelliteSampler& s = construct::satellite_sampler;
    EXPECT_EQ(s.pair_count, 8);
    EXPECT_EQ(s.count_a, 8);
    EXPECT_EQ(s.count_b, 8);
    EXPECT_EQ(s.table_count, 16);
    for (int seg = 0; seg < 8; seg++) {
        // side A at the ring's first quad, B half a turn on, both on ring 0 of the segment
        EXPECT_EQ(model::bead_forces[seg].x, 0);
        EXPECT_EQ(model::bead_velocities[seg].x, 6);
        EXPECT_EQ(model::bead_forces[seg].y, 0);
        EXPECT_EQ(model::bead_velocities[seg].z, seg);
    }
    // the clasp table: the quarter and three-quarter points in turn
    EXPECT_EQ(s.clasp[0].x, 3);
    EXPECT_EQ(s.clasp[1].x, 9);
    EXPECT_EQ(s.clasp[2].z, 1);
}

TEST(SatelliteSampler, StopsStoringAtTheCapacity) {
    fresh_store(200, 10);
    prm::nsegments = 12;
    reset_satellite_sampler(12, 1);
    feed(model::bead_capacity + 50, 12, 1);
    const construct::SatelliteSampler& s = construct::satellite_sampler;
    EXPECT_LE(s.pair_count, model::bead_capacity);
    EXPECT_LE(s.count_a, model::bead_capacity);
}

TEST(SatelliteSampler, BuildsFromTheTube) {
    register_commands_once();
    fresh_store(2000, 20);
    add_component(circle(20, 5), true);
    const struct {
        const char* line;
        int beads, components;
    } cases[] = {{"double", 40, 2}, {"cable", 40, 1}, {"companion", 52, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fresh_store(2000, 20);
        add_component(circle(20, 5), true);
        run(c.line);
        EXPECT_EQ(model::bead_count, c.beads);
        EXPECT_EQ(model::component_count, c.components);
        EXPECT_TRUE(consistent());
    }
}

}  // namespace
