// The crossing number of rational knots and tangles read off the continued fraction.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "devtools/rational_crossings.h"
#include "printed_text.h"

namespace {

TEST(Nxings, SumOfPartialQuotients) {
    struct Case {
        int p, q, crossings;
    };
    // 5/2 is 2 + 1/2, giving 2 + 2 = 4, and 1/3 is 0 + 1/3, giving 3. Signs are dropped, and 1/1
    // counts 0 rather than its quotient 1. The last row is 1 + 1/(INT_MAX - 1), whose sum is
    // exactly INT_MAX, the largest value an int can return.
    const Case cases[] = {{3, 1, 3},      {5, 2, 4},
                          {7, 3, 5},      {1, 3, 3},
                          {1, 1, 0},      {2, 1, 2},
                          {-5, 2, 4},     {5, -2, 4},
                          {4, 0, 0},      {0, 7, 0},
                          {377, 144, 13}, {377, 233, 13},
                          {89, 55, 10},   {INT_MAX, INT_MAX - 1, INT_MAX}};
    PrintedText printed;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + "/" + std::to_string(c.q));
        EXPECT_EQ(Nxings(c.p, c.q), c.crossings);
    }
    // A zero in one place is ordinary input and stays silent; both together are reported.
    EXPECT_EQ(printed.text(), "");
}

TEST(Nxings, ZeroOverZeroIsReported) {
    PrintedText printed;
    EXPECT_EQ(Nxings(0, 0), 0);
    EXPECT_NE(printed.text().find("Nxings (0, 0) called"), std::string::npos);
}

}  // namespace

#include <vector>

#include "model/bead_store.h"
#include "model/store_test_support.h"

namespace {

// The open segment needs two free bead slots and a free component slot; without them
// the link is unchanged and nothing is said.
TEST(TestNewComp, AppendsAnOpenSegmentOnlyWhenItFits) {
    struct Case {
        const char* name;
        int free_beads;
        int free_components;
        bool appended;
    };
    // The last row leaves five beads free, so the missing component slot alone must stop the
    // append.
    const Case cases[] = {{"room", 2, 1, true},
                          {"one bead slot left", 1, 1, false},
                          {"no bead slot left", 0, 1, false},
                          {"no component slot left", 5, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_test::fresh_store(40, 6);
        // components of one bead fill the component slots, then one chain the beads
        const int components_wanted = model::component_capacity - c.free_components;
        while (model::component_count < components_wanted - 1) store_test::add_component({{0, 0, 0}}, false);
        std::vector<Point> chain;
        for (int k = model::bead_count; k < model::bead_capacity - c.free_beads; ++k)
            chain.push_back({double(k), 0, 0});
        if (model::component_count < components_wanted) store_test::add_component(chain, false);
        ASSERT_EQ(model::component_count, components_wanted);
        ASSERT_EQ(model::bead_count, model::bead_capacity - c.free_beads);
        const int beads = model::bead_count, components = model::component_count;
        PrintedText printed;
        // The result is 0.0 whether or not the segment fits, so the counts have to show what
        // happened.
        EXPECT_EQ(test_new_comp({1, 2, 3}, {4, 5, 6}), 0.0);
        EXPECT_EQ(printed.text(), "");
        EXPECT_EQ(model::bead_count, beads + (c.appended ? 2 : 0));
        EXPECT_EQ(model::component_count, components + (c.appended ? 1 : 0));
        std::string problem;
        EXPECT_TRUE(store_is_consistent(&problem)) << problem;
        if (c.appended) {
            // The new component takes the index equal to the old count, and its beads start at the
            // old bead count.
            const Component& k = model::component_table[components];
            EXPECT_EQ(k.closed, 0);
            EXPECT_EQ(k.first_bead, beads);
            EXPECT_EQ(k.last_bead, beads + 1);
            EXPECT_EQ(model::bead_positions[beads + 1].z, 6.0);
        }
    }
}

}  // namespace
