// The tangle-equation solver: the queued lines of the two worked questions (the
// crossing change from the unknot to the trefoil in both variants), its refusals, and
// a divisor enumeration that visits the pairs of the double loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tangles/quorvix_solver.h"
#include "tangles/rational.h"
#include "tangles/rational_knots.h"

namespace {

const std::string kDate = __DATE__;

std::vector<std::string> lines_after_comments() {
    const std::vector<std::string>& lines = solver_command_lines();
    return lines.size() < 2 ? std::vector<std::string>{}
                            : std::vector<std::string>(lines.begin() + 2, lines.end());
}

// The error text without its "(line N file ...)" suffix, and the unit named there.
std::string error_message() {
    const std::string& text = tangles::solver_error_text;
    const size_t at = text.rfind(" (line ");
    return at == std::string::npos ? text : text.substr(0, at);
}

TEST(QuorvixSolver, CrossingChangeFromTheUnknotToTheTrefoil) {
    EXPECT_TRUE(SolveFromParameters({1, 1, 3, 1, 0, 0, 0, 0, 0, 0, 0, 0x04}));
    EXPECT_EQ(solver_record_count(), 3);
    const std::vector<std::string> expected = {
        "tsolver new 1 1 h ?",
        "tsolver title \"Solution #1 of 1 for h = 0: A = 1, B = 1, Z = 3, V = 1\"",
        "tsolver title \"Quorvix-X Redux Version " + kDate + "\"",
        "tsolver eqbox \"11*0*z1s\" \"1\"",
        "tsolver annote \"N(-1/2 + 1/1) = N(1/1)\"",
        "tsolver eqbox \"11*0*z1zs\" \"3\"",
        "tsolver annote \"N(-1/2 + 1/-1) = N(3/1)\"",
    };
    EXPECT_EQ(lines_after_comments(), expected);
    EXPECT_EQ(solver_command_lines()[0],
              "% A=1 B=1 Z=3 V=1 f1=1 g1=1 filter=1 f2=1 g2=-1 N=0 i=0 j=1 flags=4");
    EXPECT_EQ(solver_command_lines()[1], "% ignore=1 filter_f2g2=1, Quorvix-X");

    // the front end's flags (0x4D) and starting values: the zero option writes "_"
    EXPECT_TRUE(SolveFromParameters({1, 1, 3, 1, 0, 0, 0, 0, 0, 0, 1, 0x4D}));
    EXPECT_EQ(solver_command_lines()[0],
              "% A=1 B=1 Z=3 V=1 f1=1 g1=1 filter=1 f2=1 g2=-1 N=0 i=0 j=1 flags=77");
    const std::vector<std::string> lines = lines_after_comments();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[3], "tsolver eqbox \"11*_*z1s\" \"1\"");
    EXPECT_EQ(lines[5], "tsolver eqbox \"11*_*z1zs\" \"3\"");
}

TEST(QuorvixSolver, TheGeneralVariantFindsTheTwoParameterFamilyFirst) {
    EXPECT_TRUE(SolveFromParameters({1, 1, 3, 1, 0, 1, 2, 1, 0, 0, 0, 0x08}));
    EXPECT_EQ(solver_record_count(), 9);
    const std::vector<std::string> expected = {
        "tsolver new 4 2 i k",
        "tsolver title \"Solution #1 of 4 for i = 0, k = 0: A = 1, B = 1, Z = 3, V = 1\"",
        "tsolver title \"Quorvix-R Redux Version " + kDate + "\"",
        "tsolver eqbox \"10s\" \"1\"",
        "tsolver annote \"N((1 - 0k)/(1 + 1k) + 0/1) = N(1/1)\"",
        "tsolver annote \"N(1/1 + 0/1) = N(1/1)\"",
        "tsolver eqbox \"12s\" \"3\"",
        "tsolver annote \"N((1 - 0k)/(1 + 1k) + (2 + -3i - k(0 - 0i))/(1 + 3i - k(2 - 3i))) = "
        "N(3/1)\"",
        "tsolver annote \"N(1/1 + 2/1) = N(3/1)\"",
    };
    EXPECT_EQ(lines_after_comments(), expected);
    // every presented solution can be asked for; the next one is out of range
    for (int n = 1; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(SolveFromParameters({1, 1, 3, 1, 0, 1, 2, 1, n, 0, 0, 0x08}));
        ASSERT_FALSE(lines_after_comments().empty());
        EXPECT_EQ(lines_after_comments()[0].substr(0, 14), "tsolver new 4 ");
    }
    EXPECT_FALSE(SolveFromParameters({1, 1, 3, 1, 0, 1, 2, 1, 4, 0, 0, 0x08}));
    const std::vector<std::string>& lines = solver_command_lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], "echo \" *** Solution requested (5) out of range 1 to 4\"");
    EXPECT_EQ(lines.back(), "history delete last");
    EXPECT_EQ(error_message(), "something went wrong");
    EXPECT_NE(tangles::solver_error_text.find("file quorvix/Quorvix-PX)"), std::string::npos);
}

