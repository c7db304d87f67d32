// Viewport objects: the coordinate words, the evaluation that follows the viewport size,
// the list `vpshow` builds and its reset.
#include <gtest/gtest.h>

#include <string>

#include "model/store_test_support.h"
#include "render/vpshow.h"

using namespace store_test;

namespace {

TEST(ViewportCoordinate, EdgesPercentagesAndUnits) {
    struct Case {
        const char* text;
        double value;  // in a drawing space of half-extent 600
    } cases[] = {
        {"p0", -600},
        {"p50", 0},
        {"p100", 600},
        {"p25", -300},
        {"<20", -560},  // 20 pixels from the left edge
        {">20", 560},   // 20 from the right
        {"100", 100},   // 50 pixels right of the centre
        {"-40.5", -40.5},
        // no number, or no word: the centre
        {"", 0},
        {"p", 0},
        {"<", 0},
        {">x", 0},
        {"abc", 0},
        // every prefix character is removed before the number is read
        {"p5p0", -600 + 2 * 600 * 50 / 100.0},
        {"1e999", 0},  // out of range
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(viewport_coordinate(c.text, 600), c.value) << c.text;
}

class Vpshow : public ::testing::Test {
  protected:
    void SetUp() override {
        register_commands_once();
        fresh_store();
        reset_viewport_objects();
    }
    void TearDown() override { reset_viewport_objects(); }
};

TEST_F(Vpshow, CoordinatesFollowTheViewportSize) {
    run("vpshow draw");
    run("vpshow moveto p0 p50");
    run("vpshow lineto p100 p50");
    EXPECT_EQ(render::viewport_objects_mode, kViewportObjectsDraw);
    refresh_viewport_objects(600, 400);
    const auto& list = viewport_objects();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, kViewportMove);
    EXPECT_EQ(list[1].kind, kViewportLine);
    // a horizontal line across the middle
    EXPECT_DOUBLE_EQ(list[0].a, -600);
    EXPECT_DOUBLE_EQ(list[1].a, 600);
    EXPECT_DOUBLE_EQ(list[0].b, 0);
    EXPECT_DOUBLE_EQ(list[1].b, 0);

    // appended after an evaluation and without a new size: not yet evaluated
    run("vpshow lineto <20 >20");
    refresh_viewport_objects(600, 400);
    EXPECT_DOUBLE_EQ(list[2].a, 0);
    EXPECT_DOUBLE_EQ(list[2].b, 0);
    // the window grows: every object again, and the line still spans the window
    refresh_viewport_objects(800, 500);
    EXPECT_DOUBLE_EQ(list[0].a, -800);
    EXPECT_DOUBLE_EQ(list[1].a, 800);
    EXPECT_DOUBLE_EQ(list[2].a, -760);
    EXPECT_DOUBLE_EQ(list[2].b, 460);
    EXPECT_DOUBLE_EQ(evaluate_viewport_coordinate("p100", false), 500);
}

TEST_F(Vpshow, ColoursWidthsAndRefusals) {
    run("vpshow draw");
    run("vpshow colour #ff0000");
    run("vpshow colour 0 0.5 1");
    run("vpshow width 3");
    run("vpshow colour nosuchcolour");  // reported by the colour reader, not appended
    EXPECT_NE(run("vpshow width 0").find("line width must be positive"), std::string::npos);
    EXPECT_EQ(run("vpshow Draw"), "unknown option `Draw'\n");
    refresh_viewport_objects(600, 400);
    const auto& list = viewport_objects();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, kViewportColour);
    EXPECT_DOUBLE_EQ(list[0].a, 1);
    EXPECT_DOUBLE_EQ(list[0].b, 0);
    EXPECT_DOUBLE_EQ(list[0].c, 0);
    EXPECT_DOUBLE_EQ(list[1].b, 0.5);
    EXPECT_DOUBLE_EQ(list[1].c, 1);
    EXPECT_EQ(list[2].kind, kViewportWidth);
    EXPECT_DOUBLE_EQ(list[2].a, 3);
    // missing coordinate words are the centre
    run("vpshow moveto");
    EXPECT_EQ(viewport_objects().back().x_text, "");

    // none hides the list and keeps it; draw starts a new one
    run("vpshow none");
    EXPECT_EQ(render::viewport_objects_mode, kViewportObjectsNone);
    EXPECT_EQ(viewport_objects().size(), 4u);
    run("vpshow grid");
    EXPECT_EQ(render::viewport_objects_mode, kViewportObjectsGrid);
    run("vpshow draw");
    EXPECT_TRUE(viewport_objects().empty());
}

TEST_F(Vpshow, ResetEmptiesAndHides) {
    run("vpshow draw");
    run("vpshow moveto 1 2");
    prm::dirty = 0;
    run("vpshow grid");
    EXPECT_EQ(prm::dirty, 1);
    run("reset");
    EXPECT_EQ(render::viewport_objects_mode, kViewportObjectsNone);
    EXPECT_TRUE(viewport_objects().empty());
}

}  // namespace
