// Filaments: building, editing, marking and numbering, the sanity check, planar queries
// and the reworking of whole edge lists (cut, merge, drop, respace, subdivide, corners).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/filament.h"
#include "model/filament_geometry.h"

namespace {

// Runs the callback with stdout redirected and returns what it printed. gtest allows one stdout
// capture at a time, so calls must not nest. An EXPECT that fails inside the callback still fails
// the test, but its message lands in the returned text.
std::string captured(const std::function<void()>& what) {
    ::testing::internal::CaptureStdout();
    what();
    return ::testing::internal::GetCapturedStdout();
}

// With closed set, an edge from the last point back to the first is added, so n points give n
// edges; without it they give n - 1.
Filament chain(const std::vector<Point>& points, bool closed) {
    return construct_filament_from_points(points, closed);
}

// n edges along the x axis, each of length 1.
Filament straight_chain(int n) {
    std::vector<Point> p;
    // The bound is inclusive because n edges need n + 1 points; the point at index i lies at x =
    // i, so a coordinate also tells the position in the chain.
    for (int i = 0; i <= n; i++) p.push_back({(double)i, 0, 0});
    return chain(p, false);
}

// Runs counter-clockwise from the origin: edge 0 is the bottom, 1 the right side, 2 the top and 3
// the left side, which comes from closing. Tests below pick edges by these positions.
Filament unit_square() { return chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, true); }

// The points lie on a circle of radius r, starting at (r, 0). The first point is not repeated at
// the end, since closing supplies the last edge. Neighbouring edges turn by 360 / n degrees, 60
// for a hexagon.
Filament regular_polygon(int n, double r = 1) {
    std::vector<Point> p;
    for (int i = 0; i < n; i++)
        p.push_back({r * std::cos(2 * M_PI * i / n), r * std::sin(2 * M_PI * i / n), 0});
    return chain(p, true);
}

// Lists the ids in list order, so two snapshots show whether the same edges have changed places.
std::vector<int> edge_ids(const Filament& f) {
    std::vector<int> ids;
    for (const Edge& e : f.edges) ids.push_back(e.edge_id);
    return ids;
}

// Returns positions counted from 0 in ascending order, whatever order the marks were set in; a
// range that wraps from 3 to 0 is therefore expected as {0, 1, 3, 4}.
std::vector<int> marked_edges(const Filament& f, int value) {
    std::vector<int> at;
    int i = 0;
    for (const Edge& e : f.edges) {
        if (e.mark == value) at.push_back(i);
        ++i;
    }
    return at;
}

// Gives a test a known starting state, so that the marks it finds later are the ones it set.
void clear_marks(Filament& f) {
    for (Edge& e : f.edges) e.mark = 0;
}

// The parameters are program-wide, so each test starts by resetting them; otherwise a raised
// prm::verbose would leak into the next test and change its captured text. The silent and verbose
// settings come after reset_parameters so that these values are the ones that hold.
struct FilamentTest : ::testing::Test {
    void SetUp() override {
        core::graphics_on = 0;
        reset_parameters();
        prm::silent = 0;
        prm::verbose = 0;
    }
};

TEST_F(FilamentTest, SerialsAreConsecutiveAndNameTheFilament) {
    Filament a, b;
    // Holds as long as no other filament is constructed between a and b, since serials come from
    // one running count.
    EXPECT_EQ(b.serial, a.serial + 1);
    EXPECT_EQ(b.name, std::string("F").append(std::to_string(b.serial)));
    // A copy keeps the serial and the name, so a serial tells which filament something was copied
    // from, not which object it is.
    Filament copy = a;
    EXPECT_EQ(copy.serial, a.serial);
    EXPECT_EQ(copy.name, a.name);
    EXPECT_EQ(a.closed, 0);
    EXPECT_EQ(a.attributes, 0);
    EXPECT_EQ(a.colour.x + a.colour.y + a.colour.z, 0);
}

