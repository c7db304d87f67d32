// Tangles on bead chains and the calculator that builds them: elementary tangles and
// twists, symmetries, sums, padding, closure, duplication, folds, literals and the
// copy into the link.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "tangles/tangle_calculator.h"
#include "tangles/tangle_chains.h"
#include "tangles/templates.h"

using namespace store_test;
using namespace tangles;

namespace {

// Gives each test an empty bead store and a calculator in a known state. The stack, the literal
// being read, the sense, the padding and the mode are globals that outlive a single program, so
// they are set here and not assumed.
struct TangleCalculator : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        // The first argument is the bead capacity; the tests of refused copies and duplications
        // call this again with a small one.
        fresh_store(20000, 200);
        clear_tangle_stack();
        reset_tangle_literal();
        set_tangle_sense(1);
        set_tangle_padding(0);
        set_tcalc_mode(1);  // results stay on the stack
        tcalc_fill_missing = 0;
        load_tcalc_geometry_params();
    }
    void TearDown() override {
        clear_tangle_stack();
        set_tcalc_mode(0);
        set_tangle_sense(1);
        fresh_store();
    }
    // Runs a calculator program and returns what it printed. Refusals are reported only as text
    // here, so the tests search this string for them.
    static std::string run_program(const char* text) {
        return output_of([&] { run_tcalc_string(text); });
    }
    static Point at(TangleBead* b) { return b->position; }
    // Beads reachable along the chains from the four ends, plus closed loops: every
    // bead of the list is on exactly one chain and links are mutual.
    static bool links_mutual(Tangle* t) {
        // The walk follows the storage list through next, not the chain links a and b, so it also
        // reaches closed loops. A neighbour may point back through either of its links, because
        // two adjacent beads need not agree on which way is a; a null link is a free end.
        for (TangleBead* b = t->head; b; b = b->next) {
            if (b->a && b->a->a != b && b->a->b != b) return false;
            if (b->b && b->b->a != b && b->b->b != b) return false;
        }
        return true;
    }
    // Positions come in list order, so two results can be compared index by index only when both
    // lists were built in the same order.
    static std::vector<Point> positions(Tangle* t) {
        std::vector<Point> out;
        for (TangleBead* b = t->head; b; b = b->next) out.push_back(b->position);
        return out;
    }
};

constexpr double s = 0.6;

// An integer tangle n has 6n + 2 beads, 20 for n = 3, in a box 3n spacings wide and 3 high: 9s by
// 3s with the lower right end at y = 0.
TEST_F(TangleCalculator, IntegerTangleThree) {
    ASSERT_TRUE(push_integer_tangle(3));
    Tangle* t = tangle_stack_top;
    EXPECT_EQ(t->bead_count, 20);
    EXPECT_NEAR(at(t->end[kNE]).x, 9 * s, 1e-12);
    EXPECT_NEAR(at(t->end[kNE]).y, 3 * s, 1e-12);
    EXPECT_NEAR(at(t->end[kSE]).x, 9 * s, 1e-12);
    EXPECT_NEAR(at(t->end[kSE]).y, 0, 1e-12);
    // the strands from upper left to lower right pass under: each under bead lies on a
    // segment falling to the right
    int under = 0;
    for (TangleBead* b = t->head; b; b = b->next)
        if (b->position.z < 0) {
            EXPECT_NEAR(b->position.z, -0.6, 1e-12);
            under++;
        }
    // Two beads of each crossing dip below the plane, so three crossings give 6.
    EXPECT_EQ(under, 6);
    EXPECT_TRUE(links_mutual(t));
    const std::vector<Point> plus = positions(t);
    clear_tangle_stack();
    ASSERT_TRUE(push_integer_tangle(-3));
    const std::vector<Point> minus = positions(tangle_stack_top);
    ASSERT_EQ(plus.size(), minus.size());
    // Changing the sign of the integer mirrors the tangle in z and keeps the order of the beads.
    for (size_t i = 0; i < plus.size(); i++) EXPECT_NEAR(minus[i].z, -plus[i].z, 1e-12);
}

