// The simulator's channels drive the tube: without a window system channel A reads -0
// and channel B 1 (the divisors are -1 until the screen is known), C to H read 0.
#include <gtest/gtest.h>

#include "core/parameters.h"
#include "model/store_test_support.h"
#include "sound/procomp.h"

namespace {

double parameter(const char* name) {
    double v = 0;
    query_parameter_value(name, -1, &v);
    return v;
}

TEST(ProComp, MappedChannelsSetTwistRadiusAndHue) {
    store_test::register_commands_once();
    store_test::fresh_store();
    store_test::run("PCmap b cyl 1 0");
    store_test::run("PCmap a twist 2 0.5");
    store_test::run("PCmap c hstart 1 0.25");
    set_parameters_ProComp();
    EXPECT_DOUBLE_EQ(parameter("cyl-rad"), 2.0);  // B = 1 at the top of the screen
    EXPECT_DOUBLE_EQ(parameter("twist"), 0.5);
    EXPECT_DOUBLE_EQ(parameter("hstart"), 90.0);
    store_test::run("PCmap b");  // unmapped: the radius stays
    store_test::run("cyl-rad = 0.3");
    set_parameters_ProComp();
    EXPECT_DOUBLE_EQ(parameter("cyl-rad"), 0.3);
}

TEST(ProComp, EnableOneLastsUntilTheNextReset) {
    store_test::register_commands_once();
    store_test::fresh_store();
    store_test::run("PCcom enable 1");
    EXPECT_EQ(sound::query_procomp, 1);
    reset_procomp();
    EXPECT_EQ(sound::query_procomp, 0);
    store_test::run("PCcom enable");
    reset_procomp();
    EXPECT_EQ(sound::query_procomp, 1);
    store_test::run("PCcom disable");
    EXPECT_EQ(sound::query_procomp, 0);
}

}  // namespace
