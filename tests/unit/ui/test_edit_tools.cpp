// The loop the add-loop tool builds, the length and flex tools, the join of open ends
// (candidates within 48 pixels, refused when unsafe), the worm pivot through a fake
// worm, the relaxation drags and the scripting engine's first look at the keys, with
// the view matrices set by hand.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/parameter_table.h"
#include "fake_windows.h"
#include "model/bead_store.h"
#include "physics/force_inputs.h"
#include "printed_text.h"
#include "render/camera.h"
#include "render/view.h"
#include "ui/edit.h"
#include "ui/edit_drag.h"
#include "ui/edit_tools.h"
#include "ui/input_hooks.h"
#include "ui/interaction_modes.h"
#include "ui/select.h"
#include "ui/windows.h"

using fake_windows::FakeWindows;
using namespace ui;

namespace {

// x and y in [-4, 4] x [-3, 3] fill the 800 x 600 window; z is depth.
constexpr double kOrtho[16] = {0.25, 0, 0, 0, 0, 1.0 / 3, 0, 0, 0, 0, -0.1, 0, 0, 0, 0, 1};
// Origin, width and height in pixels, in OpenGL's viewport order.
constexpr int kViewport[4] = {0, 0, 800, 600};

// The window position of a world point, 100 pixels to the unit: (-1, 0.1) becomes (300, 290).
int wx(double x) { return (int)std::lround(400 + 100 * x); }
int wy(double y) { return (int)std::lround(300 - 100 * y); }

// Restores the hand-set view. The fixture calls it ahead of every simulated mouse event, so
// picking and dragging work from the same matrices whatever the previous event did to them.
void set_matrices() {
    for (int k = 0; k < 16; k++)
        render::saved_modelview[k] = k % 5 == 0 ? 1 : 0, render::saved_projection[k] = kOrtho[k];
    for (int k = 0; k < 4; k++) render::saved_viewport[k] = kViewport[k];
    render::view_matrices_stale = 0;
}

// A closed regular polygon of n beads of radius r about the origin in the xy plane,
// bead 0 on the positive x axis.
std::vector<Point> polygon(int n, double r) {
    std::vector<Point> p;
    // Bead k stands at angle 2 pi k / n, so with n = 8 bead 2 is at 90 degrees and the edge from
    // bead 0 to bead 1 has its midpoint at 22.5 degrees.
    for (int k = 0; k < n; k++)
        p.push_back(Point{r * std::cos(2 * M_PI * k / n), r * std::sin(2 * M_PI * k / n), 0});
    return p;
}

double distance(const Point& a, const Point& b) {
    Point d;
    point_subtract(d, a, b);
    return point_length(d);
}

// One row of the table: the picked element, the offset settings and the centre expected from them.
// Offset mode 1 takes the offset as a length, mode 2 as a multiple of the loop's radius.
struct AddLoopCase {
    const char* name;
    bool closed;
    int kind, bead;
    int offset_mode;
    double offset;
    Point centre;  // expected
};

// These tests call add_loop_geometry directly, so a fresh bead store and default edit settings are
// enough and no fake window is set up.
struct AddLoopGeometry : ::testing::Test {
    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        reset_edit_settings();
    }
    void TearDown() override {
        reset_edit_settings();
        store_test::fresh_store();
    }
};

