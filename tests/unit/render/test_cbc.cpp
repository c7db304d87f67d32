// The per-bead overrides: bead ranges and their refusals, the table kept as large as
// the bead store (also when only the drawer sees the store grown), the drawing of
// beads and cylinders with each slot's own radii, and the per-component radii of mcyl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/cbc.h"
#include "render/materials.h"
#include "render/primitives.h"
#include "render_test_support.h"

using namespace render_test;
using store_test::add_component;
using store_test::circle;
using store_test::line;
using store_test::output_of;
using store_test::run;

namespace {

// Filled through the marker observer while a frame is drawn, one {position, radius} pair per
// sphere in drawing order. Drawing twice in a test appends to the same list, which SetUp empties.
std::vector<std::pair<Point, double>> spheres;
void record_sphere(MarkerKind kind, const Point& at, double size) {
    if (kind == kMarkerSphere) spheres.push_back({at, size});
}

// A closed component of 5 beads (0..4) and an open one of 4 (5..8).
struct Overrides : Recording {
    // The components are added before `cbc init`, so the table has slots for all nine beads when
    // the defaults are written. The observer goes in last, after the list is cleared, so nothing
    // from the setup is in the record.
    void SetUp() override {
        Recording::SetUp();
        add_component(circle(5, 2.0), true);
        add_component(line(4, 1.0, 5.0), false);
        render::cbc_on = 0;
        run("cbc init");
        spheres.clear();
        render::marker_placement_observer = record_sphere;
    }
    // The observer and both switches are globals that outlive the test, so they are put back here
    // before the base class takes its own state down.
    void TearDown() override {
        render::marker_placement_observer = nullptr;
        render::cbc_on = 0;
        render::per_component_radii = 0;
        Recording::TearDown();
    }
    // Reads the first bead_count slots, nine in this fixture; the table itself is as large as the
    // store's capacity, so comparing it whole would bring in unused slots.
    static std::vector<double> bead_radii() {
        std::vector<double> r;
        for (int b = 0; b < model::bead_count; b++) r.push_back(render::cbc_table[(size_t)b].bead_radius);
        return r;
    }
};

TEST_F(Overrides, RangesNameEveryBeadOneBeadASpanOrAComponent) {
    // 0.18 is the bead radius `cbc init` gives each slot; the expected tables start from it and
    // change the listed beads.
    const std::vector<double> d(9, 0.18);
    struct Case {
        const char* line;
        std::vector<int> changed;
    } cases[] = {
        {"cbc brad 0.5", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"cbc brad 0.5 8", {8}},
        {"cbc brad 0.5 2 4", {2, 3, 4}},
        {"cbc brad 0.5 comp 1", {5, 6, 7, 8}},
        {"cbc brad 0.5 4 2", {}},                     // last before first: valid, empty
        {"cbc brad 1", {0, 1, 2, 3, 4, 5, 6, 7, 8}},  // an integer is a number too
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults again, otherwise radii set by the previous line would
        // show up outside the range under test.
        run("cbc init");
        run(c.line);
        std::vector<double> want = d;
        // The std::string makes this a comparison of text rather than of pointers. The one line
        // with an integer value expects 1.0, the others 0.5.
        for (int b : c.changed) want[(size_t)b] = c.line == std::string("cbc brad 1") ? 1.0 : 0.5;
        EXPECT_EQ(bead_radii(), want) << c.line;
    }
}

TEST_F(Overrides, BadRangesAndValuesAreReportedAndChangeNothing) {
    // Nine beads make 8 the last valid index, so 9 is the first one refused. A bad pair is
    // reported with both numbers, even where one is fine, as in `0 9`.
    const std::pair<const char*, const char*> cases[] = {
        {"cbc brad 0.5 9", "bad value of 9 for bead index"},
        {"cbc brad 0.5 -1", "bad value of -1 for bead index"},
        {"cbc brad 0.5 -1 3", "at least one bad value of -1 or 3 for bead index"},
        {"cbc brad 0.5 0 9", "at least one bad value of 0 or 9 for bead index"},
        {"cbc brad 0.5 comp 2", "no component numbered `2\n"},
        {"cbc brad 0.5 x", "expecting an integer, got `x'"},
        {"cbc brad 0.5 1 two", "expecting an integer, got `two'"},
        {"cbc brad 0.5 one 1", "expecting an integer, got `one'"},
        {"cbc brad 0.5 1 2 3", "too many words"},
        {"cbc crad thick", "`thick' is not a number!"},
        {"cbc bcol 5", "`5' is not a colour name"},
    };
    for (auto [line, message] : cases) {
        const std::string out = run(line);
        EXPECT_NE(out.find(message), std::string::npos) << line << " gave: " << out;
        // There is no `cbc init` between the cases, so a partial write by one refused line would
        // also fail the cases after it.
        EXPECT_EQ(bead_radii(), std::vector<double>(9, 0.18)) << line;
        // The green channel is 1.0 in the default white; this covers the refused `bcol` line,
        // which the radii cannot show.
        for (int b = 0; b < model::bead_count; b++)
            EXPECT_EQ(render::cbc_table[(size_t)b].bead_colour[1], 1.0) << line;
    }
    // Compared whole, unlike the messages above: an unknown option prints this line and no more,
    // and `brad` without a value prints nothing.
    EXPECT_EQ(run("cbc frob"), "unknown option `frob'\n");
    EXPECT_EQ(run("cbc brad"), "");
}

TEST_F(Overrides, ColoursGoToTheirRangeAndInitBringsTheDefaultsBack) {
    // Component 1 begins at bead 5, hence the split at 5 in the loop. Component 0 has to stay
    // white.
    run("cbc bcol rgb:1/0/0 comp 1");
    for (int b = 0; b < model::bead_count; b++) {
        const double* c = render::cbc_table[(size_t)b].bead_colour;
        if (b >= 5)
            EXPECT_TRUE(c[0] == 1 && c[1] == 0 && c[2] == 0) << b;
        else
            EXPECT_TRUE(c[0] == 1 && c[1] == 1 && c[2] == 1) << b;
        // Bead and cylinder colours are separate fields of a slot, so `bcol` must leave the
        // cylinder's untouched in both components.
        EXPECT_EQ(render::cbc_table[(size_t)b].cylinder_colour[1], 1.0);
    }
    // Without a range these go to all beads. Blue has a red channel of 0, which tells it from the
    // default white in the next check.
    run("cbc ccol rgb:0/0/1; cbc crad 0.4; cbc brad 0.3");
    EXPECT_EQ(render::cbc_table[0].cylinder_colour[0], 0.0);
    run("cbc init");
    const CbcEntry& e = render::cbc_table[3];
    EXPECT_EQ(e.bead_colour[1], 1.0);
    EXPECT_EQ(e.cylinder_colour[0], 1.0);
    EXPECT_EQ(e.bead_radius, 0.18);
    EXPECT_EQ(e.cylinder_radius, 0.1);
}

TEST_F(Overrides, OnOffAndToggle) {
    // The steps depend on each other: every line starts from the state the one before it left,
    // beginning with the 0 from SetUp.
    const std::pair<const char*, int> steps[] = {
        {"cbc on", 1}, {"cbc toggle", 0}, {"cbc toggle", 1}, {"cbc off", 0}};
    for (auto [line, on] : steps) {
        run(line);
        EXPECT_EQ(render::cbc_on, on) << line;
    }
}

TEST_F(Overrides, TheFrameDrawsEachSlotWithItsOwnRadii) {
    // The two ranges do not overlap: slots 5 to 8 get 0.4 and slot 2 gets 0.25, while the other
    // four keep 0.18. Overrides show in the frame only after `cbc on`.
    run("cbc brad 0.4 comp 1; cbc brad 0.25 2; cbc on");
    clear_drawing_record();
    output_of([] { draw_knot(); });
    // 5 edges of the closed component and 3 of the open one, a sphere at every bead
    EXPECT_EQ(render::drawing_record.quads, 8L * prm::nsegments);
    EXPECT_EQ(render::drawing_record.protocol_errors, 0);
    ASSERT_EQ(spheres.size(), 9u);
    // Starts as zeros, so a bead for which no sphere was recorded would show as 0 in the
    // comparison below.
    std::vector<double> radii(9);
    // Spheres are matched to beads by position, so the test does not depend on the order in which
    // the frame draws them. This works because the nine beads lie at different places.
    for (auto& [at, r] : spheres)
        for (int b = 0; b < 9; b++)
            if (distance(at, model::bead_positions[b]) < 1e-12) radii[(size_t)b] = r;
    EXPECT_EQ(radii, (std::vector<double>{0.18, 0.18, 0.25, 0.18, 0.18, 0.4, 0.4, 0.4, 0.4}));
}

// The store can grow after the last `cbc`: the drawer grows the table with it.
TEST_F(Overrides, TheDrawerGrowsTheTableWithTheStore) {
    run("cbc on");
    // Remembered before growing, because it is also the index of the first slot that the old table
    // does not have.
    const int old_capacity = model::bead_capacity;
    ASSERT_EQ(render::cbc_allocated, old_capacity);
    // The store is grown directly, with no `cbc` command afterwards, so the table is still the old
    // size when the frame begins.
    store_test::output_of([] { allocate_beads(model::bead_capacity + 500); });
    ASSERT_GT(model::bead_capacity, old_capacity);
    // a component in the slots beyond the old table
    std::vector<Point> far = circle(6, 1.0, 3.0);
    while (model::bead_count < old_capacity) model::bead_positions[model::bead_count++] = Point{0, 0, 0};
    model::component_table[1].last_bead = model::bead_count - 1;  // the open component swallows the filler
    // The bead count and last_bead were changed by hand above, so the derived data is brought up
    // to date before another component is added behind them.
    write_store_mirrors();
    rebuild_component_neighbours(1);
    add_component(far, true);
    const std::string out = output_of([] { draw_knot(); });
    EXPECT_EQ(out, "");  // the frame grows the table quietly
    EXPECT_EQ(render::cbc_allocated, model::bead_capacity);
    // The new component's beads are numbered from the old capacity up, so drawing them with a
    // shorter table would read past its end.
    EXPECT_GE(render::cbc_table.size(), (size_t)model::bead_count);
    // The last sphere drawn has the default radius, so slots gained by growing are filled in and
    // not left at zero.
    EXPECT_EQ(spheres.back().second, 0.18);
}

// With this third component the valid numbers are 0 to 2.
TEST_F(Overrides, McylSetsRangesOfComponentRadii) {
    add_component(circle(5, 1.0, 4.0), true);
    prm::verbose = 1;
    // The ends are given in reverse and are swapped, as the message shows; a reversed bead range
    // in `cbc` is empty instead.
    EXPECT_EQ(run("mcyl 2 0 0.5"), "Setting radius of components #0 to #2 to 0.500000.\n");
    EXPECT_EQ(render::per_component_radii, 1);
    for (int c = 0; c < 3; c++) EXPECT_EQ(model::component_table[c].cyl_rad, 0.5);
    // `last` stands for component 2 here, and a single number sets that component alone, so
    // component 1 keeps 0.5.
    run("mcyl last 0.7");
    EXPECT_EQ(model::component_table[2].cyl_rad, 0.7);
    EXPECT_EQ(model::component_table[1].cyl_rad, 0.5);
    run("mcyl 1 9 0.2");  // clipped to the existing components
    EXPECT_EQ(model::component_table[2].cyl_rad, 0.2);
    EXPECT_EQ(model::component_table[0].cyl_rad, 0.5);
    // A radius of 0 is refused, and so is a single component number past the end, although a range
    // reaching past the end is clipped.
    const std::pair<const char*, const char*> refused[] = {
        {"mcyl 0 0", "bad value for parameter"},
        {"mcyl 7 0.3", "bad value for parameter"},
        {"mcyl 1 2 3 4", "Needs another parameter."},
    };
    for (auto [line, message] : refused) {
        const std::string out = run(line);
        EXPECT_NE(out.find(message), std::string::npos) << line << ": " << out;
    }
    // Component 1 still has the 0.2 from the clipped range, so the refused `mcyl 1 2 3 4` did not
    // write to it.
    EXPECT_EQ(model::component_table[1].cyl_rad, 0.2);
    EXPECT_EQ(run("mcyl off"), "Multi-valued cylinders disabled.\n");
    EXPECT_EQ(render::per_component_radii, 0);
    EXPECT_EQ(run("mcyl on"), "Multi-valued cylinders enabled.\n");
    EXPECT_EQ(render::per_component_radii, 1);
}

}  // namespace
