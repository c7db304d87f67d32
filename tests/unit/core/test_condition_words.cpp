// The registries of condition words: every owner's words in the order they are tried,
// taken names refused, abbreviations resolved by rank, and `if` / `until` over words of
// several owners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/conditions.h"
#include "model/store_test_support.h"

using namespace store_test;

namespace {

// Checks the three registries that `if` and `until` draw on: condition words, keyword values and
// loop conditions. The first tests query the registries directly for order, refusal of taken names
// and abbreviation lookup; the last one sends whole command lines through the interpreter, so the
// same words are reached from the user's side. Registration happens once and the registries are
// shared by the tests, while each test starts and ends with a fresh store. A test must therefore
// leave the registered words as it found them.
struct ConditionWords : ::testing::Test {
    void SetUp() override {
        register_commands_once();
        fresh_store();
    }
    void TearDown() override { fresh_store(); }
};

// Registration runs subsystem by subsystem; the ranks restore the order of trial.
TEST_F(ConditionWords, EveryOwnersWordsStandInTheOrderTheyAreTried) {
    EXPECT_EQ(if_condition_words().names(),
              (std::vector<std::string>{"knotmode", "linux",    "macos",     "macosx",  "win32",   "dcv",
                                        "unix",     "safe",     "2sap",      "compsep", "unsafe",  "tight",
                                        "taut",     "anaglyph", "stereo",    "sstereo", "exhibit", "relaxing",
                                        "idling",   "composed", "accbuffon", "oal"}));
    EXPECT_EQ(
        keyword_values().names(),
        (std::vector<std::string>{"PXbuild", "T", "Tmax", "thickness", "mindist", "athickness", "ltdiameter",
                                  "gtdiameter", "ncomps", "nbeads", "xings", "nxings", "xmax"}));
    EXPECT_EQ(until_conditions().names(),
              (std::vector<std::string>{
                  "safe",       "unsafe", "degenerate", "knotted", "insphere", "thickerthan", "athickerthan",
                  "energy",     "acn",    "xing",       "lxing",   "ncomps",   "nbeadslt",    "ltdiameter",
                  "gtdiameter", "Ncomps", "Nbeads",     "Nxings",  "NxingsLE", "seqend"}));
}

TEST_F(ConditionWords, ATakenNameIsRefusedAndKeepsItsEntry) {
    const auto* safe = find_if_condition_word("safe");
    ASSERT_NE(safe, nullptr);
    // The predicate is copied before the attempts, so the comparison further down shows whether a
    // refused add overwrote the entry behind the unchanged pointer.
    const auto holds = safe->entry.holds;
    EXPECT_FALSE(add_if_condition_word(
        "safe", 1, [] { return false; }, 0));
    EXPECT_FALSE(add_keyword_value(
        "T", KeywordMatch::abbreviation, 0, [](const char*) { return -1.0; }, 0));
    EXPECT_FALSE(add_until_condition(
        "Ncomps", [](int, double) { return true; }, 0));
    EXPECT_EQ(find_if_condition_word("safe"), safe);
    EXPECT_EQ(safe->entry.holds, holds);
    // With a minimum of 4 the word "safe" has to be typed in full, which is why "saf" finds
    // nothing in the abbreviation table of the next test.
    EXPECT_EQ(safe->entry.min_length, 4);
    EXPECT_EQ(if_condition_words().names().front(), "knotmode");
    // The three sizes equal the lengths of the lists in the first test (22, 13 and 20), so a
    // refused name has not been added as a second entry either.
    EXPECT_EQ(if_condition_words().size(), 22u);
    EXPECT_EQ(keyword_values().size(), 13u);
    EXPECT_EQ(until_conditions().size(), 20u);
}

// An abbreviation of several words means the one of lowest rank.
TEST_F(ConditionWords, AbbreviationsMeanTheWordOfLowestRank) {
    // Each of the three lookups is reduced to the name found, or "-" for no match, so that a null
    // result can stand in the table like any other answer.
    auto if_word = [](const char* w) {
        const auto* item = find_if_condition_word(w);
        return std::string(item ? item->name : "-");
    };
    auto keyword = [](const char* w) {
        const auto* item = find_keyword_value(w);
        return std::string(item ? item->name : "-");
    };
    auto until = [](const char* w) {
        const auto* item = find_until_condition(w);
        return std::string(item ? item->name : "-");
    };
    // Words of `if` and keywords ignore case, but `until` tells "N" (Ncomps) from "n" (ncomps),
    // and "Safe" matches nothing. "MACO" fits both macos and macosx and gives macos, which is
    // tried first; in the same way "a" gives athickerthan before acn. "Tm" is refused although "T"
    // and "Tmax" are accepted. "zmin" and "xmid" both land on the single entry xmax.
    const struct {
        std::string got, expected;
    } cases[] = {
        {if_word("MACO"), "macos"},   {if_word("macosx"), "macosx"},  {if_word("stere"), "stereo"},
        {if_word("SSTE"), "sstereo"}, {if_word("tigh"), "-"},         {if_word("taut"), "taut"},
        {if_word("idli"), "idling"},  {if_word("saf"), "-"},          {if_word("unsa"), "unsafe"},
        {keyword("T"), "T"},          {keyword("Tmax"), "Tmax"},      {keyword("Tm"), "-"},
        {keyword("PX"), "PXbuild"},   {keyword("THIC"), "thickness"}, {keyword("athi"), "athickness"},
        {keyword("xing"), "xings"},   {keyword("NXIN"), "nxings"},    {keyword("zmin"), "xmax"},
        {keyword("xmid"), "xmax"},    {keyword("nbea"), "nbeads"},    {keyword("verbose"), "-"},
        {until("N"), "Ncomps"},       {until("Nx"), "Nxings"},        {until("NxingsL"), "NxingsLE"},
        {until("n"), "ncomps"},       {until("nb"), "nbeadslt"},      {until("a"), "athickerthan"},
        {until("l"), "lxing"},        {until("x"), "xing"},           {until("s"), "safe"},
        {until("seq"), "seqend"},     {until("g"), "gtdiameter"},     {until("Safe"), "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// `if` and `until` reach the measures of model, physics and core through the words.
TEST_F(ConditionWords, IfAndUntilUseTheWordsOfEveryOwner) {
    // Three rings of radius 3 stand at heights 0, 2 and 4, which gives an xmax of 3 and a
    // component count of 3 for the conditions below.
    for (int k = 0; k < 3; k++) add_component(circle(8, 3.0, 2.0 * k), true);
    output_of([] {
        // The limit ends a loop whose condition is never met, so a broken condition fails the test
        // instead of hanging it.
        execute_command_string("until trialslimit 100");
        execute_command_string("until verbose 0");
    });
    EXPECT_EQ(run("if xmax > 2.9 then \"echo model wide\" else \"echo wrong\""), "model wide\n");
    EXPECT_EQ(run("if ncom == 3 then \"echo three\" else \"echo wrong\""), "three\n");
    EXPECT_EQ(run("if T >= 0 then \"echo timer\" else \"echo wrong\""), "timer\n");
    EXPECT_EQ(run("if PXbuild > 5000 then \"echo build\" else \"echo wrong\""), "build\n");
    EXPECT_EQ(run("if safe then \"echo safe\" else \"echo wrong\""), "safe\n");
    // There is no else branch here, so the line prints nothing unless the word holds; the test
    // expects to run on Linux.
    EXPECT_EQ(run("if linux then \"echo linux\""), "linux\n");
    // "N" is Ncomps: the loop deletes components until one is left
    run("until N 1 \"delete last\"");
    EXPECT_EQ(model::component_count, 1);
    // a diameter of 0 starts no loop
    EXPECT_EQ(run("until ltdiameter 0 \"delete last\""), " *** diameter (0.000000) must be positive\n");
    // The count is compared again because the refused loop must not have run its command even
    // once.
    EXPECT_EQ(model::component_count, 1);
    // Searching backwards from position 0 tests only whether the output starts with this text;
    // whatever follows the message is left open.
    EXPECT_EQ(run("until whatever 1 nop").rfind(" *** Unknown condition `whatever'", 0), 0u);
}

}  // namespace