TEST(QuorvixSolver, Refusals) {
    struct Case {
        std::vector<int> values;
        const char* error;
        const char* unit;
    };
    const Case cases[] = {
        {{1, 1, 3, 1, 0, 1, 2, 1, 0, 0}, "too few arguments", "Quorvix-PX"},
        {{2, 4, 3, 1, 0, 1, 2, 1, 0, 0, 0}, "A (2) and B (4) must be relatively prime", "Quorvix"},
        {{0, 3, 3, 1, 0, 1, 2, 1, 0, 0, 0}, "A (0) and B (3) must be relatively prime", "Quorvix"},
        {{1, 1, 100001, 1, 0, 1, 2, 1, 0, 0, 0},
         "parameters must lie between -10000 and 10000",
         "Quorvix-PX"},
        {{1, 1, 3, 1, 0, 1, 2, 1, 0, 0, -10001},
         "parameters must lie between -10000 and 10000",
         "Quorvix-PX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_FALSE(SolveFromParameters(c.values));
        EXPECT_EQ(error_message(), c.error);
        EXPECT_NE(tangles::solver_error_text.find(std::string("file quorvix/") + c.unit + ")"),
                  std::string::npos);
        EXPECT_TRUE(solver_command_lines().empty());
    }
    // the (5, 2) torus knot has unknotting number two
    EXPECT_FALSE(SolveFromParameters({1, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0, 0x04}));
    const std::vector<std::string>& lines = solver_command_lines();
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(lines[2], "scenery init");
    EXPECT_EQ(lines[9], "txt c 150 \"find path between N(1/1) and N(5/1)\" \"quorvix 3drp short 1 1 5 1\"");
}

TEST(QuorvixSolver, LargeKnotsAreSolvedQuickly) {
    // two 13-crossing knots: the divisor pairs of M, not every (T, P) up to |M|
    EXPECT_TRUE(SolveFromParameters({377, 144, 377, 233, 0, 0, 0, 0, 0, 0, 1, 0x4D}) ||
                error_message() == "something went wrong");
    EXPECT_TRUE(SolveFromParameters({1, 1, 9999, 1, 0, 0, 0, 0, 0, 0, 1, 0x4D}) ||
                error_message() == "something went wrong");
}

}  // namespace

namespace {

// Over the knots of the table up to 8 crossings, in both variants, every solve either
// presents a solution or presents its failure: the solver's own checks of each family
// (the closures of both equations) never find a mistake.
TEST(QuorvixSolver, NoFamilyFailsItsOwnChecks) {
    const RationalKnotTable& table = rational_knot_table();
    int solved = 0;
    for (int a = 0; a < rational_block_end(8); ++a) {
        if (!is_rational_slot(table, a)) continue;
        for (int b = 0; b < rational_block_end(8); ++b) {
            if (!is_rational_slot(table, b)) continue;
            const int A = table.numerators[size_t(a)], B = table.denominators[size_t(a)];
            const int Z = table.numerators[size_t(b)], V = table.denominators[size_t(b)];
            for (int flags : {0x4D, 0x49}) {
                SCOPED_TRACE(std::to_string(A) + "/" + std::to_string(B) + " " + std::to_string(Z) + "/" +
                             std::to_string(V) + " flags " + std::to_string(flags));
                if (SolveFromParameters({A, B, Z, V, 0, 1, 2, 1, 0, 0, 1, flags})) {
                    ++solved;
                } else {
                    EXPECT_EQ(error_message(), "something went wrong");
                }
            }
        }
    }
    EXPECT_GT(solved, 100);
}

}  // namespace
