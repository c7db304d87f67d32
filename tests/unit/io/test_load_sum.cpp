// The connected sum of `load sum`: a sum of two circles, and failures that put the link
// back bead for bead, per-bead data, records and name included.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/home.h"
#include "core/output.h"
#include "model/current_link.h"
#include "model/store_test_support.h"
#include "temp_folder.h"

using namespace store_test;

namespace {

struct LoadSum : ::testing::Test {
    // ctest runs each test as a process of its own, side by side: each gets its own folder
    TempFolder folder{"pxloadsum"};
    std::string circle_file, arc_file;
    std::vector<std::string> saved_read_path;
    void SetUp() override {
        register_commands_once();
        saved_read_path = core::read_path;
        core::read_path = {"."};
        fresh_store();
        circle_file = folder.file("sum_circle.txt");
        arc_file = folder.file("sum_arc.txt");
        FILE* f = std::fopen(circle_file.c_str(), "w");
        std::fprintf(f, "%% closed\n");
        for (const Point& p : circle(9, 2.0)) std::fprintf(f, "%f %f %f\n", p.x, p.y, p.z);
        std::fclose(f);
        f = std::fopen(arc_file.c_str(), "w");
        std::fprintf(f, "%% open\n0 0 0\n1 0 0\n2 0 0\n");
        std::fclose(f);
        prm::verbose = 0;
    }
    void TearDown() override {
        std::remove(circle_file.c_str());
        std::remove(arc_file.c_str());
        core::read_path = saved_read_path;
        fresh_store();
    }
};

TEST_F(LoadSum, TwoCirclesMakeOneClosedComponent) {
    add_component(circle(12, 3.0), true);
    EXPECT_EQ(run("load sum " + circle_file), "");  // verbose 0: quiet
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_count, 21);
    EXPECT_EQ(model::component_table[0].closed, 1);
    EXPECT_TRUE(consistent());
}

TEST_F(LoadSum, FailuresPutTheLinkBack) {
    add_component(circle(12, 3.0), true, "ring");
    add_component(circle(6, 1.0, 9.0), true, "hoop");
    replace_heap_string(&model::knot_name, "pair");
    tag_bead_data();
    const StoreState before = StoreState::take();
    const struct {
        std::string line;
        const char* message;
    } cases[] = {
        {"load sum " + folder.file("no_such_file.k"), "can't open file"},
        {"load sum " + circle_file + " 0 4", "bad value of 4 for component number"},
        {"load sum " + circle_file + " 2", "bad value of 2 for component number"},
        {"load sum " + arc_file, "can only do direct sum on closed components"},
        // the small ring is overhung by the large one in every direction
        {"load sum " + arc_file + " 1", "direct sum fails with a minmaxh of"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_NE(run(c.line).find(c.message), std::string::npos);
        EXPECT_TRUE(before.same_as_now());
        ASSERT_NE(model::knot_name, nullptr);
        EXPECT_STREQ(model::knot_name, "pair");
    }
}

}  // namespace
