// Conditions and loops on real links, and the utility helpers: `if` condition words
// and keywords, `until` loops that reach their condition, `rmsd`, the on/off switch
// setter, set_optional_string and ackermann.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/conditions.h"
#include "core/utilities.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

// Checks conditions and loops against links whose measures can be worked out by hand, then a few
// helpers that need no link. The fixture's tests put components into a fresh store and read the
// result back through printed output, keyword values or the model's counts. Loop settings outlive
// a single test, so SetUp sets them again each time; the tests that change the trial limit or the
// verbosity rely on that. The Utilities tests use no fixture and work on local variables.
struct Conditions : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
        // A loop that never reaches its condition fails fast.
        output_of([] {
            execute_command_string("until trialslimit 100");
            execute_command_string("until complaintslimit -1");
            execute_command_string("until verbose 0");
        });
    }
    void TearDown() override { fresh_store(); }
};

// The points are taken by value, so the caller's ring stays as it was and can serve again as the
// unshifted partner.
std::vector<Point> shifted(std::vector<Point> points, double dx, double dy, double dz) {
    for (Point& p : points) point_add_xyz(p, dx, dy, dz);
    return points;
}

// "yes" or "no" as `if WORD then ... else ...` decides.
std::string decide(const std::string& condition) {
    std::string out = run("if " + condition + " then \"echo yes\" else \"echo no\"");
    // Only the final newline of the echo is dropped. An error message would come back as it is and
    // fail the comparison with "yes" or "no" in plain sight.
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The starting value is one that no expectation uses, so a keyword that fails to evaluate cannot
// pass by chance. The check does not stop the test, and the word is printed with the failure.
double keyword(const char* word) {
    double value = -12345;
    EXPECT_TRUE(evaluate_keyword_value(word, &value)) << word;
    return value;
}

TEST_F(Conditions, ConditionWordsReadTheLink) {
    struct Case {
        const char* name;
        std::vector<std::vector<Point>> components;
        const char* safe;
        const char* compsep;
        const char* two_sap;
    };
    const std::vector<Point> ring = circle(12, 3.0);
    // The same twelve points in opposite order put both rings exactly on top of each other, so the
    // distance between them is 0: unsafe and not separated, yet the one case where 2sap holds.
    std::vector<Point> reversed(ring.rbegin(), ring.rend());
    // The gaps place the limit of "safe" above 0.05 and no higher than 0.5. A gap of 0.5 is still
    // too close for "compsep", while a shift of 20 leaves the x ranges -3 to 3 and 17 to 23 well
    // apart.
    const Case cases[] = {
        {"one ring", {ring}, "yes", "yes", "no"},
        {"rings 0.5 apart", {ring, shifted(ring, 0, 0, 0.5)}, "yes", "no", "no"},
        {"rings 0.05 apart", {ring, shifted(ring, 0, 0, 0.05)}, "no", "no", "no"},
        {"a ring and its reverse", {ring, reversed}, "no", "no", "yes"},
        {"rings far apart", {ring, shifted(ring, 20, 0, 0)}, "yes", "yes", "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a new store the components of the earlier cases would stay and be measured along
        // with this one.
        fresh_store();
        for (const auto& points : c.components) add_component(points, true);
        EXPECT_EQ(decide("safe"), c.safe);
        // strcmp gives 0 on equality, so the expected answer is "yes" exactly when the case is not
        // safe.
        EXPECT_EQ(decide("unsafe"), std::strcmp(c.safe, "yes") ? "yes" : "no");
        EXPECT_EQ(decide("compsep"), c.compsep);
        EXPECT_EQ(decide("2sap"), c.two_sap);
    }
}

TEST_F(Conditions, KeywordsMeasureTheLink) {
    add_component(circle(12, 3.0), true);
    add_component(circle(12, 3.0, 0.5), true);
    EXPECT_EQ(keyword("nbeads"), 24);
    EXPECT_EQ(keyword("NCOMPS"), 2);
    // The second ring lies straight above the first at height 0.5, while neighbouring beads on one
    // ring are about 1.55 apart. The gap between the rings is therefore the smallest distance, and
    // all three measures agree on it.
    EXPECT_NEAR(keyword("thickness"), 0.5, 1e-9);
    EXPECT_NEAR(keyword("mindist"), 0.5, 1e-9);
    EXPECT_NEAR(keyword("athickness"), 0.5, 1e-9);
    // The centre of the link is (0, 0, 0.25), and every bead is sqrt(3² + 0.25²), about 3.0104,
    // away from it. The value is thus half the largest distance between beads, not the whole of
    // it.
    EXPECT_NEAR(keyword("ltdiameter"), std::sqrt(9 + 0.0625), 1e-9);
    EXPECT_NEAR(keyword("xmax"), 3, 1e-9);
    EXPECT_NEAR(keyword("xmin"), -3, 1e-9);
    EXPECT_NEAR(keyword("ymax"), 3, 1e-9);
    EXPECT_NEAR(keyword("zmax"), 0.5, 1e-9);
    EXPECT_NEAR(keyword("zmin"), 0, 1e-9);
    EXPECT_EQ(decide("thickness > 0.49"), "yes");
    EXPECT_EQ(decide("thickness > 0.51"), "no");
    EXPECT_EQ(decide("nbeads == 24"), "yes");
}

TEST_F(Conditions, CrossingsOfTheProjection) {
    // Two open chains crossing once in the xy-plane, one above the other.
    add_component({{-1.5, 0, 0}, {-0.5, 0, 0}, {0.5, 0, 0}, {1.5, 0, 0}}, false);
    // The chains meet above the origin, halfway along the middle edge of each, so the crossing
    // does not fall on a bead, where counting would be ambiguous.
    add_component({{0, -1.5, 1}, {0, -0.5, 1}, {0, 0.5, 1}, {0, 1.5, 1}}, false);
    EXPECT_EQ(keyword("xings"), 1);
    EXPECT_EQ(decide("nxings == 1"), "yes");
}

TEST_F(Conditions, UntilRunsTheCommandUntilTheConditionHolds) {
    for (int k = 0; k < 4; k++) add_component(circle(8, 3.0, 2.0 * k), true);
    // SetUp turned the loop's report off; it is needed here because the number of trials is read
    // from it.
    output_of([] { execute_command_string("until verbose 1"); });
    const std::string out = run("until Ncomps 1 \"delete last\"");
    EXPECT_EQ(model::component_count, 1);
    EXPECT_NE(out.find("condition `Ncomps' achieved after"), std::string::npos) << out;
    // Going from four components to one takes three deletions, and the condition must stop the
    // loop before a fourth.
    EXPECT_NE(out.find(", 3 trials"), std::string::npos) << out;
    EXPECT_TRUE(consistent());

    // The bead count is tested afresh before every trial.
    const std::string beads = run("until nbeadslt 7 \"delete bead 0\"");
    // One ring of 8 beads is left. The first trial makes it 7, which is not less than 7, so a
    // second trial follows and ends at 6.
    EXPECT_EQ(model::bead_count, 6);
    EXPECT_NE(beads.find(", 2 trials"), std::string::npos) << beads;
}

TEST_F(Conditions, UntilStopsAtItsTrialsLimitWithTheLinkAsLeft) {
    add_component(circle(12, 3.0), true);
    // Replaces the limit of 100 from SetUp for this test only, since the next SetUp sets it again.
    output_of([] { execute_command_string("until trialslimit 4"); });
    // The snapshot is taken after the component is added, so the comparison covers just what the
    // four trials of `nop` did to the store.
    const StoreState before = StoreState::take();
    const std::string out = run("until Ncomps 2 nop");
    EXPECT_TRUE(before.same_as_now());
    EXPECT_EQ(out, "Until operation `nop' aborted after 4 trials (0.0 seconds), condition not achieved.\n");
    EXPECT_FALSE(until_may_continue()) << "no loop runs any more";
}

TEST_F(Conditions, RmsdIsTheRootMeanSquareOfThePairDistances) {
    const std::vector<Point> ring = circle(12, 3.0);
    add_component(ring, true);
    // A shift by (1, 2, 2) moves every point by sqrt(1 + 4 + 4) = 3, so all pair distances are
    // equal and their root mean square is exactly 3.
    add_component(shifted(ring, 1, 2, 2), true);
    EXPECT_EQ(run("rmsd"), "3.000000\n");
    fresh_store();
    add_component(ring, true);
    add_component(ring, true);
    EXPECT_EQ(run("rmsdistance"), "0.000000\n");
    fresh_store();
    add_component(ring, true);
    // Points are compared pair by pair, so 12 against 10 beads must be refused rather than
    // measured over the shorter ring.
    add_component(circle(10, 3.0), true);
    EXPECT_EQ(run("rmsd"), " *** components must be same size\n");
}

TEST(Utilities, SetOrShowSwitch) {
    struct Case {
        unsigned char before;
        const char* word;
        int value;
        int nwords;
        bool result;
        unsigned char after;
        const char* printed;
    };
    // The value argument matters for the numeric words: "2" turns the switch on but stores 1. "o"
    // could mean on or off and is refused without output or change. In the last case nwords is 1,
    // so a null pointer is passed, "off" has no effect and the state is only shown.
    const Case cases[] = {
        {0, "on", 1, 2, true, 1, "fog is on\n"},  {1, "off", 0, 2, true, 0, "fog is off\n"},
        {0, "tog", 0, 2, true, 1, "fog is on\n"}, {1, "toggle", 0, 2, true, 0, "fog is off\n"},
        {0, "en", 0, 2, true, 1, "fog is on\n"},  {1, "dis", 0, 2, true, 0, "fog is off\n"},
        {0, "1", 1, 2, true, 1, "fog is on\n"},   {0, "2", 2, 2, true, 1, "fog is on\n"},
        {1, "0", 0, 2, true, 0, "fog is off\n"},  {1, "o", 1, 2, false, 1, ""},
        {0, "maybe", 0, 2, false, 0, ""},         {1, "off", 0, 1, true, 1, "fog is on\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("word ") + c.word + " nwords " + std::to_string(c.nwords));
        unsigned char flag = c.before;
        bool result = false;
        const std::string out = output_of(
            [&] { result = set_or_show_switch(&flag, c.nwords >= 2 ? c.word : nullptr, c.value, "fog"); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(flag, c.after);
        EXPECT_EQ(out, c.printed);
    }
    // Showing the switch also normalises it: any nonzero value counts as on and is stored back as
    // 1.
    int wide = 7;
    EXPECT_EQ(output_of([&] { set_or_show_int_switch(&wide, nullptr, 0, "grid"); }), "grid is on\n");
    EXPECT_EQ(wide, 1);
    EXPECT_FALSE(set_or_show_int_switch(&wide, "xyz", 0, "grid"));
    EXPECT_EQ(wide, 1);
}

TEST(Utilities, SetOptionalString) {
    char* slot = nullptr;
    set_optional_string(&slot, "nothing");
    ASSERT_NE(slot, nullptr);
    EXPECT_STREQ(slot, "nothing");
    // This reads index 7 + 101 = 108, so the allocation must span at least 109 bytes and be
    // cleared beyond the text.
    EXPECT_EQ(slot[std::strlen("nothing") + 101], 0) << "zeroed room behind the text";
    // Only the words "no" and "n" empty the slot; "nothing" above begins with the same letters and
    // was stored as text. The second call finds the slot already null and must leave it so.
    set_optional_string(&slot, "no");
    EXPECT_EQ(slot, nullptr);
    set_optional_string(&slot, "n");
    EXPECT_EQ(slot, nullptr);
}

TEST(Utilities, Ackermann) {
    // The positive cases follow the closed forms: n + 2 for m = 1, 2n + 3 for m = 2, and 2^(n+3) -
    // 3 for m = 3, so (3, 3) gives 64 - 3 = 61. A negative argument gives 0 instead of recursing.
    const struct {
        long long m, n, value;
    } cases[] = {{0, 5, 6}, {1, 0, 2}, {1, 3, 5}, {2, 3, 9}, {3, 3, 61}, {-1, 2, 0}, {2, -1, 0}};
    for (const auto& c : cases) EXPECT_EQ(ackermann(c.m, c.n), c.value) << c.m << ", " << c.n;
}

}  // namespace