TEST_F(FilamentTest, AddedPointsShareTheirVertexBetweenEdges) {
    Filament f;
    // The first point makes a vertex but no edge; each later one adds an edge from the previous
    // end, so three points give two edges.
    EXPECT_TRUE(filament_add_point(f, {0, 0, 0}));
    EXPECT_TRUE(filament_add_point(f, {1, 0, 0}));
    EXPECT_TRUE(filament_add_point(f, {1, 1, 0}));
    ASSERT_EQ(f.vertex_count(), 3);
    ASSERT_EQ(edge_count(f), 2);
    // Edges hold their own copies of their end vertices, so sharing is tested by the serial and
    // not by address.
    EXPECT_EQ(f.edges.front().end_vertex.serial, f.edges.back().start_vertex.serial);
    EXPECT_EQ(filament_sanity_code(f), 0);
}

TEST_F(FilamentTest, ClosingNeedsTwoEdgesAndStopsFurtherPoints) {
    Filament two = chain({{0, 0, 0}, {1, 0, 0}}, false);
    // With a single edge, closing could only add the same edge backwards, so it is refused and the
    // filament stays open.
    EXPECT_FALSE(close_filament(two));
    EXPECT_EQ(two.closed, 0);

    Filament three = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    EXPECT_TRUE(close_filament(three));
    EXPECT_EQ(edge_count(three), 3);
    EXPECT_EQ(three.vertex_count(), 3);
    EXPECT_EQ(filament_sanity_code(three), 0);
    // A second closing is refused, and so is a further point, because a closed filament has no
    // free end to extend.
    EXPECT_FALSE(close_filament(three));
    EXPECT_FALSE(filament_add_point(three, {5, 5, 5}));
    EXPECT_EQ(three.vertex_count(), 3);

    EXPECT_TRUE(open_filament(three));  // exactly 3 edges: 3 > 2
    EXPECT_EQ(edge_count(three), 2);
    EXPECT_EQ(filament_sanity_code(three), 0);
}

TEST_F(FilamentTest, EndsThatCoincideClose) {
    // The last point lies 1e-6 above the first, which counts as coinciding. Closing then joins the
    // ends instead of adding an edge, so the three edges stay three.
    Filament f = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1e-6}}, false);
    EXPECT_TRUE(close_filament_if_ends_coincide(f));
    EXPECT_EQ(f.closed, 1);
    EXPECT_EQ(edge_count(f), 3);
    // The vertex list is a separate copy of what the edges hold, so it is rebuilt from them before
    // the check.
    rebuild_vertices(f);
    EXPECT_EQ(filament_sanity_code(f), 0);
    // Here the ends are sqrt(2) apart, so the filament stays open.
    Filament g = chain({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false);
    EXPECT_FALSE(close_filament_if_ends_coincide(g));
    EXPECT_EQ(g.closed, 0);
}

TEST_F(FilamentTest, RotatingEdgesOfAClosedFilament) {
    struct Case {
        // The shift is reduced modulo the edge count to 0..4: 7 becomes 2, -1 becomes 4, and 5 and
        // -1000 become 0.
        int shift, moved;  // how many last edges end up in front
    } cases[] = {{1, 1}, {5, 0}, {0, 0}, {-1, 4}, {7, 2}, {-1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shift);
        Filament f = regular_polygon(5);
        std::vector<int> before = edge_ids(f);
        rotate_filament_edges(f, c.shift);
        std::vector<int> expected;
        // With m edges moved to the front, position i holds the edge that was at i - m; adding 5
        // keeps the index from going negative. For m = 4 and i = 0 this is (0 - 4 + 5) % 5 = 1, so
        // old edge 1 leads.
        for (int i = 0; i < 5; i++) expected.push_back(before[(i - c.moved + 5) % 5]);
        EXPECT_EQ(edge_ids(f), expected);
    }
    // An open chain is left alone: its last end and first start are different vertices, so a
    // rotation would break the chain.
    Filament open = straight_chain(5);
    std::vector<int> before = edge_ids(open);
    rotate_filament_edges(open, 2);
    EXPECT_EQ(edge_ids(open), before);
}