TEST_F(TangleCalculator, BiologySenseMirrorsTheCrossing) {
    // With sense 1 the two lowered beads of a crossing belong to the positive integer. Sense 2
    // negates z, so 1 now has two raised beads and -1 has none; the second half calls
    // push_integer_tangle directly, which obeys the sense as well.
    set_tangle_sense(2);
    run_program("1");
    int above = 0;
    for (TangleBead* b = tangle_stack_top->head; b; b = b->next) above += b->position.z > 0.5;
    EXPECT_EQ(above, 2);
    clear_tangle_stack();
    push_integer_tangle(-1);
    above = 0;
    for (TangleBead* b = tangle_stack_top->head; b; b = b->next) above += b->position.z > 0.5;
    EXPECT_EQ(above, 0);
}

TEST_F(TangleCalculator, FlatZeroArcsRunAlongTheEdges) {
    run_program("_");
    int on_edges = 0;
    for (TangleBead* b = tangle_stack_top->head; b; b = b->next)
        on_edges += std::fabs(b->position.y) < 1e-12 || std::fabs(b->position.y - 3 * s) < 1e-12;
    EXPECT_EQ(on_edges, 8);
}

TEST_F(TangleCalculator, SymmetryOrders) {
    struct Row {
        const char* program;
        bool restores;
    } rows[] = {{"3@@@@", true}, {"3xx", true}, {"3yy", true}, {"3rr", false}};
    for (const Row& r : rows) {
        clear_tangle_stack();
        run_program("3");
        const std::vector<Point> before = positions(tangle_stack_top);
        TangleBead* ends[4];
        for (int k = 0; k < 4; k++) ends[k] = tangle_stack_top->end[k];
        run_program(r.program + 1);
        const std::vector<Point> after = positions(tangle_stack_top);
        bool same = before.size() == after.size();
        for (size_t i = 0; same && i < before.size(); i++)
            same = std::fabs(before[i].x - after[i].x) < 1e-12 && std::fabs(before[i].y - after[i].y) < 1e-12;
        for (int k = 0; same && k < 4; k++) same = ends[k] == tangle_stack_top->end[k];
        EXPECT_EQ(same, r.restores) << r.program;
    }
}

TEST_F(TangleCalculator, SumOfTwoElementaryTangles) {
    run_program("11#");
    ASSERT_EQ(tangle_stack_count, 1);
    Tangle* t = tangle_stack_top;
    // Two tangles of 8 beads are linked directly, so the sum has 16 and no joining beads.
    EXPECT_EQ(t->bead_count, 16);
    // the right box starts one spacing right of the left one's
    EXPECT_NEAR(at(t->end[kNE]).x - at(t->end[kNW]).x, 3 * s + s + 3 * s, 1e-12);
    EXPECT_TRUE(links_mutual(t));
    // equal heights: padding adds nothing
    clear_tangle_stack();
    set_tangle_padding(1);
    run_program("11#");
    EXPECT_EQ(tangle_stack_top->bead_count, 16);
    // unequal heights: the short side gets two beads
    clear_tangle_stack();
    run_program("1+1#");
    // 1+ has 8 + 6 = 14 beads and is taller than the plain 1 of 8 beads; padding brings the total
    // to 24. With equal heights the same setting leaves 16.
    EXPECT_EQ(tangle_stack_top->bead_count, 8 + 6 + 8 + 2);
}

TEST_F(TangleCalculator, ClosureAndItsRepeat) {
    run_program("0");
    close_tangle_numerator(tangle_stack_top);
    EXPECT_EQ(tangle_stack_top->free_ends, 0);
    // Closing joins the four ends in pairs and adds 4 beads to the 8 of the tangle. The second
    // call finds no free ends and only reports it.
    EXPECT_EQ(tangle_stack_top->bead_count, 12);
    std::string printed = output_of([] { close_tangle_numerator(tangle_stack_top); });
    EXPECT_NE(printed.find("Tangle has 0 free ends, expecting 4."), std::string::npos) << printed;
}

TEST_F(TangleCalculator, DuplicateKeepsClosedLoops) {
    // Summing two i tangles closes a loop in the middle. It has no free end, so a copy that walks
    // only from the four ends would miss it; the equal bead counts below rule that out.
    run_program("ii#");
    const long long beads = tangle_stack_top->bead_count;
    run_program("!");
    ASSERT_EQ(tangle_stack_count, 2);
    EXPECT_EQ(tangle_stack_top->bead_count, beads);
    EXPECT_TRUE(links_mutual(tangle_stack_top));
    // every copy has two neighbours but the four ends: the loop came back as a cycle
    int ends = 0;
    for (TangleBead* b = tangle_stack_top->head; b; b = b->next) ends += !b->a || !b->b;
    EXPECT_EQ(ends, 4);
    // Mode 0 lets the dot copy the top tangle to the link. Three components, not six, show that
    // the original under the duplicate is not copied with it.
    set_tcalc_mode(0);
    run_program(".");
    EXPECT_EQ(model::component_count, 3);  // two open strands and the loop
    int closed = 0;
    for (int c = 0; c < model::component_count; c++) closed += model::component_table[c].closed;
    EXPECT_EQ(closed, 1);
}