TEST_F(AddLoopGeometry, CentreFrameAndEdgesFollowThePickedElement) {
    // 8 beads on a circle of radius 2: the cylinder 0-1 has its midpoint at angle 22.5
    // degrees, 2 cos(22.5) from the centre; an edge of 1 with 8 beads gives radius
    // 1 / (2 sin(22.5 deg)) = 1.30656.
    const double r = 1 / (2 * std::sin(M_PI / 8)), mid = 2 * std::cos(M_PI / 8);
    // The unit vector from the polygon's centre towards the midpoint of cylinder 0-1, along which
    // that cylinder's offset is expected to act.
    const double c = std::cos(M_PI / 8), s = std::sin(M_PI / 8);
    // The offset moves the centre away from the strand's bend. Half the radius from bead 0 gives x
    // = 2 + 0.65328 = 2.65328; -1 from bead 2 at (0, 2) gives (0, 1); 1 from the cylinder's
    // midpoint gives a distance of 2.84776 from the origin. At an open end there is no bend to
    // point outward, so the offset has no effect.
    const AddLoopCase cases[] = {
        {"bead, no offset", true, kPickBead, 0, 1, 0, {2, 0, 0}},
        {"bead, absolute offset", true, kPickBead, 0, 1, 0.5, {2.5, 0, 0}},
        {"bead, fraction of the radius", true, kPickBead, 0, 2, 0.5, {2 + 0.5 * r, 0, 0}},
        {"bead, inward", true, kPickBead, 2, 1, -1, {0, 1, 0}},
        {"cylinder, absolute offset", true, kPickCylinder, 0, 1, 1, {(mid + 1) * c, (mid + 1) * s, 0}},
        {"open end, no outward direction", false, kPickBead, 0, 1, 1, {2, 0, 0}},
    };
    for (const AddLoopCase& t : cases) {
        SCOPED_TRACE(t.name);
        // Emptying the store for every row makes the polygon's beads start at number 0, which the
        // bead numbers in the table rely on.
        store_test::fresh_store();
        store_test::add_component(polygon(8, 2), t.closed);
        add_loop_offset_mode = t.offset_mode;
        add_loop_offset = t.offset;
        Point u, v, centre;
        double radius = 0;
        int count = 0;
        ASSERT_TRUE(add_loop_geometry(t.kind, t.bead, u, v, centre, radius, count));
        // Eight beads and an edge of 1 are the settings that reset_edit_settings leaves; the table
        // changes only the offset.
        EXPECT_EQ(count, 8);
        EXPECT_NEAR(radius, r, 1e-9);
        EXPECT_NEAR(distance(centre, t.centre), 0, 1e-9);
        // u, v orthonormal and perpendicular to the strand's direction there
        Point axis;
        // The strand's direction at a bead of the closed polygon is the line from the previous
        // bead to the next: for bead 0 that runs from -45 to 45 degrees, along y. A cylinder, or
        // the open end, which has no previous bead, uses the edge to the next bead.
        const int b = t.bead, n = model::bead_next[b];
        if (t.kind == kPickCylinder || !t.closed)
            point_subtract(axis, model::bead_positions[n], model::bead_positions[b]);
        else
            point_subtract(axis, model::bead_positions[n], model::bead_positions[model::bead_prev[b]]);
        point_unit(axis, axis);
        EXPECT_NEAR(point_length(u), 1, 1e-9);
        EXPECT_NEAR(point_length(v), 1, 1e-9);
        EXPECT_NEAR(point_dot(u, v), 0, 1e-9);
        EXPECT_NEAR(point_dot(u, axis), 0, 1e-9);
        EXPECT_NEAR(point_dot(v, axis), 0, 1e-9);
        // neighbouring beads of the loop stand one edge length apart
        const Point p0{centre.x + radius * u.x, centre.y + radius * u.y, centre.z + radius * u.z};
        // The angle between neighbouring beads of the loop, 45 degrees for 8 beads. Their distance
        // is 2 x 1.30656 x sin(22.5 deg) = 1, the edge length.
        const double t1 = 2 * M_PI / count;
        const Point p1{centre.x + radius * (std::cos(t1) * u.x + std::sin(t1) * v.x),
                       centre.y + radius * (std::cos(t1) * u.y + std::sin(t1) * v.y),
                       centre.z + radius * (std::cos(t1) * u.z + std::sin(t1) * v.z)};
        EXPECT_NEAR(distance(p0, p1), add_loop_edge_length, 1e-9);
    }
}

