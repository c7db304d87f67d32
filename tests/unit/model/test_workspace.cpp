// The knot workspace: the medial-axis tracer, the one-letter `copy` operations on real
// links, the drawing plan and building a link point by point.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "model/conversions.h"
#include "model/current_link.h"
#include "model/filament_geometry.h"
#include "model/knot_ops.h"
#include "model/store_test_support.h"
#include "model/workspace.h"
#include "render/workspace_drawing.h"

using namespace store_test;

namespace {

// The workspace knot, the chatty flag and the medial axis are globals shared by all tests here.
// They are reset both before and after each test, so no test depends on what another left behind.
struct Workspace : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        model::workspace_knot = Knot();
        model::axis_chatty = 0;
        reset_medial_axis();
    }
    void TearDown() override {
        model::workspace_knot = Knot();
        model::axis_chatty = 0;
        reset_medial_axis();
        fresh_store();
    }
};

// A closed rectangle [0, w] x [0, h] in the plane z = 0, corners in counter-clockwise order.
Filament rectangle(double w, double h) {
    // Four corners make four edges, because the closed flag joins the last corner to the first.
    return construct_filament_from_points({{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}}, true);
}

int count_of(const std::string& text, const std::string& piece) {
    int n = 0;
    // The search resumes one character after the last hit, so overlapping occurrences are counted
    // too: "aa" is found twice in "aaa".
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) n++;
    return n;
}

std::vector<Point> start_points(const Filament& f) {
    std::vector<Point> p;
    // One point per edge: for a closed filament that covers every vertex, while an open one leaves
    // out its final vertex.
    for (const Edge& e : f.edges) p.push_back(e.start_vertex.position);
    return p;
}

TEST_F(Workspace, TracingARingGivesOneOpenAxisInsideIt) {
    add_component(circle(40, 3.0), true);
    const std::string out = run("copy f; copy A");
    EXPECT_EQ(out, "");  // quiet until the first trace is finished

    ASSERT_EQ(model::workspace_knot.filament_count(), 1);
    const Filament& axis = model::workspace_knot.filaments.front();
    EXPECT_EQ(axis.name, "0");
    EXPECT_FALSE(axis.closed);
    EXPECT_GT(edge_count(axis), 10);
    EXPECT_EQ(filament_sanity_code(axis), 0);
    // The finished trace switches the flag on, which is why the same commands print nothing the
    // first time and report their steps the second time.
    EXPECT_EQ(model::axis_chatty, 1);
    EXPECT_EQ(vertex_count(model::medial_axis), 0);  // the tracer's own axis starts over

    // steps of 0.2 strictly inside the ring; the open ends are lowered by 0.5
    for (auto e = std::next(axis.edges.begin()); e != std::prev(axis.edges.end()); ++e)
        EXPECT_NEAR(edge_length(*e), 0.2, 1e-9);
    for (const Edge& e : axis.edges)
        EXPECT_LT(std::hypot(e.end_vertex.position.x, e.end_vertex.position.y), 3.0);
    EXPECT_DOUBLE_EQ(axis.edges.front().start_vertex.position.z, -0.5);
    EXPECT_DOUBLE_EQ(axis.edges.back().end_vertex.position.z, -0.5);
    // The second edge still starts at height 0, so just the outermost vertex at this end was
    // lowered.
    EXPECT_DOUBLE_EQ(std::next(axis.edges.begin())->start_vertex.position.z, 0.0);

    // once chatty, the next trace reports its steps
    const std::string again = run("copy f; copy X");
    EXPECT_NE(again.find("axis init\n"), std::string::npos);
    EXPECT_NE(again.find("numVertices = 1, numEdges = 0\n"), std::string::npos);
    EXPECT_NE(again.find("turning angle is "), std::string::npos);
}

