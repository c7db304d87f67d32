// The seams of the relaxation step and runs toward the layers above physics: the
// ordered step hooks, the graph-mode and select-mode slots, and the display requests
// of the runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/parameter_table.h"
#include "core/runtime.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/physics_test_support.h"
#include "physics/relaxation_display.h"
#include "physics/step_hooks.h"

using physics_test::RelaxationTest;
using store_test::add_component;
using store_test::circle;

namespace {

// What each test hook saw when it ran.
struct Visit {
    std::string name;
    Point force0, position0;
    int iteration;
};
std::vector<Visit> visits;

void visit(const char* name) {
    visits.push_back({name, model::bead_forces[0], model::bead_positions[0], prm::iteration});
}

// Test hooks, removed again after every test.
class StepHookTest : public RelaxationTest {
  protected:
    void SetUp() override {
        RelaxationTest::SetUp();
        visits.clear();
    }
    void TearDown() override {
        for (const std::string& name : added) remove_step_hook(name);
        RelaxationTest::TearDown();
    }
    bool add(StepPoint point, const std::string& name, StepHook hook, int rank = 0) {
        const bool ok = add_step_hook(point, name, hook, rank);
        if (ok) added.push_back(name);
        return ok;
    }
    std::vector<std::string> added;
};

std::vector<std::string> names_at(StepPoint point) {
    std::vector<std::string> names;
    for (const auto& item : step_hooks(point).items()) names.push_back(item.name);
    return names;
}

}  // namespace

TEST_F(StepHookTest, HooksKeepTheirRankOrderAndNamesAreUnique) {
    const StepPoint p = StepPoint::kAfterWalls;
    const auto before = names_at(p);
    ASSERT_TRUE(add(
        p, "test_late", [] { visit("late"); }, 50));
    ASSERT_TRUE(add(
        p, "test_early", [] { visit("early"); }, -50));
    ASSERT_TRUE(add(
        p, "test_middle_a", [] { visit("middle_a"); }, 10));
    ASSERT_TRUE(add(
        p, "test_middle_b", [] { visit("middle_b"); }, 10));
    // a name is refused a second time, at the same point or another one, and so is no hook
    EXPECT_FALSE(add(
        p, "test_late", [] { visit("again"); }, 0));
    EXPECT_FALSE(add(StepPoint::kLastForces, "test_early", [] { visit("again"); }));
    EXPECT_FALSE(add(StepPoint::kLastForces, "test_null", nullptr));
    EXPECT_EQ(step_hooks(StepPoint::kLastForces).find("test_early"), nullptr);

    std::vector<std::string> order;
    for (const auto& name : names_at(p))
        if (name.rfind("test_", 0) == 0) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"test_early", "test_middle_a", "test_middle_b", "test_late"}));
    EXPECT_EQ(names_at(p).size(), before.size() + 4);

    run_step_hooks(p);
    std::vector<std::string> ran;
    for (const Visit& v : visits) ran.push_back(v.name);
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "middle_a", "middle_b", "late"}));

    EXPECT_TRUE(remove_step_hook("test_middle_a"));
    EXPECT_FALSE(remove_step_hook("test_middle_a"));
    EXPECT_EQ(names_at(p).size(), before.size() + 3);
}

TEST_F(StepHookTest, EachPointRunsAtItsPlaceInTheStep) {
    add_component(circle(12, 3.0), true);
    unit_masses();
    const Point start = model::bead_positions[0];
    physics::relax_mouse_drag_active = 1;
    physics::pulled_bead = 0;
    physics::pull_vector = Point{0.125, 0.0, 0.0};
    prm::iteration = 4;
    add(StepPoint::kAfterShownFrame, "test_frame", [] { visit("frame"); });
    add(StepPoint::kAfterSplitting, "test_splitting", [] { visit("splitting"); });
    add(StepPoint::kAfterWalls, "test_walls", [] { visit("walls"); });
    add(StepPoint::kBeforeMoves, "test_moves", [] { visit("moves"); });
    add(StepPoint::kLastForces, "test_last", [] { visit("last"); });
    add(StepPoint::kExternalForces, "test_external", [] { visit("external"); });
    steps(1);
    physics::relax_mouse_drag_active = 0;

    // without graphics no frame is shown
    ASSERT_EQ(visits.size(), 5u);
    const char* order[] = {"external", "last", "moves", "walls", "splitting"};
    for (int k = 0; k < 5; k++) {
        EXPECT_EQ(visits[k].name, order[k]);
        EXPECT_EQ(visits[k].iteration, 4);  // the counter moves on after the last hook
    }
    // the springs act before the external forces, the mouse pull just before the last ones
    EXPECT_GT(point_length(visits[0].force0), 0.0);
    EXPECT_NE(visits[0].force0.x, physics::pull_vector.x);
    EXPECT_EQ(visits[1].force0.x, physics::pull_vector.x);
    EXPECT_EQ(visits[1].force0.y, 0.0);
    // the beads move between the drag force and the walls
    EXPECT_EQ(visits[2].position0.x, start.x);
    EXPECT_NE(visits[3].position0.x, start.x);
    EXPECT_EQ(prm::iteration, 5);
}

