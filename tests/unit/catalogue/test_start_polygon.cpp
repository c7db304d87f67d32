// Stage 1 of the catalogue generator: from a PD code of the table to a start polygon whose view
// along z is the code's diagram.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "catalogue_table.h"
#include "start_polygon.h"

namespace {

// The file is parsed once, by the first test that asks, and the entries then live to the program's
// end, so references and pointers into them stay valid. A failed read is reported in that first
// test only; later callers get whatever was read.
const std::vector<CatalogueEntry>& table() {
    static const std::vector<CatalogueEntry> entries = [] {
        std::vector<CatalogueEntry> out;
        std::string error;
        EXPECT_TRUE(read_catalogue_table(CATALOGUE_TABLE, out, error)) << error;
        return out;
    }();
    return entries;
}

const CatalogueEntry& entry_named(const std::string& name) {
    for (const CatalogueEntry& e : table())
        if (e.name == name) return e;
    // A static entry, so that the returned reference stays valid after the failure is recorded and
    // the caller can go on.
    static const CatalogueEntry none;
    ADD_FAILURE() << "no entry " << name;
    return none;
}

// A crossing of the polygon's view along z, found from its segments.
struct ViewCrossing {
    double x = 0, y = 0;
    int over_component = 0, under_component = 0;
    double over_position = 0, under_position = 0;  // bead index + fraction along the component
    int sign = 0;
};

// Works from the beads alone and never looks at the polygon's own crossing points, so it is an
// independent check on them. Each pair of segments is compared once, within a component and
// between components.
std::vector<ViewCrossing> view_crossings(const StartPolygon& p) {
    struct Segment {
        int component, index;
        Vec3 a, b;
    };
    std::vector<Segment> segments;
    for (int c = 0; c < static_cast<int>(p.components.size()); ++c) {
        const auto& beads = p.components[c];
        // The index wraps, so the last segment runs from the last bead back to bead 0 and closes
        // the component.
        for (int i = 0; i < static_cast<int>(beads.size()); ++i)
            segments.push_back({c, i, beads[i], beads[(i + 1) % beads.size()]});
    }
    std::vector<ViewCrossing> out;
    for (std::size_t i = 0; i < segments.size(); ++i)
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            const Segment &s = segments[i], &t = segments[j];
            const double rx = s.b.x - s.a.x, ry = s.b.y - s.a.y, qx = t.b.x - t.a.x, qy = t.b.y - t.a.y;
            const double denominator = rx * qy - ry * qx;
            // The denominator is the cross product of the two directions in the plane. It is near
            // zero for parallel segments, which have no single meeting point, and dividing by it
            // would give meaningless positions.
            if (std::fabs(denominator) < 1e-15) continue;
            const double wx = t.a.x - s.a.x, wy = t.a.y - s.a.y;
            // Solves s.a + u * r = t.a + v * q in the plane. For s from (0,0) to (2,0) and t from
            // (1,-1) to (1,1) the denominator is 4 and w is (1,-1), so u = 2 / 4 and v = 2 / 4:
            // they cross in the middle of both.
            const double u = (wx * qy - wy * qx) / denominator, v = (wx * ry - wy * rx) / denominator;
            // Neighbouring segments of a component meet at u = 1, v = 0, or the reverse for the
            // closing pair; the strict bounds keep these joints out of the result.
            if (u <= 0 || u >= 1 || v <= 0 || v >= 1) continue;  // shared beads never count
            // The heights are interpolated to the meeting point, because the ends of a sloping
            // segment do not tell which strand is on top there.
            const double zs = s.a.z + u * (s.b.z - s.a.z), zt = t.a.z + v * (t.b.z - t.a.z);
            const bool s_over = zs > zt;
            const Segment &over = s_over ? s : t, &under = s_over ? t : s;
            const double ou = s_over ? u : v, uu = s_over ? v : u;
            ViewCrossing c;
            c.x = s.a.x + u * rx;
            c.y = s.a.y + u * ry;
            c.over_component = over.component;
            c.under_component = under.component;
            // Crossing a quarter of the way from bead 3 to bead 4 gives 3.25. These positions sort
            // the passages along a component.
            c.over_position = over.index + ou;
            c.under_position = under.index + uu;
            // positive when the over strand turns counter-clockwise onto the under strand
            const double ox = over.b.x - over.a.x, oy = over.b.y - over.a.y;
            const double ux = under.b.x - under.a.x, uy = under.b.y - under.a.y;
            // An over strand along +x and an under strand along +y give 1 * 1 - 0 * 0 = 1, so +1.
            // Reversing one strand flips the sign; reversing both keeps it.
            c.sign = ox * uy - oy * ux > 0 ? 1 : -1;
            out.push_back(c);
        }
    return out;
}