TEST_F(Workspace, TracingIsEveryFilamentInOrder) {
    add_component(circle(30, 2.0, 0.0, 0.0), true);
    // The last argument moves the centre to x = 10. The rings have radius 2 and do not overlap, so
    // the distance check below can tell which ring an axis belongs to.
    add_component(circle(30, 2.0, 0.0, 10.0), true);
    run("copy f; copy A");
    ASSERT_EQ(model::workspace_knot.filament_count(), 2);
    EXPECT_EQ(model::workspace_knot.filaments.front().name, "0");
    EXPECT_EQ(model::workspace_knot.filaments.back().name, "1");
    // the second axis lies in the second ring
    for (const Edge& e : model::workspace_knot.filaments.back().edges)
        EXPECT_LT(std::hypot(e.start_vertex.position.x - 10.0, e.start_vertex.position.y), 2.0);
}

TEST_F(Workspace, ATraceThatNeverFailsStopsAtTheStepLimit) {
    // a corridor far longer than the limit's 1024 steps of 0.2
    model::workspace_knot.filaments.push_back(rectangle(400, 1));
    reset_medial_axis();
    const Filament boundary = model::workspace_knot.filaments.front();
    start_medial_axis(boundary);
    // start_medial_axis may already have laid down edges, so the limit is checked against the
    // growth from here and not against the total.
    const int before = edge_count(model::medial_axis);
    // 1024 steps of 0.2 cover 204.8, about half of the 400 long corridor, so the far wall cannot
    // end the trace before the limit does.
    std::string out = output_of([&] { EXPECT_EQ(trace_medial_axis(boundary), kMaxTraceSteps); });
    EXPECT_EQ(out, "PANIC!\nmedial axis tracing stopped after 1024 steps\n");
    EXPECT_EQ(edge_count(model::medial_axis), before + kMaxTraceSteps);
    EXPECT_EQ(filament_sanity_code(model::medial_axis), 0);
    // it walked down the corridor, inside it
    const Point& end = model::medial_axis.edges.back().end_vertex.position;
    // The longest possible walk is 204.8; asking for 150 leaves slack for the starting position
    // and for steps that are not straight along x.
    EXPECT_GT(end.x, 150);
    EXPECT_GT(end.y, 0);
    EXPECT_LT(end.y, 1);
}

TEST_F(Workspace, ATraceInAShortCorridorEndsByItself) {
    // down the corridor, round at the far wall and back, until it would turn too sharply
    model::workspace_knot.filaments.push_back(rectangle(10, 1));
    const std::string out = run("copy X; copy C");
    EXPECT_EQ(count_of(out, "PANIC!"), 0);
    // Going down the corridor takes about 10 / 0.2 = 50 steps, and there and back about 100, so
    // the bounds of 50 and 150 enclose a walk that turns round. The edges are still in medial_axis
    // because copy C does not hand the axis over, whereas copy A does and then starts it afresh.
    EXPECT_GT(edge_count(model::medial_axis), 50);
    EXPECT_LT(edge_count(model::medial_axis), 150);
    double farthest = 0;
    for (const Edge& e : model::medial_axis.edges) {
        EXPECT_TRUE(filament_contains_point(model::workspace_knot.filaments.front(), e.end_vertex.position));
        farthest = std::max(farthest, e.end_vertex.position.x);
    }
    EXPECT_GT(farthest, 9.0);
}

TEST_F(Workspace, TheSearchRefusesSharpTurnsOnlyWithTheStopFlag) {
    const Filament corridor = rectangle(10, 1);
    Point best;
    // arriving in -x at the middle, the point farthest from the walls lies straight back
    const Point here{5, 0.5, 0}, came_from{5.2, 0.5, 0};
    EXPECT_FALSE(best_axis_step(corridor, best, here, came_from, true, true));
    // The same search without the stop flag accepts the reversal: the best candidate is one step
    // of 0.2 back along the centre line, at 5.2.
    ASSERT_TRUE(best_axis_step(corridor, best, here, came_from, true, false));
    EXPECT_NEAR(best.x, 5.2, 1e-9);
    EXPECT_NEAR(best.y, 0.5, 1e-9);
    // a previous point on top of the current one gives no direction
    EXPECT_FALSE(best_axis_step(corridor, best, here, here, true, false));
    // without a previous point any candidate inside will do
    EXPECT_TRUE(best_axis_step(corridor, best, here, here, false, true));
}

