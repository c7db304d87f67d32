// Centring tells what is attached to the link how far the link moved.
#include <gtest/gtest.h>

#include <vector>

#include "construct/centring.h"
#include "construct/rigid_motions.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

TEST(CentringListeners, HearTheDisplacementOfEachCentring) {
    register_commands_once();
    fresh_store();
    add_component({{2, 4, 6}, {4, 4, 6}, {4, 8, 10}}, false);
    static std::vector<Point> heard;
    heard.clear();
    ASSERT_TRUE(centring_move_listeners().add("test", [](const Point& d) { heard.push_back(d); }));
    centre_link_on_bounding_box();  // box centre (3, 6, 8)
    centre_link("x");               // already centred: no displacement, still heard
    centre_link("nonsense");        // refused: nothing moved, nothing heard
    centring_move_listeners().remove("test");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].x, -3);
    EXPECT_EQ(heard[0].y, -6);
    EXPECT_EQ(heard[0].z, -8);
    EXPECT_EQ(heard[1].x, 0);
    EXPECT_EQ(model::bead_positions[0].x, -1);
    fresh_store();
}

}  // namespace