// The index of the polygon's crossing point nearest to (x, y) in the plane.
int nearest_crossing(const StartPolygon& p, double x, double y) {
    // Heights are ignored, and a tie goes to the lower index. The tests use the result as a
    // crossing index of the diagram, so the crossing points must be in the diagram's order.
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(p.crossing_points.size()); ++i)
        if (std::hypot(x - p.crossing_points[i].x, y - p.crossing_points[i].y) <
            std::hypot(x - p.crossing_points[nearest].x, y - p.crossing_points[nearest].y))
            nearest = i;
    return nearest;
}

// The results of the three steps for one entry, each made from the ones before it. The entry is
// not owned: it points into the table, which outlives every test.
struct Stage1 {
    const CatalogueEntry* entry = nullptr;
    Diagram diagram;
    TutteDrawing drawing;
    StartPolygon polygon;
};

Stage1 run_stage1(const std::string& name) {
    Stage1 s;
    s.entry = &entry_named(name);
    std::string error;
    // These are EXPECT checks because gtest's ASSERT macros cannot be used in a function that
    // returns a value. After a failure the next steps still run, so the first message is the one
    // to read.
    EXPECT_TRUE(analyse_pd_code(s.entry->pd, s.diagram, error)) << name << ": " << error;
    EXPECT_TRUE(tutte_drawing(s.diagram, s.drawing, error)) << name << ": " << error;
    EXPECT_TRUE(build_start_polygon(s.diagram, s.drawing, s.polygon, error)) << name << ": " << error;
    return s;
}

class StartPolygonCase : public ::testing::TestWithParam<const char*> {};

// Edge labels run from 1 without gaps, and each component owns one unbroken range of them. The
// walk checks that every passage takes the next label and that the range closes on itself.
TEST_P(StartPolygonCase, ComponentsRunAlongTheirLabelsThroughEveryCrossing) {
    const Stage1 s = run_stage1(GetParam());
    const Diagram& d = s.diagram;
    ASSERT_EQ(static_cast<int>(d.components.size()), s.entry->components);
    int next_first = 1;
    std::vector<int> passes(d.crossings, 0);
    for (const DiagramComponent& c : d.components) {
        EXPECT_EQ(c.first_edge, next_first);
        next_first = c.last_edge + 1;
        ASSERT_EQ(static_cast<int>(c.passages.size()), c.last_edge - c.first_edge + 1);
        for (std::size_t i = 0; i < c.passages.size(); ++i) {
            const Passage& p = c.passages[i];
            const PdCrossing& x = d.pd[p.crossing];
            // Passage 0 enters by the component's first edge, so the position in the list fixes
            // the label.
            EXPECT_EQ(p.in_edge, c.first_edge + static_cast<int>(i));
            // the edge leaving a crossing is the one that enters the next passage
            EXPECT_EQ(p.out_edge, c.passages[(i + 1) % c.passages.size()].in_edge);
            EXPECT_EQ(d.edge_tail[p.out_edge], p.crossing);
            // The under strand has one direction, from slot 0 to slot 2. The over strand may run
            // either way between slots 1 and 3, and that direction alone decides the sign: 3 to 1
            // is positive, 1 to 3 negative.
            if (p.over) {
                EXPECT_TRUE((p.in_edge == x[3] && p.out_edge == x[1]) ||
                            (p.in_edge == x[1] && p.out_edge == x[3]));
                EXPECT_EQ(d.sign[p.crossing], p.in_edge == x[3] ? 1 : -1);
            } else {
                EXPECT_EQ(p.in_edge, x[0]);
                EXPECT_EQ(p.out_edge, x[2]);
            }
            ++passes[p.crossing];
        }
    }
    // Four slots per crossing and two ends per edge make 2n edges. Three crossings use the labels
    // 1 to 6, so the next free label is 7.
    EXPECT_EQ(next_first, 2 * d.crossings + 1);
    for (int count : passes) EXPECT_EQ(count, 2);
}