TEST_F(Workspace, AStepWithEveryCandidateOutsideLeavesTheAxisAlone) {
    // The longest side is about 0.14, shorter than a step of 0.2, so from a point inside the
    // triangle every candidate lands outside.
    const Filament tiny = construct_filament_from_points({{0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}}, true);
    EXPECT_FALSE(medial_axis_step(tiny, true, false));
    EXPECT_EQ(vertex_count(model::medial_axis), 0);
    // and a boundary without edges allows no step at all
    EXPECT_FALSE(medial_axis_step(Filament(), true, false));
    run("copy /; copy ,; copy X");  // empty workspace knot: empty boundary
    EXPECT_EQ(vertex_count(model::medial_axis), 0);
}

TEST_F(Workspace, RemovingAxisEdgesKeepsTheAxisSound) {
    model::workspace_knot.filaments.push_back(rectangle(10, 1));
    run("copy X; copy /; copy /; copy ,");
    const int edges = edge_count(model::medial_axis);
    // Two edges are removed below, so at least three are needed for the axis to keep one.
    ASSERT_GE(edges, 3);
    const std::string out = run("copy B; copy F");
    EXPECT_EQ(out.find("insane"), std::string::npos) << out;
    EXPECT_EQ(edge_count(model::medial_axis), edges - 2);
    // An open axis has one vertex more than it has edges: with edges - 2 edges left, that makes
    // edges - 1 vertices.
    EXPECT_EQ(vertex_count(model::medial_axis), edges - 1);
    EXPECT_EQ(filament_sanity_code(model::medial_axis), 0);
}

TEST_F(Workspace, ShiftingTheFirstFilamentByPar1) {
    add_component(circle(6, 2.0), true);
    add_component(line(4), false);
    run("copy f");
    const std::vector<Point> before = start_points(model::workspace_knot.filaments.front());
    prm::par1 = 2;
    EXPECT_EQ(run("copy z"), "par1 is 2\n");
    const std::vector<Point> after = start_points(model::workspace_knot.filaments.front());
    ASSERT_EQ(after.size(), 6u);
    // The shift moves each vertex two places on, wrapping at 6: the old vertex 0 is found at place
    // 2 and the old vertex 4 at place 0.
    for (int k = 0; k < 6; k++) EXPECT_TRUE(points_equal(after[(k + 2) % 6], before[k])) << k;
    EXPECT_EQ(filament_sanity_code(model::workspace_knot.filaments.front()), 0);

    // an open first filament does not move
    run("copy R");
    // Reversing the filament order has put the open line first; copy z acts on the first filament,
    // so this is now the one it has to leave alone.
    const std::vector<Point> open_before = start_points(model::workspace_knot.filaments.front());
    run("copy z");
    const std::vector<Point> open_after = start_points(model::workspace_knot.filaments.front());
    for (size_t k = 0; k < open_before.size(); k++) EXPECT_TRUE(points_equal(open_after[k], open_before[k]));

    model::workspace_knot = Knot();
    EXPECT_EQ(run("copy z"), "par1 is 2\nnothing to shift\n");
}