TEST_F(StepHookTest, ShownFramesRunTheirHooksOnlyWhenEveryDstepThStepIsShown) {
    add_component(circle(10, 3.0), true);
    unit_masses();
    const RelaxationDisplay saved = physics::relaxation_display;
    static int frames = 0;
    frames = 0;
    physics::relaxation_display.draw_view = [] { frames++; };
    add(StepPoint::kAfterShownFrame, "test_frame", [] { visit("frame"); });
    core::graphics_on = 1;
    prm::fredisplay = 1;
    prm::iteration = 0;
    prm::dstep = 2;
    steps(5);  // iterations 0 .. 4: frames at 0, 2 and 4
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(visits.size(), 3u);
    prm::dstep = 0;  // every step shown: the frames, not the hooks
    steps(2);
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(visits.size(), 3u);
    core::graphics_on = 0;
    physics::relaxation_display = saved;
}

TEST_F(StepHookTest, GraphModeHandsTheStepToItsHookAlone) {
    add_component(circle(10, 3.0), true);
    add(StepPoint::kExternalForces, "test_external", [] { visit("external"); });
    auto* const saved = physics::graph_step_hook;
    static int graph_steps = 0;
    graph_steps = 0;
    physics::graph_step_hook = [](int n) { graph_steps += n; };
    const auto before = physics_test::positions();
    core::graph_mode = 1;
    steps(2);
    core::graph_mode = 0;
    physics::graph_step_hook = saved;
    EXPECT_EQ(graph_steps, 2);
    EXPECT_TRUE(visits.empty());
    EXPECT_TRUE(physics_test::same_points(physics_test::positions(), before));
    EXPECT_EQ(prm::iteration, 0);
}

TEST_F(StepHookTest, SelectModeFollowsTheDragParameter) {
    add_component(circle(10, 3.0), true);
    auto* const saved = physics::drag_select_mode_hook;
    static std::vector<int> asked;
    asked.clear();
    physics::drag_select_mode_hook = [](int on) { asked.push_back(on); };
    prm::drag = 1;
    steps(2);
    prm::drag = 0;
    steps(1);
    physics::drag_select_mode_hook = saved;
    EXPECT_EQ(asked, (std::vector<int>{1, 1, 0}));
}

// With graphics the runs ask the window code for their interaction mode and their frames.
TEST_F(StepHookTest, IdleRunsAskForTheirInteractionModes) {
    add_component(circle(10, 3.0), true);
    unit_masses();
    const RelaxationDisplay saved = physics::relaxation_display;
    static std::vector<RelaxRunMode> modes;
    static int frames = 0;
    modes.clear();
    frames = 0;
    physics::relaxation_display.set_run_mode = [](RelaxRunMode mode) { modes.push_back(mode); };
    physics::relaxation_display.draw_view = [] { frames++; };
    core::graphics_on = 1;
    prm::dstep = 22;

    run_relaxation_steps(3);
    ASSERT_EQ(modes, std::vector<RelaxRunMode>{RelaxRunMode::kIdleSteps});
    for (int k = 0; k < 4; k++) relax_mode_idle();  // three steps, then the end of the run
    EXPECT_EQ(prm::iteration, 3);
    EXPECT_EQ(modes.back(), RelaxRunMode::kNone);
    EXPECT_EQ(physics::relaxation_running, 0);
    EXPECT_EQ(frames, 1);  // the last frame, drawn once the run ends

    modes.clear();
    physics::fps_limit_interval = 0.0;
    start_frame_limited_relaxation(2);
    for (int k = 0; k < 3; k++) frame_limited_idle();
    EXPECT_EQ(prm::iteration, 5);
    EXPECT_EQ(modes, (std::vector<RelaxRunMode>{RelaxRunMode::kFrameLimited, RelaxRunMode::kNone}));
    EXPECT_EQ(frames, 1);  // frame-limited runs end without one

    modes.clear();
    run_relaxation_steps(0);
    EXPECT_EQ(modes, std::vector<RelaxRunMode>{RelaxRunMode::kNone});
    core::graphics_on = 0;
    physics::relaxation_display = saved;
}
