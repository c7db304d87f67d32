/*
 * Checks the scenery list, the component groups and the colouring of the scenery sphere by calling
 * their functions and reading the global state they share. The list tests parse a small text
 * object, attach it as one or more entities, and then run collision, sorting, scaling or
 * attachment on those entities. Tests that place things on beads first need a fresh store and a
 * link, and those that run commands need them registered. Since the globals outlive a test, the
 * fixture empties the scenery list around each one, and the other tests put back or clear most of
 * what they change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "fourd/rotation_4d.h"
#include "model/store_test_support.h"
#include "printed_text.h"
#include "scenery/eobj.h"
#include "scenery/groups.h"
#include "scenery/scenery.h"
#include "scenery/scenery_sphere.h"

namespace {
using namespace store_test;

// The text gives a name, the number of vertices, the vertices and a `p` line that refers to them
// by number from 0. The box around the two vertices runs from (0, 0, 0) to (1, 2, 3), which the
// collision test relies on.
const char* const kBox = "# box\n2\n0 0 0\n1 2 3\np 0 1\n";

// Each call parses a new object, so a test can alter the vertices of one without touching another.
// The collector keeps parser messages out of the test output.
EobjObject* parse_box(int flags) {
    PrintedText quiet;
    return parse_eobj_text(kBox, flags, 1);
}

// The scenery list is global, so it is emptied before each test and again afterwards; the counts
// and the order checked below depend on starting from nothing.
struct SceneryListTest : ::testing::Test {
    void SetUp() override {
        PrintedText quiet;
        scenery_init();
    }
    void TearDown() override {
        PrintedText quiet;
        scenery_init();
    }
};

TEST_F(SceneryListTest, CollideUsesTheSolidObjectsOwnBox) {
    EobjObject* solid = parse_box(kEobjSolid);
    EobjObject* plain = parse_box(0);
    // The bounds were worked out during parsing, so moving the vertex is not enough and bbox_max
    // is set by hand to match.
    plain->vertices[1] = Point{9, 9, 9};
    plain->bbox_max = Point{9, 9, 9};
    SceneryEntity* e = attach_scenery_entity(solid, 0, Point{50, 50, 50}, 0, 0, false);
    attach_scenery_entity(plain, 0, Point{}, 0, 0, false);
    // Neither the scale nor the position (50, 50, 50) may matter. A box scaled by 10 would contain
    // (5, 5, 5), and a shifted one would contain (50, 50, 50), and both points are expected to
    // miss.
    e->scale = 10;
    EXPECT_TRUE(scenery_collide(Point{0.5, 1, 1.5}));
    EXPECT_TRUE(scenery_collide(Point{1, 2, 3}));  // bounds included
    EXPECT_FALSE(scenery_collide(Point{1.01, 1, 1}));
    EXPECT_FALSE(scenery_collide(Point{5, 5, 5}));  // inside the non-solid one only
    EXPECT_FALSE(scenery_collide(Point{50, 50, 50}));
}

TEST_F(SceneryListTest, SortPutsOpaqueFirstThenDepthThenPriority) {
    EobjObject* opaque = parse_box(0);
    EobjObject* clear = parse_box(kEobjHasAlpha);
    // An entity takes its priority from the settings at the moment it is attached, so the setting
    // has to be changed before each call.
    scenery::scenery_settings.priority = 1;
    SceneryEntity* low = attach_scenery_entity(clear, 0, Point{0, 0, 0.2}, 0, 0, false);
    scenery::scenery_settings.priority = 5;
    SceneryEntity* high = attach_scenery_entity(clear, 0, Point{0, 0, 0.2}, 0, 0, false);
    SceneryEntity* deep = attach_scenery_entity(clear, 0, Point{0, 0, 0.9}, 0, 0, false);
    // The opaque entity gets the lowest z and is attached last, so it can come first only because
    // it is opaque.
    SceneryEntity* solid = attach_scenery_entity(opaque, 0, Point{0, 0, -0.9}, 0, 0, false);
    scenery_sort();
    std::vector<SceneryEntity*> order;
    for (SceneryEntity* e = scenery::scenery_head; e; e = e->next) order.push_back(e);
    // After the opaque one the clear entities go by falling z, 0.9 before 0.2, and the tie at 0.2
    // goes to priority 5 before 1.
    EXPECT_EQ(order, (std::vector<SceneryEntity*>{solid, deep, high, low}));
    EXPECT_EQ(scenery::scenery_tail, low);
    EXPECT_EQ(scenery::scenery_head->prev, nullptr);
    // Sorting has to repair the links in both directions as well as head and tail; the walk along
    // `next` above would not notice a stale `prev`.
    for (size_t i = 1; i < order.size(); i++) EXPECT_EQ(order[i]->prev, order[i - 1]);
}

TEST_F(SceneryListTest, ScaleMovesTowardsItsTargetAndStops) {
    EobjObject* box = parse_box(0);
    SceneryEntity* e = attach_scenery_entity(box, 0, Point{}, 0, 0, false);
    e->scale = 3;
    e->target_scale = 1;
    e->shrink_rate = 1;
    // The second argument is the elapsed time, and the change is rate times time: 3 - 1 * 1.5 =
    // 1.5. The next call would reach 0 and is held at the target 1.
    animate_scenery_scale(*e, 1.5);
    EXPECT_DOUBLE_EQ(e->scale, 1.5);
    animate_scenery_scale(*e, 1.5);
    EXPECT_DOUBLE_EQ(e->scale, 1);
    e->target_scale = 2;
    e->grow_rate = 4;
    // Growing uses its own rate: 1 + 4 * 0.125 = 1.5. Ten more units of time would add 40, so the
    // scale stops at 2.
    animate_scenery_scale(*e, 0.125);
    EXPECT_DOUBLE_EQ(e->scale, 1.5);
    animate_scenery_scale(*e, 10);
    EXPECT_DOUBLE_EQ(e->scale, 2);
}

TEST_F(SceneryListTest, BeadShiftWrapsAndAttachmentsFollowTheLink) {
    register_commands_once();
    fresh_store();
    add_component(circle(10), true);
    EobjObject* box = parse_box(0);
    // The 0.25 is a place along the link: bead 0 plus a quarter of the way to the next bead.
    SceneryEntity* bead = attach_scenery_entity(box, 0, Point{}, kSceneryBead, 0.25, false);
    SceneryEntity* comp = attach_scenery_entity(box, 0, Point{}, kSceneryBeginComp, 3, false);
    // Both entities share one object, which counts them; deleting one entity at the end lowers the
    // count to 1.
    EXPECT_EQ(box->references, 2);
    // Shifts wrap around the ten beads: 0 - 1 gives 9, then 9 + 12 = 21 gives 1. The fraction is
    // kept, so the position is three quarters of bead 1 and one quarter of bead 2.
    scenery_bead_shift(-1);
    EXPECT_EQ(bead->index, 9);
    scenery_bead_shift(12);
    EXPECT_EQ(bead->index, 1);
    ASSERT_TRUE(scenery_attachment_position(*bead));
    const Point& a = model::bead_positions[1];
    const Point& b = model::bead_positions[2];
    EXPECT_NEAR(bead->position.x, 0.75 * a.x + 0.25 * b.x, 1e-12);
    // An attachment to a component that does not exist reports false, so a caller has to check the
    // result before using the position.
    EXPECT_FALSE(scenery_attachment_position(*comp));  // component 3 of a one-component link
    delete_scenery_entity(comp);
    EXPECT_EQ(box->references, 1);
}

// An entity at a four-dimensional point stands at its image under the projection in
// force when it is drawn, not the one at its creation.
TEST_F(SceneryListTest, AFourDimensionalPointIsProjectedEveryTime) {
    PrintedText quiet;
    fresh_store();
    // With all angles zero and the rotation rebuilt from them, only the projection affects the
    // expected numbers.
    for (int k = 0; k < 3; k++) fourd::theta_4d[k] = 0;
    build_rotation();
    set_4d_3d_projection_mode(0, "persp", 1);
    EobjObject* box = parse_box(0);
    const double w = 4;
    SceneryEntity* e = attach_scenery_entity(box, 0, Point{1, 2, 3}, 0, 0, false, &w);
    EXPECT_EQ(e->flags & kSceneryPoint4, kSceneryPoint4);
    // Perspective scales the point by eye / (eye - w), here with w = 4, so y = 2 becomes 2 * f.
    const double f = prm::p4deye / (prm::p4deye - 4);
    EXPECT_NEAR(e->position.y, 2 * f, 1e-12);
    set_4d_3d_projection_mode(0, "ortho", 1);
    // The old position is wiped so that the checks can pass only if the call computes it again;
    // the orthographic mode simply drops w and gives (1, 2, 3).
    e->position = Point{};
    ASSERT_TRUE(scenery_attachment_position(*e));
    EXPECT_DOUBLE_EQ(e->position.x, 1);
    EXPECT_DOUBLE_EQ(e->position.z, 3);
    // The projection mode is global and is set back to perspective for the tests that follow.
    set_4d_3d_projection_mode(0, "persp", 1);
}

TEST_F(SceneryListTest, TextLoaderAppendsAnEntityOnlyWhenTheParseSucceeds) {
    PrintedText printed;
    // The text announces two vertices and supplies one, so parsing fails and nothing may be added
    // to the list.
    create_scenery_from_string("# bad\n2\n0 0 0\n", 0);
    EXPECT_EQ(scenery_entity_count(), 0);
    create_scenery_from_string(kBox, kEobjSolid);
    EXPECT_EQ(scenery_entity_count(), 1);
    EXPECT_EQ(scenery::solid_scenery_present, 1);
    scenery_list_objects();
    EXPECT_NE(printed.text().find("object: box "), std::string::npos);
    EXPECT_NE(printed.text().find("1 scenery object\n"), std::string::npos);
}

// A placement whose coordinates are not finite is refused and adds nothing.
TEST_F(SceneryListTest, ObjectsAtNonFinitePositionsAreRefused) {
    register_commands_once();
    fresh_store();
    add_component(circle(6), true);
    // The graphics switch is global; it is saved here and put back before the last check.
    const int graphics_before = core::graphics_on;
    core::graphics_on = 1;
    PrintedText printed;
    // 1.e999 is beyond the range of a double and reads as infinity. It is tried as the first,
    // second and fourth number, the second time with a minus sign.
    for (const char* line : {"scenery object .comp 1.e999 0 0", "scenery object .comp 0 -1.e999 0 1",
                             "scenery object .comp 0 0 0 1.e999"})
        execute_command_string(line);
    EXPECT_EQ(scenery_entity_count(), 0);
    EXPECT_NE(printed.text().find(" *** non-finite coordinate for the scenery position\n"),
              std::string::npos);
    // The same form of command with finite numbers adds an entity, so the refusals above came from
    // the numbers alone.
    execute_command_string("scenery object .comp 1 0 0");
    core::graphics_on = graphics_before;
    EXPECT_EQ(scenery_entity_count(), 1);
}

TEST(ComponentGroups, AddRefusesAndInterpolates) {
    register_commands_once();
    {
        // This collector has its own block so that it is gone before the second one below starts
        // collecting.
        PrintedText printed;
        fresh_store();
        add_component(circle(5), true);
        EXPECT_FALSE(add_component_group("one", 2));
        EXPECT_NE(printed.text().find("number of components (1) must be multiple of number of states (2)"),
                  std::string::npos);
        EXPECT_EQ(model::bead_count, 5);  // the link is kept
        add_component(circle(7), true);
        add_component(circle(7), true);
        add_component(circle(5), true);
        // Four components in two states make pairs 0 with 2 and 1 with 3. The first pair has 5 and
        // 7 beads, and states can be blended only bead by bead.
        EXPECT_FALSE(add_component_group("odd", 2));
        EXPECT_NE(printed.text().find("number of beads (5) is not equal to (7)"), std::string::npos);
        EXPECT_EQ(model::component_count, 4);
    }
    PrintedText printed;
    fresh_store();
    add_component(circle(5, 1.0), true);
    add_component(circle(5, 3.0, 2.0), true);
    // Other tests may have left groups in the table, so the new one is looked up relative to the
    // size before it was added.
    const size_t before = scenery::component_groups.size();
    ASSERT_TRUE(add_component_group("g", 2));
    // On success the components move out of the link into the group; the refused calls above left
    // them in place.
    EXPECT_EQ(model::component_count, 0);
    ComponentGroup& g = scenery::component_groups[before];
    EXPECT_EQ(index_of_group("g"), (int)before);
    // State 0.5 is half way between the two circles: x is the mean of 1 and 3, z the mean of 0 and
    // 2.
    g.state = 0.5;
    interpolate_group(g, g.created);
    EXPECT_NEAR(g.current[0].x, 2.0, 1e-9);
    EXPECT_NEAR(g.current[0].z, 1.0, 1e-9);
    // A change of state over two seconds.
    g.transition_start = 10;
    g.transition_time = 2;
    // The state follows the elapsed share of the change: (11 - 10) / 2 = 0.5. At time 20 the share
    // would be 5, and it is held at 1, the second circle.
    interpolate_group(g, 11);
    EXPECT_DOUBLE_EQ(g.state, 0.5);
    interpolate_group(g, 20);
    EXPECT_DOUBLE_EQ(g.state, 1);
    EXPECT_NEAR(g.current[0].x, 3.0, 1e-9);
}

TEST(ComponentGroups, TheTableHasALimit) {
    register_commands_once();
    PrintedText printed;
    // The table is filled with empty groups directly, which reaches the limit without building a
    // link for each.
    scenery::component_groups.resize(kGroupTableSize);
    fresh_store();
    add_component(circle(5), true);
    add_component(circle(5), true);
    EXPECT_FALSE(add_component_group("full", 2));
    EXPECT_EQ(model::component_count, 2);
    EXPECT_NE(printed.text().find("groups are in use"), std::string::npos);
    // The table is global and full at this point, so leaving it would make later additions fail.
    scenery::component_groups.clear();
}

}  // namespace

namespace {

TEST(ScenerySphere, ColourFollowsTheCrossingsAlongTheTriangle) {
    using namespace store_test;
    register_commands_once();
    fresh_store();
    std::vector<Point> trefoil;
    for (int i = 0; i < 60; i++) {
        const double t = 2 * M_PI * i / 60, r = 2 + std::cos(3 * t);
        // The curve goes twice around the z axis at a distance between 1 and 3, so it never meets
        // the axis, and seen along z it crosses itself three times.
        trefoil.push_back(Point{r * std::cos(2 * t), r * std::sin(2 * t), std::sin(3 * t)});
    }
    add_component(trefoil, true);
    ScenerySphere saved = scenery::scenery_sphere_settings;
    scenery::scenery_sphere_settings.crossings = nullptr;
    scenery::scenery_sphere_settings.hue_increment = 20;
    scenery::scenery_sphere_settings.hue_start = 0;
    double hue, alpha;
    // A small triangle around the z axis: the trefoil's three crossings.
    scenery_sphere_colour(Point{0.01, 0, 1}, Point{0, 0.01, 1}, Point{-0.01, -0.01, 1}, &hue, &alpha);
    // The hue is the start plus the increment for each crossing: 0 + 3 * 20 = 60.
    EXPECT_DOUBLE_EQ(hue, 60);
    EXPECT_DOUBLE_EQ(alpha, 0.75);
    // With the minimum at three these directions become clear.
    scenery::scenery_sphere_settings.minimum_crossings = 3;
    scenery_sphere_colour(Point{0.01, 0, 1}, Point{0, 0.01, 1}, Point{-0.01, -0.01, 1}, &hue, &alpha);
    // Three crossings with a minimum of three already give alpha 0, so a direction needs more than
    // the minimum to stay visible.
    EXPECT_DOUBLE_EQ(alpha, 0);
    // The checks above are EXPECT, which do not leave the test on failure, so the shared settings
    // are put back even then.
    scenery::scenery_sphere_settings = saved;
}

}  // namespace