TEST_F(Workspace, QueryingAndReorderingTheWorkspaceKnot) {
    add_component(circle(4, 1.0), true);
    add_component(circle(5, 1.0, 3.0), true);
    add_component(line(3), false);
    run("copy f");
    const std::string listing = run("iquery");
    int s0 = 0, s1 = 0, s2 = 0;
    ASSERT_EQ(std::sscanf(listing.c_str(), "0: %d\n1: %d\n2: %d\n", &s0, &s1, &s2), 3) << listing;
    // The three numbers are compared by order alone, so the test does not depend on how many
    // filaments earlier tests created.
    EXPECT_LT(s0, s1);
    EXPECT_LT(s1, s2);
    EXPECT_EQ(run("iq"), listing);

    run("copy R");
    // Each entry gives the number of edges and o or c for open or closed; the line of 3 points has
    // 2 edges and shows as 2o.
    EXPECT_EQ(knot_configuration_string(model::workspace_knot), "2o:5c:4c");
    run("copy S");
    EXPECT_EQ(knot_configuration_string(model::workspace_knot), "2o:4c:5c");
    run("copy o");
    // Opening a closed filament drops one edge, so 4c becomes 3o and 5c becomes 4o, while the
    // filament that was already open stays 2o. Closing then adds an edge to each of the three.
    EXPECT_EQ(knot_configuration_string(model::workspace_knot), "2o:3o:4o");
    run("copy c");
    EXPECT_EQ(knot_configuration_string(model::workspace_knot), "3c:4c:5c");
    run("copy d");
    EXPECT_EQ(knot_configuration_string(model::workspace_knot), "3c:4c");
    run("copy s");  // filaments 2 and 4 do not exist: nothing happens
    EXPECT_EQ(knot_configuration_string(model::workspace_knot), "3c:4c");
    run("copy N");
    EXPECT_EQ(model::workspace_knot.name, "Test Name");
    // The first 36 characters are exactly the first line with its line break; whatever follows is
    // not checked.
    EXPECT_EQ(run("copy i").substr(0, 36), "Test Name: number of filaments is 2\n");

    // the workspace knot goes back to the scene as it stands
    run("copy t");
    EXPECT_EQ(model::component_count, 2);
    // The two closed filaments have 3 and 4 edges, and a closed component has as many beads as
    // edges, so 7 beads replace the link added at the start.
    EXPECT_EQ(model::bead_count, 7);
    EXPECT_TRUE(consistent());

    run("copy +");
    EXPECT_EQ(knot_configuration_string(model::workspace_knot), "3c:4c:3c:4c");
}

TEST_F(Workspace, EdgePairsOfTheWorkspaceKnot) {
    add_component(circle(4, 1.0), true);
    run("copy f");
    // a closed square: the two pairs of opposite edges
    const std::string out = run("copy n");
    // Four edges form six pairs, and four of those share a corner, which leaves the two opposite
    // pairs.
    EXPECT_EQ(count_of(out, "edges "), 2);
    EXPECT_NE(out.find("kount is 2\n"), std::string::npos);
}

TEST_F(Workspace, SendingTheEmptyAxisEmptiesTheLink) {
    add_component(circle(5, 1.0), true);
    // SetUp has just reset the axis, so copy T sends an empty one. The workspace still receives a
    // filament, one without edges, but the scene gets no component for it and loses its five
    // beads.
    run("copy T");
    ASSERT_EQ(model::workspace_knot.filament_count(), 1);
    EXPECT_EQ(edge_count(model::workspace_knot.filaments.front()), 0);
    EXPECT_EQ(model::component_count, 0);
    EXPECT_EQ(model::bead_count, 0);
}

TEST_F(Workspace, OnlyKnownOperationsMarkTheViewForRedrawing) {
    for (const char* word : {"", "q", "%"}) {
        // The flag is cleared before each word, so a 0 afterwards shows that the rejected word
        // itself did not set it.
        prm::dirty = 0;
        SCOPED_TRACE(word);
        const std::string out = output_of([&] { run_workspace_operation(word); });
        EXPECT_EQ(out, std::string("unknown option `") + word + "'\n");
        EXPECT_EQ(prm::dirty, 0);
    }
    prm::dirty = 0;
    run("copy j");
    EXPECT_EQ(prm::dirty, 1);
}

TEST_F(Workspace, DrawingPlanOfAFilament) {
    // A cylinder stands for an edge and a sphere for a vertex. A closed filament therefore has
    // equal counts, and an open one has a sphere more: three points give 2 cylinders and 3
    // spheres.
    struct Case {
        const char* name;
        Filament f;
        int cylinders, spheres;
    };
    Filament single;
    filament_add_point(single, {1, 2, 3});
    Filament hidden = rectangle(1, 1);
    hidden.skip_drawing = 1;
    std::vector<Case> cases = {
        {"closed square", rectangle(1, 1), 4, 4},
        {"open chain of three", construct_filament_from_points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false), 2,
         3},
        {"one vertex", single, 0, 1},
        {"empty", Filament(), 0, 0},
        {"not drawn", hidden, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int cylinders = 0, spheres = 0;
        // The conditional yields one of the two counters itself, not a copy, so the increment goes
        // to the chosen one.
        for (const WorkspacePrimitive& p : filament_primitives(c.f)) (p.sphere ? spheres : cylinders)++;
        EXPECT_EQ(cylinders, c.cylinders);
        EXPECT_EQ(spheres, c.spheres);
    }
    draw_workspace();  // no graphics: draws nothing, leaves the axis settings
    EXPECT_EQ(model::workspace_edge_material, 10);
    EXPECT_EQ(model::workspace_vertex_material, 4);
    EXPECT_DOUBLE_EQ(model::workspace_edge_radius, 0.07);
    EXPECT_DOUBLE_EQ(model::workspace_vertex_radius, 0.07);
}

