// The named parameters: every listed key can be set by its full name, and keys that
// share a store are set together.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/parameters.h"
#include "core/runtime.h"

namespace {

TEST(Parameters, EveryListedKeyIsSetByItsFullName) {
    graphics_on = 0;
    reset_parameters();
    int count = 0;
    const char* const* keys = parameter_keys_for_tests(&count);
    ASSERT_EQ(count, 265);
    for (int i = 0; i < count; i++) {
        const char* key = keys[i];
        SCOPED_TRACE(key);
        reset_parameters();
        set_parameter_by_name(key, 3, 3.0);
        bool found = false;
        EXPECT_EQ(parameter_value_exact(key, &found), 3.0);
        EXPECT_TRUE(found);
    }
}

TEST(Parameters, SharedStoresAndSideEffects) {
    reset_parameters();
    set_parameter_by_name("cyl-rad", 0, 0.5);
    EXPECT_EQ(prm::cradius, 0.5);
    EXPECT_EQ(prm::sradius, 0.5);
    set_parameter_by_name("cradius", 0, 0.25);
    EXPECT_EQ(prm::cyl_rad, 0.5);
    set_parameter_by_name("bead-radius", 0, 0.3);
    EXPECT_EQ(prm::bradius, 0.3);
    set_parameter_by_name("scale", 2, 2.0);
    EXPECT_EQ(prm::vscale, 2.0);
    prm::dirty = 0;
    set_parameter_by_name("label-mode", 2, 2.0);
    EXPECT_EQ(prm::dirty, 1);
    prm::itw = 5;
    set_parameter_by_name("t", 9, 9.0);
    EXPECT_EQ(prm::thermalforce, 9.0);
    EXPECT_EQ(prm::itw, 0);
}

TEST(Parameters, DefaultsOfNote) {
    reset_parameters();
    EXPECT_EQ(prm::k, 1000);
    EXPECT_EQ(prm::panic, 102);
    EXPECT_EQ(prm::ittarget, 2000000000);
    EXPECT_EQ(prm::psshade, -1.02);
    EXPECT_EQ(prm::walvalue, -10.0);
    EXPECT_EQ(prm::tgfuzz, -0.001);
    EXPECT_EQ(prm::background, 0x444444);
    EXPECT_EQ(prm::bezcpp, 0.66666666);
    EXPECT_EQ(prm::verbose, 1);
    EXPECT_EQ(prm::new_, 1);
}

}  // namespace
