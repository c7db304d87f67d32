// The view's holder markers see the holders in use through the slot the tangles fill at
// registration: their number and each one's centre, radius and frame.
#include <gtest/gtest.h>

#include "model/store_test_support.h"
#include "render/specials.h"
#include "tangles/tangle_holder_records.h"

namespace {

TEST(TangleHolderMarkers, TheSlotGivesTheHoldersInUse) {
    store_test::register_commands_once();
    ensure_tangle_holder_table();
    const int saved = tangles::tangle_holder_count;
    tangles::tangle_holder_count = 2;
    tangles::tangle_holders[1].centre = Point{1, 2, 3};
    tangles::tangle_holders[1].radius = 0.5;
    tangles::tangle_holders[1].w = Point{0, 0, 1};
    ASSERT_NE(render::special_element_slots.tangle_holder_count, nullptr);
    EXPECT_EQ(render::special_element_slots.tangle_holder_count(), 2);
    TangleHolderFrame frame;
    ASSERT_TRUE(render::special_element_slots.tangle_holder_frame(1, &frame));
    EXPECT_DOUBLE_EQ(frame.centre.y, 2);
    EXPECT_DOUBLE_EQ(frame.radius, 0.5);
    EXPECT_DOUBLE_EQ(frame.w.z, 1);
    EXPECT_FALSE(render::special_element_slots.tangle_holder_frame(2, &frame));
    EXPECT_FALSE(render::special_element_slots.tangle_holder_frame(-1, &frame));
    tangles::tangle_holder_count = saved;
}

}  // namespace