TEST_F(Workspace, AddingAComponentPointByPoint) {
    replace_heap_string(&model::knot_name, nullptr);  // a named link keeps its name
    add_component(circle(4, 1.0), true, "ring");
    const int number = model::knot_counter;
    // The second argument selects the action: 1 begins a component, 2 adds the given point, 12
    // finishes it as closed and 4 as open. The points collect in a separate knot, and the link
    // changes at the finish. The name uses the counter's value from before it is increased.
    add_component_point({}, 1);
    EXPECT_EQ(model::added_component_knot.name, "Knot #" + std::to_string(number));
    EXPECT_EQ(model::knot_counter, number + 1);
    for (double x : {10.0, 11.0, 12.0}) add_component_point({x, 1, 0}, 2);
    EXPECT_EQ(model::component_count, 1);  // nothing changes before the finish
    add_component_point({}, 12);
    ASSERT_EQ(model::component_count, 2);
    EXPECT_STREQ(model::component_table[0].name, "ring");
    // last_bead is inclusive, so the number of beads is the difference plus one.
    EXPECT_EQ(model::component_table[1].last_bead - model::component_table[1].first_bead + 1, 3);
    EXPECT_EQ(model::component_table[1].closed, 1);
    EXPECT_DOUBLE_EQ(model::bead_positions[model::component_table[1].first_bead].x, 10.0);
    EXPECT_TRUE(consistent());

    // an open one, then a finish with no begin: the link stays as it is
    add_component_point({}, 1);
    add_component_point({0, 5, 0}, 2);
    add_component_point({1, 5, 0}, 2);
    add_component_point({}, 4);
    ASSERT_EQ(model::component_count, 3);
    EXPECT_EQ(model::component_table[2].closed, 0);
    // The finish before this one used up the collected points, so a second finish finds nothing to
    // add.
    add_component_point({}, 4);
    EXPECT_EQ(model::component_count, 3);
}

TEST_F(Workspace, TheBuilderKnot) {
    add_component(circle(4, 1.0), true);
    std::string out = output_of([] {
        clear_builder_knot();
        builder_add_filament({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
        builder_knot_to_scene();
    });
    EXPECT_EQ(out, "clearKnot\nadd filament\ncopy to Arena\n");
    ASSERT_EQ(model::component_count, 1);
    // The builder's triangle replaces the ring of four instead of joining it, leaving one
    // component with 3 beads.
    EXPECT_EQ(model::bead_count, 3);
    EXPECT_EQ(model::component_table[0].closed, 1);
}

TEST_F(Workspace, EdgeTests) {
    // The y and z values of 9 and -9 play no part; the distance from the plane depends on x alone.
    EXPECT_TRUE(edge_near_yz_plane(Edge(Vertex(-0.5, 9, 9), Vertex(1.4, -9, 0))));
    EXPECT_FALSE(edge_near_yz_plane(Edge(Vertex(0.5, 0, 0), Vertex(1.5, 0, 0))));
    // The limit is a radius of 5 in x and y, with 5 itself outside: (3, 3.9) is about 4.92 from
    // the axis, while (3, 4) is exactly 5. The height of 100 does not count.
    EXPECT_TRUE(point_near_z_axis({3, 3.9, 100}));
    EXPECT_FALSE(point_near_z_axis({3, 4, 0}));
    EXPECT_TRUE(edge_near_z_axis(Edge(Vertex(0, 0, 0), Vertex(4.9, 0, 0))));
    // One end on the axis is not enough: the other end, at distance 5, makes the edge fail.
    EXPECT_FALSE(edge_near_z_axis(Edge(Vertex(0, 0, 0), Vertex(5, 0, 0))));
}

}  // namespace
