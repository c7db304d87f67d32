// Knots: building through the BKnot interface, value semantics, and the operations on a
// knot's filament list (configuration, sort, rotate, mark, cut, edge pairs, respace,
// subdivide, open ends, interpolation).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "model/filament_geometry.h"
#include "model/knot.h"
#include "model/knot_ops.h"

namespace {

// Returns the text printed by the callback for exact comparison. Many messages depend on
// prm::verbose, so a test sets that level before it calls this.
std::string captured(const std::function<void()>& what) {
    ::testing::internal::CaptureStdout();
    what();
    return ::testing::internal::GetCapturedStdout();
}

// A filament of n edges: a closed regular polygon or an open chain along x, offset by `at`.
Filament make_filament(int n, bool closed, Point at = {0, 0, 0}) {
    std::vector<Point> p;
    if (closed) {
        // A closed filament takes n points on a unit circle around `at`; closing adds the last
        // edge. Its sides have length 2 sin(pi / n), such as sqrt(2) for n = 4.
        for (int i = 0; i < n; i++)
            p.push_back({at.x + std::cos(2 * M_PI * i / n), at.y + std::sin(2 * M_PI * i / n), at.z});
    } else {
        // An open one needs n + 1 points and starts at `at`, with edges of length 1.
        for (int i = 0; i <= n; i++) p.push_back({at.x + i, at.y, at.z});
    }
    return construct_filament_from_points(p, closed);
}

// A knot from a configuration such as {{5, 'o'}, {3, 'c'}}.
Knot make_knot(const std::vector<std::pair<int, char>>& config) {
    Knot k;
    double z = 0;
    // The i-th filament lies at height z = i, which keeps the filaments apart and gives sorting by
    // z a known result.
    for (auto [n, c] : config) k.filaments.push_back(make_filament(n, c == 'c', {0, 0, z++}));
    // Numbers filaments from 0 and vertices in one run through the whole knot; tests of the
    // numbering and of the description rely on it.
    renumber_filaments(k);
    return k;
}

// A copied filament keeps its serial, so these lists show which filament ended up where, even in a
// copy of the knot.
std::vector<int> serials(const Knot& k) {
    std::vector<int> s;
    for (const Filament& f : k.filaments) s.push_back(f.serial);
    return s;
}

// Resets the program-wide parameters before each test, so that a verbose level raised in one does
// not add text to the captures of the next.
struct KnotTest : ::testing::Test {
    void SetUp() override {
        core::graphics_on = 0;
        reset_parameters();
        prm::silent = 0;
        prm::verbose = 0;
    }
};

// ---- building through the interface

TEST_F(KnotTest, BuildingThroughTheInterface) {
    Knot k;
    // The calls go through the base class, as a reader that knows just the interface would make
    // them.
    BKnot& b = k;
    EXPECT_EQ(b.filament_count(), 0);
    int calls = 0;
    // The callback is a plain function pointer, so a lambda passed here cannot capture; its result
    // travels through the untyped context pointer.
    b.for_each_filament([](BFilament&, void* c) { ++*(int*)c; }, &calls);
    EXPECT_EQ(calls, 0);

    // Data before the first filament has nowhere to go and is ignored.
    const float rgb[3] = {1, 0.5f, 0.25f};
    b.add_point_to_last_filament(1, 2, 3);
    b.set_filament_attribute(1);
    b.set_filament_colour(rgb);
    EXPECT_EQ(b.filament_count(), 0);
    // The colour had no filament to go to, so the flag saying that colours are set must stay clear
    // too.
    EXPECT_EQ(k.flags, 0);

    b.begin_filament();
    // Two filaments are begun in a row: the first stays empty, since points and colours go to the
    // last one.
    b.begin_filament();
    for (int i = 0; i < 3; i++) b.add_point_to_last_filament(i, i * i, 0);
    b.set_filament_colour(rgb);
    EXPECT_EQ(b.filament_count(), 2);
    EXPECT_EQ(k.filaments.front().vertex_count(), 0);
    EXPECT_EQ(k.filaments.back().vertex_count(), 3);
    EXPECT_DOUBLE_EQ(k.filaments.back().colour.y, 0.5);
    // The flag is masked out because the test makes no claim about the other bits.
    EXPECT_EQ(k.flags & kKnotColoursSet, kKnotColoursSet);
    // The counter is still 0 from the calls above, so it ends at 0 + 3 vertices.
    b.for_each_filament([](BFilament& f, void* c) { *(int*)c += f.vertex_count(); }, &calls);
    EXPECT_EQ(calls, 3);
}

TEST_F(KnotTest, FinishingClosesOnlyFilamentsWithTwoEdges) {
    Knot k;
    k.begin_filament();  // two points: one edge, stays open
    k.set_filament_attribute(1);
    k.add_point_to_last_filament(0, 0, 0);
    k.add_point_to_last_filament(1, 0, 0);
    k.begin_filament();  // attribute bit 0 clear: stays open
    // The value 2 sets bit 1 and leaves bit 0 clear, so three points alone are not enough to close
    // the filament.
    k.set_filament_attribute(2);
    for (int i = 0; i < 3; i++) k.add_point_to_last_filament(i, 0, 1);
    k.begin_filament();  // three points: closes with three edges
    k.set_filament_attribute(1);
    for (int i = 0; i < 3; i++) k.add_point_to_last_filament(i, i % 2, 0);
    // Closing waits for this call, because until then it is not known how many points a filament
    // will get.
    k.finish_filaments();
    EXPECT_EQ(knot_configuration_string(k), "1o:2o:3c");
    EXPECT_EQ(k.filaments.back().vertex_count(), 3);
    // The closed last filament refuses further points.
    k.add_point_to_last_filament(9, 9, 9);
    EXPECT_EQ(knot_configuration_string(k), "1o:2o:3c");
    EXPECT_EQ(k.filaments.back().vertex_count(), 3);
}

// ---- value semantics

TEST_F(KnotTest, CopyingAssigningAndMoving) {
    Knot five = make_knot({{1, 'o'}, {2, 'o'}, {3, 'o'}, {4, 'o'}, {5, 'o'}});
    Knot two = make_knot({{7, 'c'}, {8, 'o'}});
    two.name = "two";
    two.meta_map["k"] = "v";
    meta_set(two.meta_list, "a", "b");
    two.flags = kKnotColoursSet;
    // The target holds more filaments than the source, so the assignment must also discard the
    // three left over.
    five = two;
    EXPECT_EQ(knot_configuration_string(five), "7c:8o");
    EXPECT_EQ(serials(five), serials(two));
    EXPECT_EQ(five.name, "two");
    EXPECT_EQ(five.meta_map.at("k"), "v");
    EXPECT_EQ(meta_find(five.meta_list, "a"), "b");
    EXPECT_EQ(five.flags, kKnotColoursSet);

    Knot& same = five;
    // Assigns the knot to itself through a reference; an assignment that cleared its own list
    // before copying would lose the filaments here.
    five = same;
    EXPECT_EQ(knot_configuration_string(five), "7c:8o");

    InternalKnot held = five;  // snapshots hold these
    EXPECT_EQ(knot_configuration_string(held), "7c:8o");
    EXPECT_EQ(held.flags, kKnotColoursSet);

    Knot target = make_knot({{3, 'c'}});
    // Takes the source as a plain reference, without std::move at the call, yet empties it: name,
    // metadata and filaments are gone afterwards.
    knot_move_assign(target, two);
    EXPECT_EQ(knot_configuration_string(target), "7c:8o");
    EXPECT_EQ(target.name, "two");
    EXPECT_TRUE(two.name.empty());
    EXPECT_TRUE(two.meta_map.empty());
    EXPECT_TRUE(two.filaments.empty());

    Knot moved(std::move(target));
    EXPECT_EQ(knot_configuration_string(moved), "7c:8o");
    // The source is read after the move on purpose: the test requires it to be empty, not just in
    // some valid state.
    EXPECT_TRUE(target.filaments.empty());
    EXPECT_TRUE(target.meta_list.empty());
}

// ---- configuration

TEST_F(KnotTest, ConfigurationStrings) {
    struct Case {
        std::vector<std::pair<int, char>> config;
        // Each filament is written as its edge count and o or c. At most nine are listed, and the
        // dots appear as soon as there are nine, even with no tenth. Two different knots can
        // therefore share one string.
        const char* text;
    } cases[] = {
        {{}, ""},
        {{{12, 'c'}}, "12c"},
        {{{5, 'o'}, {3, 'o'}}, "5o:3o"},
        {{{1, 'o'}, {2, 'o'}, {3, 'o'}, {4, 'o'}, {5, 'o'}, {6, 'o'}, {7, 'o'}, {8, 'o'}},
         "1o:2o:3o:4o:5o:6o:7o:8o"},
        {{{1, 'o'}, {2, 'o'}, {3, 'o'}, {4, 'o'}, {5, 'o'}, {6, 'o'}, {7, 'o'}, {8, 'o'}, {9, 'c'}},
         "1o:2o:3o:4o:5o:6o:7o:8o:9c..."},
        {{{1, 'o'}, {2, 'o'}, {3, 'o'}, {4, 'o'}, {5, 'o'}, {6, 'o'}, {7, 'o'}, {8, 'o'}, {9, 'c'}, {4, 'c'}},
         "1o:2o:3o:4o:5o:6o:7o:8o:9c..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(knot_configuration_string(make_knot(c.config)), c.text);
    }
}

// ---- ordering

TEST_F(KnotTest, SortingModes) {
    // Edge counts 5, 3, 8, 3 at z = 0, 1, 2, 3; lengths follow the edge counts.
    Knot base = make_knot({{5, 'o'}, {3, 'o'}, {8, 'o'}, {3, 'o'}});
    // The serials in the original order serve as labels for the expected orders below.
    const std::vector<int> s = serials(base);
    struct Case {
        int mode;
        // Entry i names the position in base of the filament that should come i-th. For mode 0 the
        // counts 5, 3, 8, 3 give 1, 3, 0, 2; the two 3s keep their order. Mode 5 reverses, and
        // modes 2, 4 and 7 leave this knot as it is.
        std::vector<int> order;  // positions in base
    } cases[] = {
        {0, {1, 3, 0, 2}},  // by edge count, stable for the two 3s
        {1, {0, 1, 2, 3}},  // by centre z
        {2, {0, 1, 2, 3}}, {4, {0, 1, 2, 3}}, {5, {3, 2, 1, 0}}, {6, {1, 3, 0, 2}},  // by length
        {7, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case sorts a fresh copy, so the result of one mode does not feed the next.
        Knot k = base;
        sort_filaments(k, c.mode);
        std::vector<int> expected;
        for (int i : c.order) expected.push_back(s[(size_t)i]);
        EXPECT_EQ(serials(k), expected);
    }
    Knot one = make_knot({{4, 'c'}});
    sort_filaments(one, 5);
    EXPECT_EQ(one.filament_count(), 1);

    prm::verbose = 2;
    Knot k = base;
    EXPECT_EQ(captured([&] { sort_filaments(k, 5); }), "reversing order of components\n");
    EXPECT_EQ(captured([&] { sort_filaments(k, 0); }), "sort by number of edges\n");
    // A random order is a permutation of the filaments.
    captured([&] { sort_filaments(k, 3); });
    std::vector<int> got = serials(k), want = s;
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);

    Knot d = base;
    // Filaments are put in rising order of their position along the direction. Along (0, 0, -1)
    // the heights 0 to 3 become 0 to -3, so the topmost comes first.
    EXPECT_EQ(captured([&] {
                  sort_filaments_along_direction(d, {0, 0, -1});
              }),
              "dir 0.000000 0.000000 -1.000000\n");
    EXPECT_EQ(serials(d), (std::vector<int>{s[3], s[2], s[1], s[0]}));
}

TEST_F(KnotTest, RotatingTheFilamentOrder) {
    Knot base = make_knot({{1, 'o'}, {2, 'o'}, {3, 'o'}});
    const std::vector<int> s = serials(base);
    struct Case {
        // k filaments move from the end to the front, with k reduced modulo the count of 3: 4 acts
        // as 1, and -1 and -199 both act as 2, since -199 = -67 * 3 + 2.
        int k;
        std::vector<int> order;
    } cases[] = {{0, {0, 1, 2}}, {1, {2, 0, 1}}, {-1, {1, 2, 0}}, {4, {2, 0, 1}}, {-199, {1, 2, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        Knot k = base;
        EXPECT_TRUE(rotate_filament_order(k, c.k));
        std::vector<int> expected;
        for (int i : c.order) expected.push_back(s[(size_t)i]);
        EXPECT_EQ(serials(k), expected);
    }
}

TEST_F(KnotTest, SelectingFilamentsByIndexAndMark) {
    Knot k = make_knot({{1, 'o'}, {2, 'o'}, {3, 'o'}});
    const std::vector<int> s = serials(k);
    // Swapping a filament with itself succeeds and changes nothing, although
    // filament_indices_valid rejects a pair of equal indices.
    EXPECT_TRUE(swap_filaments(k, 2, 2));
    EXPECT_EQ(serials(k), s);
    EXPECT_FALSE(swap_filaments(k, 0, 3));
    EXPECT_FALSE(swap_filaments(k, -1, 0));
    EXPECT_TRUE(swap_filaments(k, 0, 2));
    EXPECT_EQ(serials(k), (std::vector<int>{s[2], s[1], s[0]}));
    EXPECT_FALSE(filament_indices_valid(k, 1, 1));
    EXPECT_TRUE(filament_indices_valid(k, 0, 2));

    set_filament_marks(k, 0);
    // The result says whether something was removed; no filament carries mark 1 yet.
    EXPECT_FALSE(remove_filaments_with_mark(k, 1));
    EXPECT_EQ(k.filament_count(), 3);
    // After the swap the first filament is the old third one, so s[1] and s[0] remain.
    k.filaments.front().mark = 1;
    EXPECT_TRUE(remove_filaments_with_mark(k, 1));
    EXPECT_EQ(serials(k), (std::vector<int>{s[1], s[0]}));
    EXPECT_TRUE(remove_filaments_with_mark(k, 0));
    EXPECT_EQ(k.filament_count(), 0);
    // An empty knot has nothing to remove, so the answer is false.
    EXPECT_FALSE(remove_filaments_with_mark(k, 0));

    Knot m = make_knot({{1, 'o'}, {2, 'o'}, {3, 'o'}});
    EXPECT_FALSE(delete_filament(m, 3));
    EXPECT_TRUE(delete_filament(m, 0));
    EXPECT_EQ(knot_configuration_string(m), "2o:3o");
    // Two filaments are left, so index 2 is out of range and the knot must stay as it is.
    EXPECT_FALSE(keep_only_filament(m, 2));
    EXPECT_TRUE(keep_only_filament(m, 1));
    EXPECT_EQ(knot_configuration_string(m), "3o");
    // The survivor is renumbered from 0, both the filament and its vertices, so numbers taken
    // before the call no longer apply.
    EXPECT_EQ(m.filaments.front().number, 0);
    EXPECT_EQ(m.filaments.front().edges.front().start_vertex.number, 0);
}

TEST_F(KnotTest, BoundingBoxAndMeasures) {
    Point hi, lo;
    // The high corner comes first here, unlike in filament_bounding_box; both are points, so the
    // compiler does not notice a swap.
    knot_bounding_box(hi, lo, Knot());
    // Without points the box stays inside out, high below low, so a caller must check for an empty
    // knot before using it.
    EXPECT_EQ(hi.x, -1e9);
    EXPECT_EQ(lo.z, 1e9);
    Knot k = make_knot({{3, 'o'}, {4, 'c'}});
    knot_bounding_box(hi, lo, k);
    // The open chain reaches from x = 0 to 3, and the ring around the z axis from -1 to 1; the
    // ring lies at z = 1.
    EXPECT_EQ(hi.x, 3);
    EXPECT_EQ(lo.x, -1);
    EXPECT_EQ(hi.z, 1);
    EXPECT_EQ(knot_edge_count(k), 7);
    // The open chain has 3 + 1 vertices and the ring 4, so there is one vertex more than there are
    // edges.
    EXPECT_EQ(knot_vertex_count(k), 8);
    EXPECT_NEAR(knot_length(k), 3 + 4 * std::sqrt(2.0), 1e-12);
}

// ---- marking and cutting

TEST_F(KnotTest, MarkingEdges) {
    Knot k = make_knot({{4, 'o'}, {5, 'c'}});
    k.name = std::string("marked");
    mark_all_edges(k, 0);
    // The arguments are start edge, count and mark, applied to each filament from its own first
    // edge. On the chain of four the range is cut off at the end, on the ring it fits, so three
    // edges are marked.
    mark_edges_in_filaments(k, 3, 2, 4);  // edge 3 of the open chain, 3 and 4 of the ring
    int fours = 0, threes = 0;
    for (const Filament& f : k.filaments)
        for (const Edge& e : f.edges) fours += e.mark == 4;
    EXPECT_EQ(fours, 3);
    // Nothing carries 3 before the swap, so afterwards the three edges with 4 are the ones with 3.
    swap_edge_marks(k, 4, 3);
    for (const Filament& f : k.filaments)
        for (const Edge& e : f.edges) threes += e.mark == 3;
    EXPECT_EQ(threes, 3);
    prm::verbose = 3;
    EXPECT_EQ(captured([&] {
                  // The chain's edges have length 1 and the pentagon's 2 sin(36 degrees), about
                  // 1.18, so just the five edges of the ring exceed 1.1. The second "marked" in
                  // the message is the knot's name.
                  mark_edges_where(
                      k, [](Edge e) { return edge_length(e) > 1.1; }, 9);
              }),
              "total edges marked in marked with 9 is 5\n");
}

TEST_F(KnotTest, CuttingMarkedEdges) {
    Knot k = make_knot({{6, 'o'}, {4, 'c'}, {3, 'o'}});
    k.name = "c";
    mark_all_edges(k, 0);
    auto ring = std::next(k.filaments.begin());
    // Colour and component data are set on the ring to check that its piece inherits them.
    ring->colour = {1, 0, 0};
    ring->component.cyl_rad = 0.3;
    std::next(k.filaments.front().edges.begin(), 2)->mark = 5;  // open chain: 2 + 3 edges
    std::next(ring->edges.begin(), 1)->mark = 5;                // ring: one piece of 3 edges
    prm::verbose = 2;
    int total = 0;
    std::string out = captured([&] { total = cut_marked_edges(k, 5); });
    // Counts the marked edges taken out, one from each of two filaments, not the pieces.
    EXPECT_EQ(total, 2);
    // The pieces take the place of their source in the list, and the filament without a marked
    // edge stays as it was, still last.
    EXPECT_EQ(knot_configuration_string(k), "2o:3o:3o:3o");
    const Filament& piece = *std::next(k.filaments.begin(), 2);
    EXPECT_EQ(piece.colour.x, 1);
    EXPECT_EQ(piece.component.cyl_rad, 0.3);
    // Searches for one line because other messages may be printed at this level.
    EXPECT_NE(out.find("total number cut in c is 2\n"), std::string::npos);
    int expected = 0;
    for (const Filament& f : k.filaments) {
        EXPECT_EQ(f.number, expected++);
        EXPECT_EQ(filament_sanity_code(f), 0);
    }

    // A mark that no edge carries: nothing cut, the filaments renumbered.
    Knot u = make_knot({{3, 'c'}, {2, 'o'}});
    // Wrong numbers are planted so that the renumbering shows even when nothing is cut.
    for (Filament& f : u.filaments) f.number = 9;
    prm::verbose = 0;
    EXPECT_EQ(cut_marked_edges(u, 77), 0);
    EXPECT_EQ(knot_configuration_string(u), "3c:2o");
    EXPECT_EQ(u.filaments.back().number, 1);
}

// ---- edge pairs and description

TEST_F(KnotTest, EdgePairs) {
    struct Case {
        std::vector<std::pair<int, char>> config;
        // Pairs of edges that share a vertex are left out. A ring of n edges has n(n - 3) / 2
        // pairs, so 5 give 5; an open chain has (n - 1)(n - 2) / 2, so 3 give 1. Edges of
        // different filaments all pair, such as 3 * 2 = 6.
        int calls;
    } cases[] = {
        {{{3, 'c'}}, 0},
        {{{4, 'c'}}, 2},
        {{{2, 'o'}}, 0},
        {{{3, 'o'}}, 1},
        {{{5, 'c'}}, 5},
        {{{3, 'o'}, {2, 'o'}}, 1 + 6},
        {{{4, 'c'}, {3, 'c'}}, 2 + 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(knot_configuration_string(make_knot(c.config)));
        int seen = 0;
        EXPECT_EQ(for_each_edge_pair_in_knot(make_knot(c.config), [&](Edge, Edge) { ++seen; }), c.calls);
        EXPECT_EQ(seen, c.calls);
    }
    // A filament and a copy of it pair like the filament with itself.
    Knot twice = make_knot({{4, 'c'}});
    twice.filaments.push_back(twice.filaments.front());
    // The ring gives 2 pairs, its copy 2, and the two together 2 more instead of 4 * 4 = 16,
    // because the copied edges are recognised as the same ones.
    EXPECT_EQ(for_each_edge_pair_in_knot(twice, [](Edge, Edge) {}), 2 + 2 + 2);
}

TEST_F(KnotTest, Description) {
    Knot k = make_knot({{1, 'o'}, {3, 'c'}});
    k.name = "pair";
    const Filament& a = k.filaments.front();
    const Filament& b = k.filaments.back();
    // Names contain the running serial, so they are read from the filaments. Vertex numbers go on
    // from one filament to the next, and a single edge is written without the plural s.
    EXPECT_EQ(describe_knot(k), "pair: number of filaments is 2\n" + a.name +
                                    "(0): 1 edge, open, vertices from 0 to 1\n" + b.name +
                                    "(1): 3 edges, closed, vertices from 2 to 4\n");
}

// ---- reworking over every filament

TEST_F(KnotTest, RespacingAndSubdividingEveryFilament) {
    Knot k = make_knot({{10, 'o'}, {4, 'c'}});
    subdivide_edges_in_knot(k, 2);
    EXPECT_EQ(knot_configuration_string(k), "20o:8c");
    // The lengths are 10 and 4 sqrt(2), about 5.66. Divided by 2.5 they give 4 edges and, from
    // 2.26, 2 edges.
    respace_filaments(k, 2.5);
    EXPECT_EQ(knot_configuration_string(k), "4o:2c");
    // The open chain now has vertices 0 to 4, so the ring starts at 5.
    EXPECT_EQ(k.filaments.back().edges.front().start_vertex.number, 5);  // renumbered
    for (const Filament& f : k.filaments) EXPECT_EQ(filament_sanity_code(f), 0);

    Knot d = make_knot({{3, 'o'}, {4, 'c'}});
    EXPECT_FALSE(drop_short_edges_in_knot(d, 0.1));
    EXPECT_TRUE(drop_short_edges_in_knot(d, 1.2));  // the ring's edges are sqrt(2) long
    // The chain lost all its edges but stays in the list as an empty filament, so code that walks
    // the knot must expect one.
    EXPECT_EQ(knot_configuration_string(d), "0o:4c");
}

// ---- open ends

TEST_F(KnotTest, OpenEndsNearAPoint) {
    Knot rings = make_knot({{4, 'c'}, {5, 'c'}});
    EXPECT_TRUE(open_ends_near_point(rings, {{0, 0, 0}, 0}).empty());

    // Three short chains around the origin; the far end of the third is left out.
    Knot k;
    k.filaments.push_back(construct_filament_from_points({{1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}}, false));
    k.filaments.push_back(construct_filament_from_points({{-1, 0, 0}, {-1, -1, 0}, {0, -1.5, 0}}, false));
    k.filaments.push_back(construct_filament_from_points({{0, 5, 0}, {1, 3, 0}, {9, 9, 0}}, false));
    // The vertices get the numbers 0 to 8, three for each chain, so the open ends are 0, 2, 3, 5,
    // 6 and 8.
    renumber_filaments(k);
    EndSearchReference ref{{0, 0, 0}, M_PI / 2};  // angles measured from the +x direction
    std::list<Vertex> ends = open_ends_near_point(k, ref);
    // The four nearest ends are kept. Their distances from the origin are 1, 1, 1 and 1.5; both
    // ends of the third chain, at 5 and about 12.7, drop out.
    ASSERT_EQ(ends.size(), 4u);
    std::vector<int> numbers;
    for (const Vertex& v : ends) numbers.push_back(v.number);
    // (0,-1.5) at -90 deg, (1,0) at 0, (0,1) at 90, (-1,0) at 180.
    EXPECT_EQ(numbers, (std::vector<int>{5, 0, 2, 3}));
    // The search leaves its reference in a global, so a later search overwrites it.
    EXPECT_EQ(model::current_end_reference.angle, M_PI / 2);

    std::list<EndSearchReference> refs = {ref, {{100, 100, 0}, 0}};
    // Gives one group of vertex numbers for each reference, in the order of the references.
    std::list<std::vector<int>> groups = find_four_ends_around_points(k, refs);
    ASSERT_EQ(groups.size(), 2u);  // the far point also finds four ends
    EXPECT_EQ(groups.front(), numbers);
    Knot two;
    two.filaments.push_back(make_filament(2, false));
    // A single open chain has two ends, too few for a group of four, so no group is returned.
    EXPECT_TRUE(find_four_ends_around_points(two, refs).empty());
}

// ---- interpolation

TEST_F(KnotTest, InterpolatingBetweenKnots) {
    Knot a = make_knot({{3, 'o'}, {4, 'c'}});
    Knot b = a;
    for (Filament& f : b.filaments)
        for (Edge& e : f.edges) {
            // Both vertex copies of each edge are moved by the same amount, so the joints stay
            // together; the vertex lists are brought into line by the rebuild below.
            e.start_vertex.position.y += 2;
            e.end_vertex.position.y += 2;
        }
    for (Filament& f : b.filaments) rebuild_vertices(f);
    // The output starts as a copy because it must have the same configuration as the two inputs.
    Knot out = a;
    ASSERT_TRUE(interpolate_knots(out, a, b, 1));
    EXPECT_EQ(out.filaments.front().edges.back().end_vertex.position.y, 2);
    // The weight runs from 0 for a to 1 for b, so a quarter of the shift of 2 is 0.5.
    ASSERT_TRUE(interpolate_knots(out, a, b, 0.25));
    EXPECT_DOUBLE_EQ(out.filaments.back().edges.front().start_vertex.position.y, 0.5);
    ASSERT_TRUE(interpolate_knots(out, a, b, 0));
    EXPECT_EQ(out.filaments.front().edges.front().start_vertex.position.y, 0);
    EXPECT_NEAR(knot_distance_same_configuration(a, b), 4 + 4, 1e-12);  // sqrt(4 vertices x 2^2) each

    Knot c = make_knot({{3, 'o'}, {4, 'o'}});
    EXPECT_EQ(captured([&] { EXPECT_FALSE(interpolate_knots(out, a, c, 0.5)); }),
              "mismatched configurations: 3o:4c 3o:4o 3o:4c\n");
}

TEST_F(KnotTest, InterpolationComparesEveryFilament) {
    // Ten filaments that agree in the first nine: the configuration strings are equal.
    std::vector<std::pair<int, char>> config(9, {2, 'o'});
    config.push_back({3, 'o'});
    Knot a = make_knot(config);
    config.back() = {5, 'c'};
    Knot b = make_knot(config);
    // Confirms the premise: the strings agree although the tenth filaments differ, 3o against 5c.
    // A comparison by string alone would let this pair through.
    ASSERT_EQ(knot_configuration_string(a), knot_configuration_string(b));
    Knot out = a;
    std::string text = captured([&] { EXPECT_FALSE(interpolate_knots(out, a, b, 0.5)); });
    // A search that may match at position 0 and nowhere else: it tests how the message begins.
    EXPECT_EQ(text.rfind("mismatched configurations: ", 0), 0u);
    // The distance is 0 on a mismatch as well, so 0 does not prove that two knots are equal; the
    // message tells the cases apart.
    EXPECT_EQ(captured([&] { EXPECT_EQ(knot_distance_same_configuration(a, b), 0); }),
              " *** other knot must have the same filament configuration\n");
}

}  // namespace
