// Tracing: the paths, crossings, signs and statistics of small designs, against the
// classical count of mirror curves on a grid and the cases worked by hand.
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "celtic/trace.h"
#include "celtic_support.h"
#include "printed_text.h"

namespace {

using CelticTrace = CelticFixture;

struct Stats {
    bool ok = false;
    int steps = 0, paths = 0;
    std::string printed;
};

Stats trace(int verbose = 1) {
    Stats s;
    PrintedText printed;
    prm::verbose = verbose;
    s.ok = complete_knot_diagram(&s.steps, &s.paths);
    prm::verbose = 0;
    s.printed = printed.text();
    return s;
}

// The cells and tertiary points of a path in order, as "cell/point" words.
std::string walk(const KnotPath& path) {
    std::string s;
    for (const CelticPathPoint& p : path.points)
        s += std::to_string(p.cell_index) + "/" + std::to_string(p.tertiary_index) + " ";
    return s;
}

TEST_F(CelticTrace, OneCellRunsRoundItsFourPoints) {
    ASSERT_TRUE(grid(1, 1));
    const Stats s = trace();
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.printed,
              "4 knot path segments in 1 component, 0 crossings, 0 nugatory crossings, smallest component 4 "
              "points\n");
    ASSERT_EQ(celtic::paths.size(), 1u);
    const KnotPath& p = celtic::paths[0];
    EXPECT_EQ(walk(p), "0/3 0/2 0/1 0/0 ");
    EXPECT_EQ(p.closed, 1);
    for (const CelticPathPoint& q : p.points) EXPECT_EQ(q.turn, -2);
}

TEST_F(CelticTrace, TwoCellsMakeAFigureEightWithANugatoryCrossing) {
    ASSERT_TRUE(grid(2, 1));
    const Stats s = trace();
    ASSERT_TRUE(s.ok);
    EXPECT_EQ(s.printed,
              "8 knot path segments in 1 component, 1 crossing, 2 nugatory crossings, smallest component 8 "
              "points\n");
    ASSERT_EQ(celtic::paths.size(), 1u);
    const KnotPath& p = celtic::paths[0];
    EXPECT_EQ(walk(p), "0/3 0/2 1/0 1/1 1/2 1/3 0/1 0/0 ");
    int turns = 0, over = 0, under = 0;
    for (const CelticPathPoint& q : p.points) {
        turns += q.turn;
        over += q.sign == 1;
        under += q.sign == -1;
    }
    EXPECT_EQ(turns, 0);
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
}

// An m x n plait: 4mn points in gcd(m, n) components with 2mn - m - n crossings, none
// nugatory once both sides are at least 2; each crossing joins two passes of opposite
// sign through one edge midpoint, and the signs alternate along every path.
TEST_F(CelticTrace, PlaitsCountAsMirrorCurves) {
    for (int m = 2; m <= 6; m++) {
        for (int n = 2; n <= 6; n++) {
            ASSERT_TRUE(grid(m, n));
            const Stats s = trace(0);
            ASSERT_TRUE(s.ok) << m << "x" << n << " " << s.printed;
            EXPECT_EQ(s.steps, 4 * m * n) << m << "x" << n;
            EXPECT_EQ(s.paths, std::gcd(m, n)) << m << "x" << n;
            EXPECT_EQ(celtic::crossing_count, 2 * m * n - m - n) << m << "x" << n;
            EXPECT_EQ(celtic::nugatory_count, 0) << m << "x" << n;
            int passes = 0;
            for (const KnotPath& path : celtic::paths) {
                int last = 0;
                for (const CelticPathPoint& q : path.points) {
                    if (!q.twin.set()) continue;
                    passes++;
                    const CelticPathPoint& t = celtic::paths[static_cast<size_t>(q.twin.path)]
                                                   .points[static_cast<size_t>(q.twin.point)];
                    EXPECT_EQ(t.sign, -q.sign);
                    EXPECT_NE(q.sign, last) << m << "x" << n;
                    last = q.sign;
                }
            }
            EXPECT_EQ(passes, 2 * celtic::crossing_count);
        }
    }
}