TEST_F(FilamentTest, ReversalChangesEdgesUntilVerticesAreRebuilt) {
    Filament f = chain({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);  // P-Q-R
    // Reverses the order of the edges and swaps the ends of each, but leaves the vertex list as it
    // was; the list still starts at x = 0 until rebuild_vertices reads it anew from the edges.
    reverse_filament(f);
    EXPECT_EQ(f.edges.front().start_vertex.position.x, 2);
    EXPECT_EQ(f.edges.front().end_vertex.position.x, 1);
    EXPECT_EQ(f.edges.back().end_vertex.position.x, 0);
    EXPECT_EQ(f.vertices.front().position.x, 0);
    rebuild_vertices(f);
    std::vector<double> xs;
    for (const Vertex& v : f.vertices) xs.push_back(v.position.x);
    EXPECT_EQ(xs, (std::vector<double>{2, 1, 0}));
    EXPECT_EQ(filament_sanity_code(f), 0);
}

TEST_F(FilamentTest, RemovingEdges) {
    Filament one = straight_chain(1);
    // Taking away the sole edge empties the vertex list too, rather than leaving a lone vertex.
    EXPECT_TRUE(remove_end_edge(one, true));
    EXPECT_TRUE(one.edges.empty());
    EXPECT_TRUE(one.vertices.empty());
    Filament closed = unit_square();
    // A closed filament has no end edge, so nothing is removed.
    EXPECT_FALSE(remove_end_edge(closed, true));
    EXPECT_EQ(edge_count(closed), 4);

    Filament f = straight_chain(4);
    // With false the first edge goes, so a chain from 0 to 4 now starts at x = 1.
    EXPECT_TRUE(remove_end_edge(f, false));
    EXPECT_EQ(f.edges.front().start_vertex.position.x, 1);
    EXPECT_EQ(filament_sanity_code(f), 3);  // vertices not rebuilt yet
    rebuild_vertices(f);
    EXPECT_EQ(filament_sanity_code(f), 0);
    // Three edges are left at positions 0 to 2, so 3 is just past the end and is refused like -1.
    EXPECT_FALSE(remove_edge_at(f, 3));
    EXPECT_FALSE(remove_edge_at(f, -1));
    EXPECT_TRUE(remove_edge_at(f, 1));
    EXPECT_EQ(edge_count(f), 2);
}

TEST_F(FilamentTest, EdgePositionsWrapOnlyWhenClosed) {
    Filament open = straight_chain(3), closed = unit_square();
    EdgePosition p = std::prev(open.edges.end());
    // The position is passed by reference and moved in place. At the end of an open chain the call
    // returns false and leaves it where it was, so it never becomes end().
    EXPECT_FALSE(next_edge_position(open, p));
    EXPECT_EQ(p, std::prev(open.edges.end()));
    p = open.edges.begin();
    EXPECT_FALSE(previous_edge_position(open, p));
    EdgePosition q = std::prev(closed.edges.end());
    // On a closed filament the step from the last edge lands on the first, and the step back
    // returns to the last.
    EXPECT_TRUE(next_edge_position(closed, q));
    EXPECT_EQ(q, closed.edges.begin());
    EXPECT_TRUE(previous_edge_position(closed, q));
    EXPECT_EQ(q, std::prev(closed.edges.end()));
    // These read the neighbouring edge with the same wrap-around but do not move the position
    // passed in.
    EXPECT_EQ(edge_before(closed, closed.edges.begin()).edge_id, closed.edges.back().edge_id);
    EXPECT_EQ(edge_after(closed, std::prev(closed.edges.end())).edge_id, closed.edges.front().edge_id);
}

TEST_F(FilamentTest, MarkingARangeOfEdges) {
    struct Case {
        const char* name;
        bool closed;
        // k is a signed count that includes the start edge: from 0, a k of -2 marks 0 and then 4
        // on a ring. The start is reduced modulo the edge count, so -1 means 4 and 7 means 2. A k
        // larger than the edge count marks nothing at all.
        int start, k;
        std::vector<int> marked;
    } cases[] = {
        {"open forward past the end", false, 3, 4, {3, 4}},
        {"closed forward wraps", true, 3, 4, {0, 1, 3, 4}},
        {"longer than the filament", true, 3, 6, {}},
        {"zero", true, 2, 0, {}},
        {"open backward stops at the first edge", false, 1, -3, {0, 1}},
        {"closed backward wraps", true, 0, -2, {0, 4}},
        {"negative start", true, -1, 2, {0, 4}},
        {"start beyond the count", false, 7, 2, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filament f = c.closed ? regular_polygon(5) : straight_chain(5);
        // Marks are zeroed first so that an edge found with 7 got it from this call.
        clear_marks(f);
        mark_edge_range(f, c.start, c.k, 7);
        EXPECT_EQ(marked_edges(f, 7), c.marked);
    }
}

TEST_F(FilamentTest, NumberingVerticesFromACounter) {
    Filament open = straight_chain(3);
    int counter = 10;
    // The counter is taken by reference and left at the next free number, so several filaments can
    // be numbered in one run. Three open edges have four vertices, 10 to 13, and leave 14.
    number_vertices(open, counter);
    EXPECT_EQ(counter, 14);
    std::vector<int> starts;
    for (const Edge& e : open.edges) starts.push_back(e.start_vertex.number);
    EXPECT_EQ(starts, (std::vector<int>{10, 11, 12}));
    // The final end vertex of an open chain is no edge's start, so it needs a check of its own.
    EXPECT_EQ(open.edges.back().end_vertex.number, 13);
    EXPECT_EQ(open.vertices.back().number, 13);

    Filament closed = regular_polygon(3);
    counter = 10;
    // A closed filament has as many vertices as edges: three numbers are used, 10 to 12.
    number_vertices(closed, counter);
    EXPECT_EQ(counter, 13);
    // Every copy of one vertex carries one number.
    for (auto it = closed.edges.begin(); it != closed.edges.end(); ++it) {
        // The edge after the last is the first, so the loop also compares the joint where the ring
        // closes.
        auto next = std::next(it) == closed.edges.end() ? closed.edges.begin() : std::next(it);
        EXPECT_EQ(it->end_vertex.number, next->start_vertex.number);
    }
    EXPECT_EQ(closed.edges.back().end_vertex.number, 10);
}

TEST_F(FilamentTest, TextOfVerticesAndEdges) {
    Filament f = straight_chain(2);
    int counter = 12;
    number_vertices(f, counter);
    // The figure after the number is not x: the next line prints 0 for vertices at x = 0, 1 and 2.
    EXPECT_EQ(vertex_text(f.vertices.front()), "#12 0");
    EXPECT_EQ(captured([&] { print_filament_vertices(f, "v: "); }), "v: #12 0 #13 0 #14 0 \n");
    EXPECT_EQ(captured([&] { mark_vertex(f.vertices.front(), 3); }), "marking Vertex 12 as 3\n");
    // Ids are read from the edges because they depend on what was built before.
    const int a = f.edges.front().edge_id, b = f.edges.back().edge_id;
    // Each line gives the previous edge, the edge itself and the next one. The listing wraps
    // around even for an open chain, so with two edges both neighbours are the other edge.
    EXPECT_EQ(captured([&] { print_edge_list(f, "list"); }),
              "list:\n" + std::to_string(b) + " <--> " + std::to_string(a) + " <---> " + std::to_string(b) +
                  "\n" + std::to_string(a) + " <--> " + std::to_string(b) + " <---> " + std::to_string(a) +
                  "\n");
}

TEST_F(FilamentTest, SanityCodes) {
    // A filament with nothing in it and one with a single vertex have no edges to contradict each
    // other, so both pass.
    EXPECT_EQ(filament_sanity_code(Filament()), 0);
    Filament lone;
    filament_add_point(lone, {1, 2, 3});
    EXPECT_EQ(filament_sanity_code(lone), 0);

    Filament gap = straight_chain(3);  // code 6: an edge starts away from the previous end
    // The new vertex sits exactly where the old one was, at x = 1. The code is still 6 because
    // joints are compared by vertex identity and not by position.
    std::next(gap.edges.begin())->start_vertex = Vertex(1, 0, 0);
    EXPECT_EQ(filament_sanity_code(gap), 6);

    Filament loop = straight_chain(2);  // code 5: an edge from a vertex to itself
    // The last edge is used so that its joint with the edge before stays intact and code 6 does
    // not arise.
    loop.edges.back().end_vertex = loop.edges.back().start_vertex;
    EXPECT_EQ(filament_sanity_code(loop), 5);

    Filament unclosed = unit_square();  // code 4: closed, last end is another vertex
    // Again the position matches the first vertex, (0, 0, 0), but it is a different vertex, so the
    // ring does not count as closed.
    unclosed.edges.back().end_vertex = Vertex(0, 0, 0);
    EXPECT_EQ(filament_sanity_code(unclosed), 4);

    // At this level rebuild_vertices reports the result of its sanity check as well.
    prm::verbose = 2;
    Filament square = unit_square();
    square.number = 3;
    EXPECT_EQ(captured([&] { rebuild_vertices(square); }), "filament 3 passes sanity check\n");
    unclosed.number = 4;
    // Rebuilding refreshes the vertex list from the edges but does not mend a broken joint, so the
    // code stays 4.
    EXPECT_EQ(captured([&] { rebuild_vertices(unclosed); }),
              " *** filament 4 fails sanity check with code 4\n");
    EXPECT_EQ(captured([&] { report_insane_filament(unclosed); }),
              "*** filament " + unclosed.name + " is insane with error code 4!\n");
}

TEST_F(FilamentTest, PlanarQueriesOnTheUnitSquare) {
    Filament square = unit_square();
    EXPECT_TRUE(filament_contains_point(square, {0.5, 0.5, 0}));
    EXPECT_FALSE(filament_contains_point(square, {2, 0.5, 0}));
    EXPECT_FALSE(filament_contains_point(square, {0.5, 2, 7}));
    EXPECT_DOUBLE_EQ(distance_to_filament(square, {0.5, 0.5, 0}), 0.5);
    // The nearest place is the corner (1, 0, 0), so distance is measured to the edge as a segment,
    // not to its endless line.
    EXPECT_DOUBLE_EQ(distance_to_filament(square, {3, 0, 0}), 2);
    Filament lone;
    filament_add_point(lone, {1, 1, 1});
    // Without edges the distance goes to the lone vertex, here 2 along z.
    EXPECT_DOUBLE_EQ(distance_to_filament(lone, {1, 1, 3}), 2);
    // An empty filament gives a huge distance instead of an error, so a search for the nearest
    // filament passes over it.
    EXPECT_EQ(distance_to_filament(Filament(), {0, 0, 0}), 1e19);

    EXPECT_DOUBLE_EQ(filament_length(square), 4);
    Point c = filament_centre(square);
    EXPECT_DOUBLE_EQ(c.x, 0.5);
    EXPECT_DOUBLE_EQ(c.y, 0.5);
    Point lo, hi;
    // The low corner comes before the high one here; knot_bounding_box takes them the other way
    // round.
    filament_bounding_box(straight_chain(3), lo, hi);
    EXPECT_EQ(lo.x, 0);
    EXPECT_EQ(hi.x, 3);  // the open end belongs to the box
    EXPECT_EQ(filament_last_point(straight_chain(3)).x, 3);
    EXPECT_DOUBLE_EQ(filament_distance(square, unit_square()), 0);
    EXPECT_EQ(filament_distance(square, straight_chain(1)), 0);
}

TEST_F(FilamentTest, CuttingAtMarks) {
    // A closed square cut at edge 2: the pieces before and after it join into one.
    Filament square = unit_square();
    clear_marks(square);
    // Edge 2 runs from (1, 1) to (0, 1). The marked edge itself is dropped, so one piece of three
    // edges remains, going from (0, 1) through (0, 0) and (1, 0) to (1, 1).
    std::next(square.edges.begin(), 2)->mark = 5;
    // Starts at a value no cut can yield, so the test notices if the count is not written.
    int count = -1;
    std::list<Filament> pieces = cut_filament_at_marks(square, 5, count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(pieces.size(), 1u);
    const Filament& piece = pieces.front();
    EXPECT_EQ(piece.closed, 0);
    EXPECT_EQ(edge_count(piece), 3);
    EXPECT_EQ(piece.vertex_count(), 4);
    EXPECT_EQ(filament_sanity_code(piece), 0);
    EXPECT_EQ(filament_first_point(piece).y, 1);  // starts after the cut: (0, 1)... (1, 1)
    EXPECT_EQ(edge_count(square), 4);             // the source is unchanged

    // A key that no edge carries: no pieces, even with other marks present.
    Filament other = unit_square();
    count = -1;
    // No match gives an empty list, not a copy of the source, so a caller that replaces a filament
    // by its pieces must handle a count of 0 separately.
    EXPECT_TRUE(cut_filament_at_marks(other, 5, count).empty());
    EXPECT_EQ(count, 0);

    // An open chain cut twice gives three pieces.
    Filament open = straight_chain(6);
    clear_marks(open);
    // Edges 1 and 4 of 0 to 5 go, which leaves {0}, {2, 3} and {5}, in chain order.
    std::next(open.edges.begin(), 1)->mark = 2;
    std::next(open.edges.begin(), 4)->mark = 2;
    pieces = cut_filament_at_marks(open, 2, count);
    EXPECT_EQ(count, 2);
    std::vector<int> sizes;
    for (const Filament& p : pieces) sizes.push_back(edge_count(p));
    EXPECT_EQ(sizes, (std::vector<int>{1, 2, 1}));
}

TEST_F(FilamentTest, MergingNearlyStraightRuns) {
    prm::verbose = 1;
    Filament hexagon = regular_polygon(6);
    // A hexagon turns by 60 degrees at each corner, above the limit of 30, so no edges merge.
    std::string out = captured([&] { EXPECT_FALSE(merge_edges_by_angle(hexagon, 30)); });
    EXPECT_EQ(out, "merging edges with angle less than 30.000000\nnothing merged\n");
    EXPECT_EQ(edge_count(hexagon), 6);

    // A limit of 200 is above every turn, so the whole ring would collapse; the merge is refused
    // and the six edges stay.
    out = captured([&] { EXPECT_FALSE(merge_edges_by_angle(hexagon, 200)); });
    EXPECT_EQ(out, "merging edges with angle less than 200.000000\n *** too much merging went on!\n");
    EXPECT_EQ(edge_count(hexagon), 6);

    Filament straight = straight_chain(10);
    // A chain that is straight throughout is left alone too, and not reduced to a single edge.
    captured([&] { EXPECT_FALSE(merge_edges_by_angle(straight, 1)); });
    EXPECT_EQ(edge_count(straight), 10);

    // Bent once by 90 degrees: two straight runs.
    std::vector<Point> p;
    for (int i = 0; i <= 4; i++) p.push_back({(double)i, 0, 0});
    // Starts at 1 because the corner (4, 0) is already in the list; 4 + 3 edges make the 7 in the
    // message.
    for (int i = 1; i <= 3; i++) p.push_back({4, (double)i, 0});
    Filament bent = chain(p, false);
    out = captured([&] { EXPECT_TRUE(merge_edges_by_angle(bent, 10)); });
    EXPECT_EQ(out, "merging edges with angle less than 10.000000\nmerged from 7 to 2 edges\n");
    EXPECT_EQ(edge_count(bent), 2);
    EXPECT_EQ(filament_sanity_code(bent), 0);
    EXPECT_EQ(filament_last_point(bent).y, 3);
}

TEST_F(FilamentTest, DroppingShortEdgesKeepsTheChainJoined) {
    struct Case {
        const char* name;
        bool closed;
        std::vector<Point> points;
        // The limit is inclusive: an edge of this length or shorter is dropped. In the first case
        // the lengths are 1, 0.1, 0.9 and 1, so with 0.5 one edge goes and three stay.
        double length;
        int edges_left;
    } cases[] = {
        {"short middle edge", false, {{0, 0, 0}, {1, 0, 0}, {1.1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0.5, 3},
        {"short first edge", false, {{0, 0, 0}, {0.1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0.5, 2},
        {"short last edge", false, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.1, 0, 0}}, 0.5, 2},
        {"edge of exactly the length goes", false, {{0, 0, 0}, {1, 0, 0}, {1.5, 0, 0}, {3, 0, 0}}, 0.5, 2},
        {"closed, short edge", true, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.1, 1, 0}, {0, 1, 0}}, 0.5, 4},
        {"closed, short first edge", true, {{0, 0, 0}, {0.1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Filament f = chain(c.points, c.closed);
        // The end points are copied before the call, since dropping edges changes the filament in
        // place.
        const Point first = filament_first_point(f), last = filament_last_point(f);
        EXPECT_TRUE(drop_short_edges(f, c.length));
        EXPECT_EQ(edge_count(f), c.edges_left);
        // Passes without a call to rebuild_vertices, so drop_short_edges must itself leave the
        // vertex list in step with the edges.
        EXPECT_EQ(filament_sanity_code(f), 0);
        if (!c.closed) {
            EXPECT_EQ(filament_first_point(f).x, first.x);  // the open ends stay where they were
            EXPECT_EQ(filament_last_point(f).x, last.x);
        }
    }
    Filament f = unit_square();
    EXPECT_FALSE(drop_short_edges(f, 0.5));
    // All four sides have length 1, within the limit of 2, so nothing is left, neither edges nor
    // vertices.
    EXPECT_TRUE(drop_short_edges(f, 2));
    EXPECT_TRUE(f.edges.empty());
    EXPECT_TRUE(f.vertices.empty());
}

TEST_F(FilamentTest, RespacingAnOpenChain) {
    Filament f = straight_chain(10);
    // The target sets the number of edges, not their exact length: 10 / 3 is about 3.33, so three
    // edges are made and each is stretched to 10 / 3.
    respace_filament(f, 3);
    ASSERT_EQ(edge_count(f), 3);
    for (const Edge& e : f.edges) EXPECT_NEAR(edge_length(e), 10.0 / 3, 1e-4);
    // The new end may fall a hair short of the old one; it is not snapped onto it, so code must
    // not compare the two for equality.
    EXPECT_LT(filament_last_point(f).x, 10);
    EXPECT_GT(filament_last_point(f).x, 10 - 1e-3);
    EXPECT_EQ(filament_sanity_code(f), 0);

    Filament g = straight_chain(1);
    // A length of 1 does not hold even one edge of 5, so the chain is kept as it is.
    std::string out = captured([&] { respace_filament(g, 5); });
    EXPECT_EQ(out, " *** too few edges!\n");
    EXPECT_EQ(edge_count(g), 1);
    // A target of zero would mean endlessly many edges; the chain is left alone.
    respace_filament(g, 0);
    EXPECT_EQ(edge_count(g), 1);
}

// A length with no number of edges (infinite, undefined, or more edges than memory
// holds) is refused and leaves the filament as it was.
TEST_F(FilamentTest, RespacingRefusesLengthsWithoutAnEdgeCount) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        std::vector<Point> points;
        // Every case spoils the quotient of length and target: an infinite length, an undefined
        // one (inf - inf), 1e12 edges, about 1e300 edges, and a target that is not a number.
        double target;
    } cases[] = {
        {{{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}}, 1.0}, {{{inf, 0, 0}, {inf, 0, 0}, {0, 1, 0}}, 1.0},
        {{{0, 0, 0}, {1e12, 0, 0}}, 1.0},           {{{0, 0, 0}, {1, 0, 0}}, 1e-300},
        {{{0, 0, 0}, {1, 0, 0}}, std::nan("")},
    };
    // Writes one entry for each edge, so a changed edge count shows as well as a changed start
    // vertex.
    auto edge_starts = [](const Filament& f) {
        std::string text;
        for (const Edge& e : f.edges) text += vertex_text(e.start_vertex) + ";";
        return text;
    };
    for (const auto& c : cases) {
        Filament f = chain(c.points, false);
        const std::string before = edge_starts(f);
        EXPECT_EQ(captured([&] { respace_filament(f, c.target); }), " *** too many edges!\n");
        EXPECT_EQ(edge_starts(f), before);
    }
}

TEST_F(FilamentTest, RespacingAClosedFilamentClosesOntoItsFirstVertex) {
    Filament f = unit_square();
    // The perimeter 4 divided by 0.5 gives 8 edges, and a ring has as many vertices.
    respace_filament(f, 0.5);
    ASSERT_EQ(edge_count(f), 8);
    EXPECT_EQ(f.closed, 1);
    EXPECT_EQ(f.vertex_count(), 8);
    EXPECT_EQ(filament_sanity_code(f), 0);
    // The last edge must end on the first vertex itself, not on another vertex close to it; the
    // sanity check would give code 4 otherwise.
    EXPECT_EQ(f.edges.back().end_vertex.serial, f.edges.front().start_vertex.serial);
    for (const Edge& e : f.edges) EXPECT_NEAR(edge_length(e), 0.5, 1e-4);
}

TEST_F(FilamentTest, SubdividingEdges) {
    Filament f = unit_square();
    // One part for each edge means no change.
    subdivide_edges(f, 1);
    EXPECT_EQ(edge_count(f), 4);
    // Each of the 4 edges becomes 3, so the second edge now starts a third of the way along the
    // bottom side.
    subdivide_edges(f, 3);
    EXPECT_EQ(edge_count(f), 12);
    EXPECT_EQ(f.vertex_count(), 12);
    EXPECT_EQ(filament_sanity_code(f), 0);
    EXPECT_NEAR(std::next(f.edges.begin())->start_vertex.position.x, 1.0 / 3, 1e-12);
    // Each edge made by the split carries this mark, so marks set earlier do not survive a
    // subdivision.
    for (const Edge& e : f.edges) EXPECT_EQ(e.mark, 1022);
}

TEST_F(FilamentTest, SplittingAtNeighbourLines) {
    // A triangle: the lines of the two neighbours of an edge meet at the opposite corner.
    Filament triangle = chain({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, true);
    EXPECT_TRUE(split_at_neighbour_lines(triangle));
    EXPECT_EQ(edge_count(triangle), 6);
    const Edge& first_half = triangle.edges.front();
    // The new vertex need not lie on the edge: the lines through (4, 0)-(0, 4) and (0, 4)-(0, 0)
    // meet in (0, 4), so the first edge now detours through that corner.
    EXPECT_EQ(first_half.end_vertex.position.x, 0);  // edge (0,0)-(4,0) split at (0,4)
    EXPECT_EQ(first_half.end_vertex.position.y, 4);
    // A square: the neighbours of every edge are parallel.
    Filament square = unit_square();
    EXPECT_FALSE(split_at_neighbour_lines(square));
    EXPECT_EQ(edge_count(square), 4);
    Filament open = straight_chain(3);
    EXPECT_FALSE(split_at_neighbour_lines(open));
}

TEST_F(FilamentTest, ShiftingAndScaling) {
    Filament f = straight_chain(2);
    // Moves the start of the first edge and the end of the last; the vertex between the two edges
    // stays at z = 0.
    shift_open_ends_z(f, 0.5);
    EXPECT_EQ(f.edges.front().start_vertex.position.z, 0.5);
    EXPECT_EQ(f.edges.back().end_vertex.position.z, 0.5);
    EXPECT_EQ(f.edges.front().end_vertex.position.z, 0);
    // Works on the vertex list, so the last vertex goes from x = 2 to 4 while the edges keep their
    // own copies at 2.
    scale_filament(f, 2.0);
    EXPECT_EQ(f.vertices.back().position.x, 4);
    EXPECT_EQ(f.edges.back().end_vertex.position.x, 2);  // the edges are not scaled
    // With a point as the factor each axis has its own; x is multiplied by 1 and stays 4.
    scale_filament(f, Point{1, 1, 3});
    EXPECT_EQ(f.vertices.back().position.x, 4);
}

}  // namespace