// Euler's formula for a connected planar map with n crossings and 2n edges gives n - 2n + F = 2,
// so F = n + 2; three crossings have five faces.
TEST_P(StartPolygonCase, PlanarMapHasNPlusTwoFacesCoveringEverySlotOnce) {
    const Stage1 s = run_stage1(GetParam());
    EXPECT_EQ(static_cast<int>(s.diagram.faces.size()), s.diagram.crossings + 2);
    std::set<std::pair<int, int>> slots;
    // An insertion that finds the pair already there fails the test, so no corner belongs to two
    // faces. The count afterwards shows that none of the 4n corners is left out.
    for (const auto& face : s.diagram.faces)
        for (const FaceCorner& c : face) EXPECT_TRUE(slots.insert({c.crossing, c.slot}).second);
    EXPECT_EQ(static_cast<int>(slots.size()), 4 * s.diagram.crossings);
}

// In a Tutte drawing each free point lies at the mean of its neighbours, while the fixed points
// hold the outer ring and need no balance.
TEST_P(StartPolygonCase, DrawingIsBalancedWithEveryCrossingFree) {
    const Stage1 s = run_stage1(GetParam());
    const TutteDrawing& t = s.drawing;
    const int n = s.diagram.crossings;
    int ring = 0;
    for (std::size_t p = 0; p < t.x.size(); ++p) {
        if (t.fixed[p]) {
            ++ring;
            continue;
        }
        double mx = 0, my = 0;
        for (int q : t.neighbours[p]) {
            mx += t.x[q];
            my += t.y[q];
        }
        // A free point without neighbours would make the mean 0 / 0, which is not a number and
        // fails both comparisons.
        const double k = static_cast<double>(t.neighbours[p].size());
        EXPECT_NEAR(t.x[p], mx / k, 1e-9) << "point " << p;
        EXPECT_NEAR(t.y[p], my / k, 1e-9) << "point " << p;
    }
    // The ring carries two fixed points for each corner of the outer face, so a face with three
    // corners needs six.
    EXPECT_EQ(ring, 2 * static_cast<int>(s.diagram.faces[t.outer_face].size()));
    // The first n points of the drawing are the crossings, in the diagram's order. None may be
    // fixed or lie on the ring.
    for (int i = 0; i < n; ++i) {
        EXPECT_FALSE(t.fixed[i]);
        EXPECT_LT(std::hypot(t.x[i], t.y[i]), 0.999) << "crossing " << i + 1 << " reaches the ring";
    }
}

TEST_P(StartPolygonCase, BeadsAreSharedAndKeepClearOfCrossings) {
    const Stage1 s = run_stage1(GetParam());
    int total = 0;
    for (const auto& c : s.polygon.components) {
        EXPECT_GE(static_cast<int>(c.size()), kMinimumComponentBeads);
        total += static_cast<int>(c.size());
    }
    // The total depends on the number of crossings alone, however the beads are shared out among
    // the components.
    EXPECT_EQ(total, catalogue_bead_count(s.diagram.crossings));
    for (const auto& c : s.polygon.components)
        for (std::size_t i = 0; i < c.size(); ++i) {
            const Vec3 &a = c[i], &b = c[(i + 1) % c.size()];
            const double gap =
                std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
            // Measured in space, and with the closing gap from the last bead to bead 0 included.
            // The bounds are loose because the spacing need not be even, but they rule out
            // coinciding beads and long jumps.
            EXPECT_GT(gap, 0.4 * kBeadSpacing);
            EXPECT_LT(gap, 2.5 * kBeadSpacing);
        }
    // The distance is taken in the plane, since a crossing exists only in the view. A bead exactly
    // on one would put the meeting point at the end of a segment, where view_crossings does not
    // count it.
    for (const Vec3& x : s.polygon.crossing_points)
        for (const auto& c : s.polygon.components)
            for (const Vec3& b : c)
                EXPECT_GE(std::hypot(b.x - x.x, b.y - x.y), kBeadSpacing / 4) << "a bead on a crossing";
}

