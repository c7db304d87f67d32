// The knot files behind the Quorvix-X examples page: every button's file name comes from
// the page's own tables, and each one we can build from the table knots is in the home
// folder, so only the buttons without a file stay hidden.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "tangles/quorvix_panels.h"

namespace {

std::string utilities_folder() {
    const char* home = std::getenv("PLEXORUM_HOME");
    return std::string(home ? home : "home") + "/utilities/";
}

TEST(QuorvixExamples, EveryDerivableButtonHasItsFile) {
    // labels naming no pair of table knots, and a button past the tables
    const std::set<std::string> without_file = {"spath2tref_D3.k", "spathA.k", "spathB.k", "spathC.k",
                                                "spathD8.k",       "spathE.k", "spathF.k", "spathJ.k",
                                                "spathM.k",        "spathN.k", "spathP.k", "spathQ.k"};
    for (int item = 0; item < 63; ++item) {
        const std::string name = quorvix_example_file(item);
        ASSERT_FALSE(name.empty()) << item;
        const bool present = std::filesystem::is_regular_file(utilities_folder() + name);
        EXPECT_EQ(present, without_file.count(name) == 0) << name;
    }
    EXPECT_STREQ(quorvix_example_file(63), "");
    EXPECT_STREQ(quorvix_example_file(0), "rpath011.k");
    EXPECT_STREQ(quorvix_example_file(47), "spath3-1_5-1_D1+2.k");
}

}  // namespace
