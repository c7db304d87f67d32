// The named parameters: every listed key can be set by its full name, and keys that
// share a store are set together.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/parameters.h"
#include "core/runtime.h"

namespace {

TEST(Parameters, EveryListedKeyIsSetByItsFullName) {
    core::graphics_on = 0;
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

// The direct read finds what the silent listing finds, for every prefix of every key
// (the last listed key of the prefix wins: "i" reads the last key starting with "i"),
// with each key given a value of its own so that a wrong row shows.
TEST(Parameters, PrefixReadAgreesWithTheSilentListing) {
    reset_parameters();
    int count = 0;
    const char* const* keys = parameter_keys_for_tests(&count);
    for (int i = 0; i < count; i++) set_parameter_by_name(keys[i], i + 1, i + 1.5);
    std::vector<std::string> prefixes = {"", "zz", "par0x", "Z", "~", "bead-radiusx"};
    for (int i = 0; i < count; i++)
        for (size_t n = 1; n <= std::strlen(keys[i]); n++) prefixes.emplace_back(keys[i], n);
    for (const std::string& prefix : prefixes) {
        SCOPED_TRACE(prefix);
        double listed = -1, direct = -1;
        const int matches = query_parameter_value(prefix.c_str(), -1, &listed);
        EXPECT_EQ(parameter_value_by_prefix(prefix.c_str(), &direct), matches > 0);
        EXPECT_EQ(direct, listed);
    }
    reset_parameters();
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