// The view along z has exactly the code's crossings, each with its over strand and sign, and
// each component meets them in the code's order starting in the middle of its first edge.
TEST_P(StartPolygonCase, ViewAlongZIsTheCodesDiagram) {
    const Stage1 s = run_stage1(GetParam());
    const Diagram& d = s.diagram;
    const std::vector<ViewCrossing> seen = view_crossings(s.polygon);
    // Equal counts, together with the check below that no crossing is matched twice, make the
    // match one to one. Without the stop here a missing crossing could go unnoticed in the loop.
    ASSERT_EQ(static_cast<int>(seen.size()), d.crossings);
    std::vector<int> matched(d.crossings, -1);
    // passages of each component as (position along it, crossing)
    std::vector<std::map<double, int>> along(d.components.size());
    for (std::size_t v = 0; v < seen.size(); ++v) {
        const int nearest = nearest_crossing(s.polygon, seen[v].x, seen[v].y);
        ASSERT_EQ(matched[nearest], -1) << "two view crossings near crossing " << nearest + 1;
        matched[nearest] = static_cast<int>(v);
        EXPECT_EQ(seen[v].sign, d.sign[nearest]) << "crossing " << nearest + 1;
        // Slot 1 is on the over strand and slot 0 on the under strand, so the edges there name the
        // two components.
        EXPECT_EQ(seen[v].over_component, d.edge_component[d.pd[nearest][1]]);
        EXPECT_EQ(seen[v].under_component, d.edge_component[d.pd[nearest][0]]);
        // The map sorts by position, so passages found in segment order come out in the order of
        // travel. A component crossing itself is entered twice, at its over and its under
        // position.
        along[seen[v].over_component][seen[v].over_position] = nearest;
        along[seen[v].under_component][seen[v].under_position] = nearest;
    }
    for (std::size_t c = 0; c < d.components.size(); ++c) {
        std::vector<int> order;
        for (const auto& [position, crossing] : along[c]) order.push_back(crossing);
        std::vector<int> expected;
        for (const Passage& p : d.components[c].passages) expected.push_back(p.crossing);
        // The lists are compared without rotation, so a component starting on a wrong edge fails
        // even when its cyclic order is right.
        EXPECT_EQ(order, expected) << "component " << c + 1;
        // bead 0 in the middle of the first edge: as far from its last crossing as from its first
        const double size = static_cast<double>(s.polygon.components[c].size());
        // With 40 beads, a first crossing at 3.2 and a last one at 36.5, ahead is 3.2 and behind
        // 40 - 36.5 = 3.5. One bead of difference is allowed because beads sit at whole steps.
        const double ahead = along[c].begin()->first, behind = size - along[c].rbegin()->first;
        EXPECT_NEAR(ahead, behind, 1.0) << "component " << c + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StartPolygonCase,
                         ::testing::Values("3.1", "4.1", "2.2.1", "5.2.1", "6.3.2", "9.4.1", "10.165"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // dots are replaced: 10.165 becomes e10_165.
                             std::string name = "e";
                             name += info.param;
                             for (char& ch : name)
                                 if (ch == '.') ch = '_';
                             return name;
                         });

// Chirality and linking as the source fixes them, read off the view of the generated polygon.
TEST(StartPolygon, ViewKeepsTheSourceChirality) {
    struct Expect {
        const char* name;
        int writhe;   // of the crossings of a component with itself
        int linking;  // sum over component pairs
    };
    // the left-handed trefoil, the Hopf link, the Whitehead link (whose one self-crossing is
    // negative) and the Borromean rings
    for (const Expect& e :
         {Expect{"3.1", -3, 0}, Expect{"2.2.1", 0, -1}, Expect{"5.2.1", -1, 0}, Expect{"6.3.2", 0, 0}}) {
        const Stage1 s = run_stage1(e.name);
        // The linking number is half the sum of the signs between components. Comparing the
        // doubled value keeps to integers: two crossings of sign -1 give -2, which is linking -1.
        int writhe = 0, twice_linking = 0;
        std::map<std::pair<int, int>, int> pairwise;
        for (const ViewCrossing& c : view_crossings(s.polygon)) {
            if (c.over_component == c.under_component) {
                writhe += c.sign;
            } else {
                twice_linking += c.sign;
                // Ordering the two numbers puts crossings with either component on top under the
                // same key.
                pairwise[std::minmax(c.over_component, c.under_component)] += c.sign;
            }
        }
        EXPECT_EQ(writhe, e.writhe) << e.name;
        EXPECT_EQ(twice_linking, 2 * e.linking) << e.name;
        if (std::string(e.name) == "6.3.2") {
            // The total alone could be zero with pairs that cancel, so each pair has to be zero by
            // itself.
            for (const auto& [pair, sum] : pairwise) EXPECT_EQ(sum, 0) << "Borromean pair";
        }
    }
}

// Every code of the table draws, and its view has the code's crossings with the code's signs.
TEST(StartPolygon, EveryEntryOfTheTableDrawsItsDiagram) {
    // Stops here when the table was not read in full; an empty one would otherwise pass the loop
    // without a single check.
    ASSERT_EQ(table().size(), 384u);
    for (const CatalogueEntry& e : table()) {
        StartPolygon p;
        std::string error;
        ASSERT_TRUE(entry_start_polygon(e, p, error)) << e.name << ": " << error;
        EXPECT_EQ(static_cast<int>(p.components.size()), std::max(1, e.components)) << e.name;
        // An entry without a code has no diagram to compare, so only its number of components is
        // checked.
        if (e.pd.empty()) continue;
        Diagram d;
        ASSERT_TRUE(analyse_pd_code(e.pd, d, error));
        // A multiset keeps duplicates, so two view crossings near the same crossing point make the
        // comparison fail instead of merging into one.
        std::multiset<std::pair<int, int>> expected, seen;  // (crossing point index, sign)
        for (int i = 0; i < d.crossings; ++i) expected.insert({i, d.sign[i]});
        for (const ViewCrossing& c : view_crossings(p)) seen.insert({nearest_crossing(p, c.x, c.y), c.sign});
        EXPECT_EQ(seen, expected) << e.name;
    }
}

TEST(StartPolygon, UnlinksAreRoundCirclesTwentyApart) {
    const StartPolygon p = unlink_polygon(3);
    ASSERT_EQ(p.components.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        ASSERT_EQ(p.components[c].size(), 80u);
        // The row is centred on the origin: three circles have their centres at -20, 0 and 20.
        // With radius 8.25 this leaves 3.5 between neighbours.
        const double cx = 20.0 * (c - 1);
        for (const Vec3& b : p.components[c]) {
            EXPECT_NEAR(std::hypot(b.x - cx, b.y), 8.25, 1e-12);
            EXPECT_EQ(b.z, 0);
        }
        EXPECT_NEAR(p.components[c][0].x, cx + 8.25, 1e-12);
    }
    const std::string text = plain_coordinates(unlink_polygon(2));
    // Two circles are centred at -10 and 10, and bead 0 lies on the +x side, so the first line has
    // x = -10 + 8.25 = -1.75. An empty line separates the components.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), "-1.75 0 0\n");
    EXPECT_NE(text.find("\n\n"), std::string::npos);
}

TEST(StartPolygon, BadCodesAreRefused) {
    struct Bad {
        const char* text;
        const char* why;
    };
    // The first code has edge 1 twice at one crossing, the second uses labels 5 and 6 where two
    // crossings allow only 1 to 4, the third lacks its last bracket, and the fourth has an under
    // strand running from 2 back to 1.
    for (const Bad& b :
         {Bad{"[[1,1,2,2]]", "loop edge"}, Bad{"[[1,4,2,5],[3,6,4,1]]", "label"},
          Bad{"[[1,4,2,5],[3,6,4,1],[5,2,6,3]", "malformed"},
          Bad{"[[2,5,1,4],[3,6,4,1],[5,2,6,3]]", "under strand"}, Bad{"[[1,2,3,4],[3,4,1,2]]", "close up"}}) {
        std::vector<PdCrossing> pd;
        std::string error;
        Diagram d;
        // The analysis runs only when the text parses, so the error comes from the first step that
        // refuses the code.
        const bool ok = parse_pd_code(b.text, pd, error) && analyse_pd_code(pd, d, error);
        EXPECT_FALSE(ok) << b.text;
        EXPECT_NE(error.find(b.why), std::string::npos) << b.text << ": " << error;
    }
}

}  // namespace
