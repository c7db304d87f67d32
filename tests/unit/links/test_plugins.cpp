// The plug-ins built with the tests, loaded through `plugin`: the hedgehog generator's
// knot is a closed polygon of unit edges, a failing generator leaves the link as it was,
// and the host routines a plug-in looks up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/files.h"
#include "links/plugins.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"

namespace {

// Runs plug-ins through the interpreter and then reads the shared bead store to see what they
// built or left alone. Before each test the fixture registers the commands, empties the store and
// gives the plug-in folder to the path command, without which the plugin lines could not find
// their files. The last test calls the host routines directly, in the way a plug-in would.
class Plugins : public ::testing::Test {
  protected:
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        store_test::run(std::string("path ") + TEST_PLUGIN_FOLDER + " x");
    }
};

TEST_F(Plugins, TheHedgehogKnotIsAClosedPolygonOfUnitEdges) {
    // A fixed seed keeps the random knot the same from run to run.
    store_test::run("seed 11");
    const std::string out = store_test::run("plugin genHH 100");
    EXPECT_NE(out.find("generalized hedgehog knot created with 100 edges\n"), std::string::npos) << out;
    ASSERT_EQ(model::bead_count, 100);
    ASSERT_EQ(model::component_count, 1);
    const Component& c = model::component_table[0];
    EXPECT_EQ(c.first_bead, 0);
    EXPECT_EQ(c.last_bead, 99);
    EXPECT_EQ(c.closed, 1);
    for (int b = 0; b < 100; b++) {
        SCOPED_TRACE(b);
        const Point& p = model::bead_positions[b];
        // Following bead_next instead of b + 1 also measures the closing edge, from bead 99 back
        // to bead 0.
        const Point& q = model::bead_positions[model::bead_next[b]];
        EXPECT_NEAR(std::hypot(q.x - p.x, q.y - p.y, q.z - p.z), 1.0, 1e-9);
    }
    EXPECT_EQ(model::bead_next[99], 0);
}

TEST_F(Plugins, AGeneratorThatFailsLeavesTheLink) {
    store_test::run("unknot 8");
    // Taken from a link of 8 beads, so the comparison has something to lose. It must survive both
    // failures: 7 edges, where the generator makes no knot, and 2, which is below the minimum of
    // 3.
    const store_test::StoreState before = store_test::StoreState::take();
    const std::string out = store_test::run("plugin genHH 7");
    EXPECT_NE(out.find(" *** the generator made no knot of 7 edges\n"), std::string::npos) << out;
    EXPECT_EQ(store_test::run("plugin genHH 2"), " *** a hedgehog knot needs at least 3 edges, not 2\n");
    EXPECT_TRUE(before.same_as_now());
}

TEST_F(Plugins, HostRoutinesAreFoundByTheirExactNames) {
    for (const char* name :
         {"rand_integer", "rand_uniform", "random_unit_vector", "zero_vector", "mult_vector", "add_vector",
          "start_component", "finish_component", "send_command"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(get_function_pointer_by_name(name), nullptr);
    }
    void* found = nullptr;
    // "send" is only the beginning of "send_command", so a prefix match would wrongly find it.
    EXPECT_EQ(store_test::output_of([&] { found = get_function_pointer_by_name("send"); }),
              " *** can't find function `send'\n");
    EXPECT_EQ(found, nullptr);
    // a plug-in that builds a component through the host
    auto start = reinterpret_cast<HostStartComponent>(get_function_pointer_by_name("start_component"));
    auto finish = reinterpret_cast<HostFinishComponent>(get_function_pointer_by_name("finish_component"));
    store_test::run("unknot 8");
    // The caller fills the returned room for 4 points before it calls finish. Afterwards the store
    // holds 4 beads in 1 component, so the new component has replaced the 8-bead unknot.
    PluginPoint* p = start(4);
    ASSERT_NE(p, nullptr);
    const PluginPoint square[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; i++) p[i] = square[i];
    EXPECT_TRUE(finish());
    EXPECT_EQ(model::bead_count, 4);
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_positions[2].y, 1.0);
}

}  // namespace