TEST_F(CelticTrace, OtherDesigns) {
    const struct {
        const char* what;
        int columns, rows;
        CelticGridKind kind;
        void (*edit)();
        int steps, paths, crossings, nugatories, smallest;
    } cases[] = {
        // the ring of three sectors is the trefoil
        {"ring of 3", 3, 1, CelticGridKind::Circ, [] {}, 12, 1, 3, 0, 12},
        {"all cells off", 3, 2, CelticGridKind::Rect,
         [] {
             for (CelticCell& c : celtic::design.cells) c.active = 0;
         },
         0, 0, 0, 0, 1000000},
        // primary breaklines on both sides of every inner edge part the cells
        {"walled 2x2", 2, 2, CelticGridKind::Rect,
         [] {
             for (CelticCell& c : celtic::design.cells)
                 for (size_t e = 0; e < 4; e++) c.primary[e] = c.neighbours[e] >= 0;
         },
         16, 4, 0, 0, 4},
        {"one cell off of 3x1", 3, 1, CelticGridKind::Rect, [] { celtic::design.cells[2].active = 0; }, 8, 1,
         1, 2, 8},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(grid(c.columns, c.rows, c.kind, 1.0)) << c.what;
        c.edit();
        const Stats s = trace(0);
        ASSERT_TRUE(s.ok) << c.what << " " << s.printed;
        EXPECT_EQ(s.steps, c.steps) << c.what;
        EXPECT_EQ(s.paths, c.paths) << c.what;
        EXPECT_EQ(celtic::crossing_count, c.crossings) << c.what;
        EXPECT_EQ(celtic::nugatory_count, c.nugatories) << c.what;
        EXPECT_EQ(celtic::smallest_path, c.smallest) << c.what;
    }
}

TEST_F(CelticTrace, FailuresAreReported) {
    {
        const Stats s = trace();
        EXPECT_FALSE(s.ok);
        EXPECT_EQ(s.printed, " *** No cells.\n");
    }
    // secondary breaklines on all four spokes leave the start point no move
    ASSERT_TRUE(grid(1, 1));
    cell(0).secondary = {1, 1, 1, 1};
    const Stats s = trace();
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.printed,
              "\n\n *** Couldn't find a valid move.  Probably due to bad breakline placement.\n"
              " *** Bad path found.\n");
    // the path traced so far stays, closed
    ASSERT_EQ(celtic::paths.size(), 1u);
    EXPECT_EQ(celtic::paths[0].closed, 1);
}

TEST_F(CelticTrace, TurningAngles) {
    int turn = 7;
    EXPECT_TRUE(check_turning_angle(kMoveN, -1, &turn));
    EXPECT_EQ(turn, 0);
    EXPECT_TRUE(check_turning_angle(kMoveN, kMoveE, &turn));
    EXPECT_EQ(turn, -2);
    EXPECT_TRUE(check_turning_angle(kMoveS, kMoveN, &turn));
    EXPECT_EQ(turn, 0);
    PrintedText printed;
    EXPECT_FALSE(check_turning_angle(kMoveNW, kMoveNW, &turn));
    EXPECT_EQ(printed.text(), " *** Impossible turning angle.\n");
}

TEST_F(CelticTrace, ANewGridKeepsThePathsUntilTheNextTraceAndDeletingClearsTheMarks) {
    ASSERT_TRUE(grid(2, 2));
    ASSERT_TRUE(trace(0).ok);
    ASSERT_TRUE(grid(1, 1));
    EXPECT_EQ(celtic::paths.size(), 2u);
    ASSERT_TRUE(trace(0).ok);
    EXPECT_EQ(celtic::paths.size(), 1u);
    delete_knot_paths();
    EXPECT_TRUE(celtic::paths.empty());
    for (const CelticCell& c : celtic::design.cells) {
        for (size_t k = 0; k < 4; k++) {
            EXPECT_EQ(c.visits[k], 0);
            EXPECT_FALSE(c.crossings[k].set());
        }
    }
}

}  // namespace