TEST_F(AddLoopGeometry, AnEdgeThatDoesNotExistGivesNoLoop) {
    // An open chain of beads 0 to 2: cylinder 2 would need a bead after the last one, and beads 3
    // and -1 lie just outside the valid range.
    store_test::add_component({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    Point u, v, centre;
    double radius = 0;
    int count = 0;
    EXPECT_FALSE(add_loop_geometry(kPickCylinder, 2, u, v, centre, radius, count));  // the last bead
    EXPECT_FALSE(add_loop_geometry(kPickBead, 3, u, v, centre, radius, count));
    EXPECT_FALSE(add_loop_geometry(kPickBead, -1, u, v, centre, radius, count));
}

TEST(CylinderLength, TwoHundredPixelsDoubleOrHalveTheCylinder) {
    const struct {
        int dx;
        double half_length;
    } cases[] = {{0, 1}, {200, 2}, {-200, 0.5}, {400, 4}, {100, std::sqrt(2.0)}};
    // m is the midpoint and h the vector from it to the cylinder's far end. For dx = -200 the ends
    // come out at y = 1.5 and 2.5.
    const Point m{1, 2, 3}, h{0, 1, 0};
    for (const auto& t : cases) {
        Point b, n;
        cylinder_length_positions(m, h, t.dx, b, n);
        EXPECT_NEAR(n.y - m.y, t.half_length, 1e-12) << t.dx;
        EXPECT_NEAR(m.y - b.y, t.half_length, 1e-12) << t.dx;
        // h has no x or z part, so these coordinates must come through exactly, whatever the
        // factor.
        EXPECT_EQ(b.x, 1);
        EXPECT_EQ(n.z, 3);
    }
}

// The fixture of the mouse tools.
struct EditTools : FakeWindows {
    void SetUp() override {
        FakeWindows::SetUp();
        if (IsSkipped()) return;
        set_matrices();
        select_display_flags = 0;
        set_select_targets("bc");
        reset_edit_settings();
        prohibit_unsafeness = 0;
        edit_tool = active_edit_tool = 1;
        // Candidates left by an earlier test could otherwise take part in the first release.
        clear_join_candidates();
    }
    void TearDown() override {
        // GoogleTest calls TearDown after a skipped SetUp too; the globals below were not touched
        // in that case.
        if (IsSkipped()) return;
        reset_selection_state();
        reset_edit_settings();
        edit_tool = active_edit_tool = 1;
        select_display_flags = 15;
        interaction_mode = 0;
        // The key hook, worm services, grabbed bead and ray drag are globals that individual tests
        // set. They are cleared here so that a test stopped by a failed ASSERT leaves nothing
        // behind.
        view_key_hook = nullptr;
        set_worm_pivot_services(WormPivotServices{});
        set_grabbed_bead(-1);
        set_ray_drag(0, 1);
        fake.modifiers = 0;
        FakeWindows::TearDown();
    }
    void press(int x, int y) {
        set_matrices();
        edit_mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, x, y);
    }
    void move(int x, int y) {
        set_matrices();
        // The motion callback is looked up at each move, because a press may install a different
        // one.
        if (fake.windows[fake_windows::kViewId].motion) fake.windows[fake_windows::kViewId].motion(x, y);
    }
    void release(int x, int y) {
        set_matrices();
        edit_mouse(GLUT_LEFT_BUTTON, GLUT_UP, x, y);
    }
    // Runs press, one move and release, and returns everything printed during the three, so that a
    // test can look for the message of a join or a refusal.
    std::string click(int x0, int y0, int x1, int y1) {
        PrintedText t;
        press(x0, y0);
        move(x1, y1);
        release(x1, y1);
        return t.text();
    }
    // Sets the pick by hand, so the candidate search can be tested without a mouse press.
    void pick_bead(int b) {
        pick.kind = kPickBead;
        pick.index = b;
    }
};

TEST_F(EditTools, JoinCandidatesAreTheNearestEndsWithin48Pixels) {
    // component 0 ends at x = -1; component 1 starts 0.3 (30 pixels) later; component
    // 2 starts 0.6 (60 pixels) beyond component 1's last bead
    store_test::add_component({{-3, 0, 0}, {-2, 0, 0}, {-1, 0, 0}}, false);
    store_test::add_component({{-0.7, 0, 0}, {0.3, 0, 0}, {1.3, 0, 0}}, false);
    store_test::add_component({{1.9, 0, 0}, {2.9, 0, 0}, {3.9, 0, 0}}, false);
    pick_bead(2);
    // Of the two results, a is the end that was found and b the end of the picked component: bead
    // 3 at x = -0.7 is 30 pixels from bead 2 at x = -1.
    find_join_candidate_with(render::saved_projection, kViewport);
    EXPECT_EQ(join_candidate_a, 3);
    EXPECT_EQ(join_candidate_b, 2);
    pick_bead(7);  // component 2: 60 pixels is too far
    find_join_candidate_with(render::saved_projection, kViewport);
    EXPECT_EQ(join_candidate_a, -1);
    // With joining switched off, the pair found above at 30 pixels gives no candidate.
    join_open_ends = 0;
    pick_bead(2);
    find_join_candidate_with(render::saved_projection, kViewport);
    EXPECT_EQ(join_candidate_a, -1);
}

TEST_F(EditTools, AnOpenComponentsOwnEndsCloseItAndTheFirstOfEqualPairsWins) {
    // the two ends 40 pixels apart
    store_test::add_component({{0, 0, 0}, {1, 1, 0}, {0.8, 2, 0}, {0, 1.2, 0}, {0.4, 0, 0}}, false);
    // The picked bead is in the middle of the strand. The search starts from the ends of its
    // component, not from the bead itself.
    pick_bead(2);
    find_join_candidate_with(render::saved_projection, kViewport);
    EXPECT_EQ(join_candidate_a, 0);
    EXPECT_EQ(join_candidate_b, 4);
    // two other ends at the same window distance from the picked end: the earlier wins
    store_test::fresh_store();
    store_test::add_component({{0, 0, 0}, {-1, 0, 0}, {-2, 0, 0}}, false);
    store_test::add_component({{0.3, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    store_test::add_component({{-0.3, 0, 1}, {-1, 2, 1}, {-2, 2, 1}}, false);
    // Beads 3 and 6 both lie 30 pixels from bead 0. Bead 6 is also one unit away in depth, but
    // only the window distance counts, so the two tie.
    pick_bead(0);
    find_join_candidate_with(render::saved_projection, kViewport);
    EXPECT_EQ(join_candidate_a, 3);
    EXPECT_EQ(join_candidate_b, 0);
    // a closed picked component joins nothing
    store_test::fresh_store();
    store_test::add_component(polygon(6, 1), true);
    store_test::add_component({{1.2, 0, 0}, {2, 0, 0}, {3, 0, 0}}, false);
    // Bead 6 is 20 pixels from bead 0 and within reach; it is the closed ring that rules the join
    // out.
    pick_bead(0);
    find_join_candidate_with(render::saved_projection, kViewport);
    EXPECT_EQ(join_candidate_a, -1);
}

TEST_F(EditTools, ReleasingAMoveNearAnotherOpenEndJoinsThem) {
    store_test::add_component({{-3, 0, 0}, {-2, 0, 0}, {-1, 0, 0}}, false);
    store_test::add_component({{-0.7, 0, 0}, {0.3, 0, 0}, {1.3, 0, 0}}, false);
    const std::string out = click(wx(-1), wy(0), wx(-1), wy(0));
    // The ends were 30 pixels apart, so a click without any movement is enough to join them. All
    // six beads remain: the join adds an edge and merges no beads.
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_count, 6);
    EXPECT_NE(out.find("Joining ends, click `undo' button if you didn't want that."), std::string::npos)
        << out;
    EXPECT_EQ(join_candidate_a, -1);
}

TEST_F(EditTools, AnUnsafeJoinGoesBackToTheStateBeforeThePress) {
    store_test::add_component({{-3, 0, 0}, {-2, 0, 0}, {-1, 0, 0}}, false);
    store_test::add_component({{-0.6, 0, 0}, {0.4, 0, 0}, {1.4, 0, 0}}, false);
    // a strand crossing the gap just above it
    store_test::add_component({{-0.8, -1, 0.05}, {-0.8, 1, 0.05}, {-0.8, 1, 2}, {-0.8, -1, 2}}, true);
    // the drag moves the end a little; the join is refused and the drag taken back
    const std::string out = click(wx(-1), wy(0), wx(-1), wy(0.1));
    // The ends are about 40 pixels apart, close enough to join, but the new edge would pass 0.05
    // under the strand at x = -0.8.
    EXPECT_EQ(model::component_count, 3);
    EXPECT_NE(out.find("Not allowing join because it would lead to unsafe position."), std::string::npos)
        << out;
    // The drag had taken this bead to about y = 0.1. Refusing the join also undoes the drag, and
    // the old value is back exactly.
    EXPECT_EQ(model::bead_positions[2].y, 0);
}

TEST_F(EditTools, ADragThroughAnotherStrandSnapsBackWithProhibitUnsafeness) {
    store_test::add_component({{-2, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    store_test::add_component({{0.5, 1, 0}, {0.5, 2, 0}, {0.5, 3, 0}}, false);
    // Bead 5 starts at (0.5, 1) and is dragged to (0.5, 0), right onto the cylinder between beads
    // 2 and 3.
    prohibit_unsafeness = 1;
    const std::string out = click(wx(0.5), wy(1), wx(0.5), wy(0));
    EXPECT_NE(out.find(" *** Prohibiting operation because it creates an unsafe position."),
              std::string::npos)
        << out;
    EXPECT_EQ(model::bead_positions[5].y, 1);
    EXPECT_EQ(model::component_count, 2);
    // the same drag stopping short of the strand stays
    click(wx(0.5), wy(1), wx(0.5), wy(0.5));
    // Half a unit above the strand nothing is crossed, so the bead stays where it was dropped.
    EXPECT_NEAR(model::bead_positions[5].y, 0.5, 1e-9);
}

TEST_F(EditTools, TheAddLoopToolAppendsTheLoopAndKeepsNew) {
    store_test::add_component(polygon(8, 2), true);
    // Set to a value the test can recognise afterwards: adding the loop must append to the
    // existing component and leave this parameter at 1.
    prm::new_ = 1;
    edit_keyboard('u', 1, 0, 0);
    EXPECT_EQ(active_edit_tool, 8);
    click(wx(2), wy(0), wx(2), wy(0));
    ASSERT_EQ(model::component_count, 2);
    // first_bead and last_bead are both inclusive, hence the + 1.
    EXPECT_EQ(model::component_table[1].last_bead - model::component_table[1].first_bead + 1, 8);
    EXPECT_TRUE(model::component_table[1].closed);
    EXPECT_EQ(prm::new_, 1);
    edit_keyboard('u', 0, 0, 0);
    EXPECT_EQ(active_edit_tool, 1);
}

TEST_F(EditTools, TheLengthToolScalesTheCylinderAboutItsMidpoint) {
    store_test::add_component({{-1, 0, 0}, {1, 0, 0}, {1, 1.5, 0}}, false);
    active_edit_tool = 16;
    // Opened before the press, because the hint about moving the mouse is printed during the
    // gesture.
    PrintedText t;
    // Picks cylinder 0-1 at its midpoint, the origin. Its half length is 1, and the drag's
    // distance is counted from this pixel, x = 400.
    press(wx(0), wy(0));
    EXPECT_EQ(fake.windows[fake_windows::kViewId].cursor, GLUT_CURSOR_LEFT_RIGHT);
    move(wx(2), wy(0));  // 200 pixels to the right
    EXPECT_NEAR(model::bead_positions[0].x, -2, 1e-9);
    EXPECT_NEAR(model::bead_positions[1].x, 2, 1e-9);
    // This is 200 pixels left of the press, so the half length is half the original 1, not half
    // the 2 reached by the move before.
    move(wx(-2), wy(0));
    EXPECT_NEAR(model::bead_positions[1].x, 0.5, 1e-9);
    release(wx(-2), wy(0));
    EXPECT_EQ(fake.windows[fake_windows::kViewId].cursor, normal_cursor_shape);
    EXPECT_NE(t.text().find("Move mouse to the left to decrease length"), std::string::npos);
    // on a bead only the hint
    const std::string out = click(wx(1), wy(1.5), wx(2), wy(1.5));
    EXPECT_NE(out.find(" *** Not implemented for beads yet, try clicking on a cylinder."), std::string::npos);
    EXPECT_EQ(model::bead_positions[2].x, 1);
}

TEST_F(EditTools, TheFlexToolReflectsABeadThroughItsNeighboursButNotAnEnd) {
    // Bead 1 at (1, 1) has neighbours on the line y = 0, so its reflection is (1, -1). Bead 0 has
    // a neighbour on one side only and must stay in place.
    store_test::add_component({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, false);
    active_edit_tool = 32;
    click(wx(1), wy(1), wx(1), wy(1));
    EXPECT_NEAR(model::bead_positions[1].y, -1, 1e-12);
    click(wx(0), wy(0), wx(0), wy(0));
    EXPECT_EQ(model::bead_positions[0].x, 0);
    EXPECT_EQ(model::bead_positions[0].y, 0);
}

// A worm of three segments keyed by beads 0, 1 and 2.
struct FakeSegment {
    // Indexed by the chosen pivot angle: 0 is theta, 1 is phi.
    double angles[3] = {0, 0, 0};
    FakeSegment* next = nullptr;
};
FakeSegment fake_worm[3];
// Counts calls of the rebuild service, which tells a drag from a click that changed nothing.
int fake_rebuilds = 0;
// The time in seconds that the edit tools read once the fake worm is installed; tests move it by
// hand to make a click quick or slow.
double fake_clock = 0;

void install_fake_worm() {
    // Chains the three segments through next, the last ending in null, and gives each a theta of
    // 0.5 with the other angles at zero.
    for (int k = 0; k < 3; k++) fake_worm[k] = FakeSegment{{0.5, 0, 0}, k < 2 ? &fake_worm[k + 1] : nullptr};
    fake_rebuilds = 0;
    // The services capture nothing and reach the fake worm through the variables above. The
    // segment pointers they pass are opaque to the tools, so only the fake casts them back.
    WormPivotServices s;
    s.present = [] { return true; };
    // Bead 3 belongs to no segment and gives null.
    s.find_segment = [](int bead) -> void* { return bead >= 0 && bead < 3 ? &fake_worm[bead] : nullptr; };
    s.angle = [](void* seg, int which) { return &static_cast<FakeSegment*>(seg)->angles[which]; };
    s.next_segment = [](void* seg) -> void* { return static_cast<FakeSegment*>(seg)->next; };
    s.rebuild_beads = [] { fake_rebuilds++; };
    set_worm_pivot_services(s);
    edit_tool_clock = [] { return fake_clock; };
    worm_pivot_angle = 0;
}

TEST_F(EditTools, TheWormPivotTurnsTheChosenAngleAndAQuickClickChoosesTheNext) {
    store_test::add_component({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    install_fake_worm();
    active_edit_tool = 64;
    // a quick click: theta to phi, nothing rebuilt
    fake_clock = 10;
    press(wx(0), wy(0));
    // A tenth of a second after the press and without movement, the release counts as a quick
    // click. The drags below are released about two seconds after their press.
    fake_clock = 10.1;
    release(wx(0), wy(0));
    EXPECT_EQ(worm_pivot_angle, 1);
    EXPECT_EQ(fake_rebuilds, 0);
    // a drag of 108 pixels turns phi of segment 1 by one radian, then rebuilds
    press(wx(0), wy(0));
    move(wx(0) + 108, wy(0));
    fake_clock = 12;
    release(wx(0) + 108, wy(0));
    EXPECT_NEAR(fake_worm[1].angles[1], 1, 1e-12);
    // Without Shift only the picked segment turns.
    EXPECT_EQ(fake_worm[2].angles[1], 0);
    EXPECT_EQ(fake_rebuilds, 1);
    // with Shift the value goes to the following segments; below zero it wraps
    fake.modifiers = kModifierShift;
    press(wx(-1), wy(0));
    // 216 pixels to the left are -2 radians. Segment 0 goes from 0 to -2, which wraps to 2 pi - 2
    // = 4.28319, and Shift copies that value along the chain: segment 1, at 1 before, takes the
    // same value instead of being turned by -2 itself.
    move(wx(-1) - 216, wy(0));
    fake_clock = 14;
    release(wx(-1) - 216, wy(0));
    for (const FakeSegment& s : fake_worm) EXPECT_NEAR(s.angles[1], 2 * M_PI - 2, 1e-12);
    edit_tool_clock = [] { return 0.0; };
}

TEST_F(EditTools, WithoutWormsThePivotActsOnNothing) {
    store_test::add_component({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, false);
    active_edit_tool = 64;
    // No worm services are installed here, so even a drag of 200 pixels on bead 1 changes no
    // position.
    click(wx(0), wy(0), wx(0) + 200, wy(0));
    EXPECT_EQ(model::bead_positions[1].x, 0);
    EXPECT_EQ(pick.kind, kPickNone);  // the release step ran
}

TEST_F(EditTools, TheRelaxationDragHoldsTheBeadAndMovesItsTarget) {
    store_test::add_component({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, false);
    active_edit_tool = kComponentSelectTool;
    press(wx(0), wy(0));
    EXPECT_EQ(physics::grabbed_bead, 1);
    move(wx(1), wy(0.5));
    // The drag's target is kept in the slot just past the last possible bead, so the held bead
    // itself is not moved by the mouse.
    const Point& target = model::bead_positions[model::bead_capacity];
    EXPECT_NEAR(target.x, 1, 1e-9);
    EXPECT_NEAR(target.y, 0.5, 1e-9);
    EXPECT_NEAR(target.z, 0, 1e-9);
    release(wx(1), wy(0.5));
    EXPECT_EQ(physics::grabbed_bead, -1);
}

TEST_F(EditTools, RelaxationStepsKeepTheDragOfTheHeldBead) {
    // The hook is called directly below, so a null one has to end the test here.
    ASSERT_NE(physics::drag_select_mode_hook, nullptr);
    store_test::add_component({{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}, false);
    physics::drag_select_mode_hook(1);  // a step with the drag on enters select mode
    EXPECT_EQ(active_edit_tool, kComponentSelectTool);
    press(wx(0), wy(0));
    // A relaxation step arrives while the button is down. Entering select mode again must not end
    // the drag: the move after it still shifts the target.
    physics::drag_select_mode_hook(1);  // the next step
    move(wx(0), wy(1));
    EXPECT_NEAR(model::bead_positions[model::bead_capacity].y, 1, 1e-9);
    release(wx(0), wy(1));
    physics::drag_select_mode_hook(0);
    EXPECT_EQ(select_mode_on, 0);
}

TEST_F(EditTools, RelaxationKeysChooseTheRayDrags) {
    // The ray-drag keys apply in this interaction mode. In mode 0 the other tests use the same
    // keyboard callback for the ordinary tool keys.
    interaction_mode = 1;
    active_edit_tool = kComponentSelectTool;
    // Holding q drags along the ray with sign -1, and letting go returns to the select tool; w
    // uses the opposite sign.
    edit_keyboard('q', 1, wx(0), wy(0));
    EXPECT_EQ(active_edit_tool, 0x4000);
    EXPECT_EQ(physics::ray_drag_active, 1);
    EXPECT_EQ(physics::ray_drag_direction_sign, -1);
    EXPECT_NEAR(physics::drag_ray_direction.z, -1, 1e-9);  // into the screen
    edit_keyboard('q', 0, wx(0), wy(0));
    EXPECT_EQ(active_edit_tool, kComponentSelectTool);
    EXPECT_EQ(physics::ray_drag_active, 0);
    edit_keyboard('w', 1, 0, 0);
    EXPECT_EQ(active_edit_tool, 0x8000);
    EXPECT_EQ(physics::ray_drag_direction_sign, 1);
    // e goes back to the select tool without w having been released.
    edit_keyboard('e', 1, 0, 0);
    EXPECT_EQ(active_edit_tool, kComponentSelectTool);
    PrintedText t;
    edit_keyboard('s', 1, 0, 0);  // not theirs: printed, then the ordinary tool key
    EXPECT_EQ(t.text(), "115\n");
    EXPECT_EQ(active_edit_tool, 4);
}

TEST_F(EditTools, AKeyTheScriptingEngineTakesChoosesNoTool) {
    // The hook sees a key first, and returning true consumes it: u never reaches the tool keys,
    // while s passes through and chooses tool 4.
    view_key_hook = [](unsigned char key, bool, int, int) { return key == 'u'; };
    edit_keyboard('u', 1, 0, 0);
    EXPECT_EQ(active_edit_tool, 1);
    edit_keyboard('s', 1, 0, 0);
    EXPECT_EQ(active_edit_tool, 4);
}

}  // namespace