TEST_F(TangleCalculator, ProgramsAndTheirStacks) {
    struct Row {
        const char* program;
        int count;
        // A value of -1 leaves the bead count unchecked.
        long long top_beads;
    } rows[] = {
        {"32*", 1, 36},  {"1234o", 1, -1}, {"12o", 1, 14 + 8}, {"i1e", 2, 8}, {"123<", 3, 8},
        {"123>", 3, 14}, {"1~", 0, 0},     {"$", 1, -1},       {"|", 1, -1},
    };
    // Bead counts identify the tangles: 1 has 8, 2 has 14 and 3 has 20. After 123 the operator <
    // leaves the 1 on top and > leaves the 2. The product 32* has 20 + 14 + 2 = 36 beads, two more
    // than its operands, while 12o has just 8 + 14.
    for (const Row& r : rows) {
        clear_tangle_stack();
        run_program(r.program);
        EXPECT_EQ(tangle_stack_count, r.count) << r.program;
        if (r.top_beads >= 0 && tangle_stack_top)
            EXPECT_EQ(tangle_stack_top->bead_count, r.top_beads) << r.program;
    }
}

TEST_F(TangleCalculator, RefusalsAndRepairs) {
    struct Row {
        const char* program;
        const char* message;
        // The stack count after the refusal: the five tangles of 11111c are still there, so an
        // operator short of operands consumes none.
        int count;
    } rows[] = {
        {"+", "wrong number of tangles (0) for `+' command (expecting at least 1)", 0},
        {"@", "wrong number of tangles (0) for `@' command (expecting at least 1)", 0},
        {"11111c", "wrong number of tangles (5) for `c' command (expecting 6)", 5},
        {"Q", "unknown tangle operator `Q'", 0},
        {"`1#2", "duplicating missing tangles...", 1},
        {"(3/5,2)", "can't have both `/' and `,' inside parentheses", 0},
        {"(3,5/2)", "can't have both `,' and `/' inside parentheses", 0},
        {"(3x)", "bad symbol `x' found inside parentheses.", 0},
        {"(2147483648)", "bad symbol `8' found inside parentheses.", 0},
        {"(2000000000)", "too many beads (12000000002) in tangle", 0},
        {"(100000,100000,100000)", "continued fraction too large for a tangle", 0},
    };
    // 2147483648 passes the int maximum with its last digit, so that 8 is refused as a bad symbol.
    // 2000000000 still fits and fails later on its 6n + 2 = 12000000002 beads. In the last row
    // each term is small, but the numerator of the fraction is about 10 to the 15th.
    for (const Row& r : rows) {
        clear_tangle_stack();
        reset_tangle_literal();
        tcalc_fill_missing = 0;
        const std::string printed = run_program(r.program);
        EXPECT_NE(printed.find(r.message), std::string::npos) << r.program << ": " << printed;
        if (r.count >= 0) EXPECT_EQ(tangle_stack_count, r.count) << r.program;
    }
    // continued fractions of n ones: 20 terms pass; the 21st term is refused at its comma,
    // and also when ")" ends it after twenty commas
    auto ones = [](int commas, bool close) {
        std::string text = "(1";
        for (int k = 0; k < commas; k++) text += ",1";
        return close ? text + ")" : text + ",";
    };
    struct Fraction {
        std::string program;
        bool refused;
    } fractions[] = {{ones(19, true), false}, {ones(20, true), true}, {ones(20, false), true}};
    for (const Fraction& f : fractions) {
        clear_tangle_stack();
        reset_tangle_literal();
        const std::string printed = run_program(f.program.c_str());
        EXPECT_EQ(printed.find("too many terms (19) in continued fraction!") != std::string::npos, f.refused)
            << f.program << ": " << printed;
        EXPECT_EQ(tangle_stack_count, f.refused ? 0 : 1) << f.program;
    }
}

