// The developer test command's readers and bounds: the diagram-test lines, the "loc"
// file, the grouping of digits, and `test link', which gives up after its rounds.
#include <gtest/gtest.h>

#include <string>

#include "app/registration.h"
#include "core/commands.h"
#include "core/output.h"
#include "devtools/test.h"
#include "devtools/test_readers.h"
#include "model/store_edit.h"
#include "model/store_test_support.h"
#include "printed_text.h"

namespace {

TEST(DiagramTestLines, TwoIntegersThenTheCode) {
    struct Case {
        const char* line;
        bool ok;
        int a, b;
        const char* code;
    };
    // Runs of blanks and tabs inside the code shrink to one space and the line ending goes. An
    // empty code is accepted, but both integers must be present and fit an int, so 99999999999 is
    // refused.
    const Case cases[] = {
        {"3 1   4 6  2\n", true, 3, 1, "4 6 2"},
        {"  -2\t7\t\t-6 -8 10 \r\n", true, -2, 7, "-6 -8 10"},
        {"1 1", true, 1, 1, ""},
        {"1 x 2", false, 0, 0, ""},
        {"7", false, 0, 0, ""},
        {"99999999999 1 2", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int a = 0, b = 0;
        std::string code;
        ASSERT_EQ(parse_diagram_test_line(c.line, a, b, code), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(code, c.code);
    }
}

TEST(LocFile, ThreeBodiesAndTheSignOfTheDeclination) {
    SkyPosition bodies[3];
    // Degrees, minutes and seconds share one sign, which must come from the text because the
    // integer -0 is 0: "-0 30 0" is -0.5. An hour counts 15 degrees, so 18 h 30 min is 18.5 * 15 =
    // 277.5.
    ASSERT_TRUE(parse_loc_text("6 0 0 -0 30 0 0.39\n12 0 0 45 0 0 0.72\n18 30 0 -10 15 0 1.52", bodies));
    EXPECT_DOUBLE_EQ(right_ascension_degrees(bodies[0]), 90);
    EXPECT_DOUBLE_EQ(declination_degrees(bodies[0]), -0.5);  // -0 degrees 30 minutes
    EXPECT_DOUBLE_EQ(declination_degrees(bodies[2]), -10.25);
    EXPECT_DOUBLE_EQ(right_ascension_degrees(bodies[2]), 277.5);
    EXPECT_DOUBLE_EQ(bodies[1].distance, 0.72);
    EXPECT_FALSE(parse_loc_text("6 0 0 0 0 0 1\n12 0 0 0 0 0 1\n", bodies));
    // A field that reads as nan refuses the whole text, even with three lines present.
    EXPECT_FALSE(parse_loc_text("6 0 0 0 0 0 1\n12 0 0 0 0 nan 1\n1 1 1 1 1 1 1\n", bodies));
}

TEST(FormatWithCommas, GroupsOfThree) {
    struct Case {
        double x;
        const char* text;
    };
    // The fraction is cut off, not rounded: 999.9 gives 999.
    const Case cases[] = {{0.5, "0"},        {999.9, "999"},        {1000, "1,000"}, {1234567.8, "1,234,567"},
                          {-1234, "-1,234"}, {1e9, "1,000,000,000"}};
    for (const Case& c : cases) EXPECT_EQ(format_with_commas(c.x), c.text) << c.x;
}

TEST(IsLocal, StepsEitherWayRoundTheCycle) {
    struct Case {
        int i, j, n, k;
        bool local;
    };
    // The shorter way round counts: from 0 to 10 of 14 is 4 steps back, from 0 to 9 is 5. An index
    // of -1 stands for 13, so 3 is 4 steps on. With n = 0 the answer is false even for equal
    // indices.
    const Case cases[] = {{0, 0, 14, 4, true},  {0, 4, 14, 4, true},   {0, 5, 14, 4, false},
                          {0, 10, 14, 4, true}, {0, 9, 14, 4, false},  {13, 2, 14, 4, true},
                          {-1, 3, 14, 4, true}, {-1, 4, 14, 4, false}, {3, 3, 0, 4, false}};
    for (const Case& c : cases) EXPECT_EQ(is_local(c.i, c.j, c.n, c.k), c.local) << c.i << " " << c.j;
}

// `test link' runs the lattice step by its command line; here a stand-in counts the lines.
int bfacf_lines = 0;
bool bfacf_grows = false;
void counting_bfacf(CommandWord*, int*, double*, signed char*, int) {
    bfacf_lines++;
    if (!bfacf_grows) return;
    // Without this the store would hold four components, and `test link' asks for two.
    delete_all_components();
    store_test::add_component(store_test::circle(29), true);
    store_test::add_component(store_test::circle(33, 3, 1), true);
}

// The handler returns nothing, so the reported message is what can tell `test link' that the step
// failed.
void failing_bfacf(CommandWord*, int*, double*, signed char*, int) {
    bfacf_lines++;
    report_message("!nothing loaded");
}

TEST(TestLink, StopsAfterItsRoundsOrAtTheLength) {
    store_test::register_commands_once();
    store_test::fresh_store();
    register_command("bfacf", counting_bfacf);
    {
        PrintedText printed;
        execute_command_string("test link 30");
        EXPECT_NE(printed.text().find("needs two components"), std::string::npos);
        EXPECT_EQ(bfacf_lines, 0);
    }
    store_test::add_component(store_test::circle(10), true);
    store_test::add_component(store_test::circle(10, 3, 1), true);
    {
        PrintedText printed;
        execute_command_string("test link 30");
        EXPECT_EQ(bfacf_lines, kTestLinkRounds);
        EXPECT_NE(printed.text().find("could not reach length 30"), std::string::npos);
    }
    // The link from the run before is still the two circles of 10, so the counter is all that
    // needs clearing.
    bfacf_lines = 0;
    bfacf_grows = true;
    {
        PrintedText printed;
        execute_command_string("test link 30");
        EXPECT_EQ(bfacf_lines, 1);
        EXPECT_NE(printed.text().find("did 1 iterations, 25000 trials"), std::string::npos);
    }
    // a step that reports (no lattice knot loaded) ends the run at once
    register_command("bfacf", failing_bfacf);
    bfacf_lines = 0;
    // The grown circles would meet the length from the start, so short ones are needed for the
    // step to be run.
    store_test::fresh_store();
    store_test::add_component(store_test::circle(10), true);
    store_test::add_component(store_test::circle(10, 3, 1), true);
    {
        PrintedText printed;
        execute_command_string("test link 30");
        EXPECT_EQ(bfacf_lines, 1);
        EXPECT_NE(printed.text().find("nothing loaded"), std::string::npos);
        // Tells a stop on a failed step from running out of rounds.
        EXPECT_EQ(printed.text().find("could not reach"), std::string::npos);
    }
    register_all_commands();  // the lattice's own bfacf again
}

}  // namespace