TEST_F(TangleCalculator, LiteralsPushTheirTangles) {
    struct Row {
        const char* program;
        // Parentheses read a number of several digits, so (12) is one tangle of 74 beads where a
        // bare 12 pushes two tangles. The empty literal and 3/0 give 8 beads each.
        long long beads;
    } rows[] = {{"(12)", 6 * 12 + 2}, {"(-3)", 20}, {"()", 8}, {"(3/0)", 8}, {"(7)", 44}};
    for (const Row& r : rows) {
        clear_tangle_stack();
        reset_tangle_literal();
        run_program(r.program);
        ASSERT_EQ(tangle_stack_count, 1) << r.program;
        EXPECT_EQ(tangle_stack_top->bead_count, r.beads) << r.program;
    }
    const int saved = prm::verbose;
    prm::verbose = 2;
    clear_tangle_stack();
    // At this verbosity the expansion is printed. Each product puts 1/x under the next digit: 1,
    // then 1 + 1/1 = 2, 1 + 1/2 = 3/2, 1 + 2/3 = 5/3 and finally 0 + 3/5.
    EXPECT_NE(run_program("(3/5)").find("(3/5) --> 11*1*1*0*\n"), std::string::npos);
    prm::verbose = saved;
}

TEST_F(TangleCalculator, DuplicationThatWouldOutgrowTheStoreIsRefused) {
    fresh_store(400, 20);
    clear_tangle_stack();
    // (9) has 56 beads and each !# doubles that: 112, 224, then 448, which no longer fits the
    // store of 400.
    const std::string printed = run_program("(9)!#!#!#!#");
    EXPECT_NE(printed.find("too many beads"), std::string::npos) << printed;
    EXPECT_LE(tangle_stack_beads, 400);
}

TEST_F(TangleCalculator, CopyToTheLink) {
    set_tcalc_mode(0);
    prm::tgas = 0;
    // In mode 0 a program without a dot closes its result and copies it: 8 + 4 beads in two loops
    // for 0, then 20 + 4 in one loop for 3. The second copy replaces the first, and the dot in the
    // last program copies the two strands open.
    run_program("0");
    EXPECT_EQ(model::component_count, 2);
    EXPECT_EQ(model::bead_count, 12);
    EXPECT_EQ(tangle_stack_count, 0);
    run_program("3");
    EXPECT_EQ(model::component_count, 1);
    EXPECT_EQ(model::bead_count, 24);
    EXPECT_EQ(model::component_table[0].closed, 1);
    run_program("i.");
    EXPECT_EQ(model::component_count, 2);
    EXPECT_EQ(model::component_table[0].closed + model::component_table[1].closed, 0);
}

// After a refused copy of tangles joined on a cube, popping them one by one must not
// touch freed beads (the joined records hold all their beads in one list).
TEST_F(TangleCalculator, RefusedCubeCopyLeavesASoundStack) {
    fresh_store(200, 20);
    clear_tangle_stack();
    run_program("(6)(6)(6)(6)(6)(6)c");  // 6 x 38 beads: too many for 200
    // The refusal must leave all six records on the stack, and popping them must bring the bead
    // total back to exactly 0.
    EXPECT_EQ(tangle_stack_count, 6);
    while (tangle_stack_count) pop_tangle();
    EXPECT_EQ(tangle_stack_beads, 0);
}

TEST_F(TangleCalculator, CubeOfSixCrossings) {
    set_tcalc_mode(0);
    prm::tgas = 0;
    output_of([] { run_tcalc_string("111111c"); });
    EXPECT_EQ(tangle_stack_count, 0);
    // Six crossings of 8 beads join end to end on the cube without extra beads, and every strand
    // closes.
    EXPECT_EQ(model::bead_count, 48);
    int closed = 0;
    for (int c = 0; c < model::component_count; c++) closed += model::component_table[c].closed;
    EXPECT_EQ(closed, model::component_count);
}

TEST_F(TangleCalculator, InstalledTemplateWithADigitLetterReplacesTheIntegerTangle) {
    fresh_store(2000, 50);
    set_tcalc_mode(0);
    prm::tgas = 0;
    output_of([] {
        // The cube command makes six holders and install stores them as a template under the
        // character 5.
        execute_command_string("tholder cube");
        execute_command_string("tholder install 5");
    });
    clear_tangle_stack();
    set_tcalc_mode(1);
    // The digit now calls the template, which needs six operands. The stack was emptied, so the
    // request for 6 shows that no integer tangle was pushed.
    const std::string printed = run_program("5");
    EXPECT_NE(printed.find("expecting 6"), std::string::npos) << printed;
}

}  // namespace
