// Word values and prefix matching of the command-line interpreter.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/registration.h"
#include "core/aliases.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "temp_folder.h"

namespace {

struct WordCase {
    const char* word;
    signed char kind;
    int int_value;
    double real_value;
};

TEST(WordValues, NumbersBooleansAndFractions) {
    core::graphics_on = 0;
    reset_parameters();
    const WordCase cases[] = {
        {"42", kKindInteger, 42, 42},
        {"-7", kKindInteger, -7, -7},
        {"1e5", kKindInteger, 1, 1},
        {"", kKindInteger, 0, 0},
        {".5", kKindReal, 1, 0.5},
        {"5.", kKindReal, 5, 5},
        {"-1.5e3", kKindReal, -1500, -1500},
        {"2.5", kKindReal, 3, 2.5},
        {"-2.5", kKindReal, -3, -2.5},
        {"on", kKindInteger, 1, 1},
        {"o", kKindInteger, 1, 1},
        {"tru", kKindInteger, 1, 1},
        {"ye", kKindInteger, 1, 1},
        {"of", kKindInteger, 0, 0},
        {"fals", kKindInteger, 0, 0},
        {"n", kKindInteger, 0, 0},
        {"3/4", kKindReal, 1, 0.75},
        {"-1/3", kKindReal, 0, -1.0 / 3},
        {"1/0", kKindText, 0, 0},
        {"a/b", kKindText, 0, 0},
        {"1.2.3", kKindText, 0, 0},
        {"nope", kKindText, 0, 0},
        {"True", kKindText, 0, 0},
        {"\\cnb", kKindInteger, 0, 0},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.word);
        int i = 0;
        double d = 0;
        EXPECT_EQ(parse_word_value(c.word, &i, &d), c.kind);
        EXPECT_EQ(i, c.int_value);
        EXPECT_NEAR(d, c.real_value, 1e-12);
    }
}

TEST(WordValues, ParameterValuesKeepTheirKind) {
    reset_parameters();
    prm::hstart = 7.25;
    int i = 0;
    double d = 0;
    EXPECT_EQ(parse_word_value("\\phstart", &i, &d), kKindReal);
    EXPECT_EQ(d, 7.25);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(parse_word_value("\\pk", &i, &d), kKindInteger);
    EXPECT_EQ(i, 1000);
}

TEST(WordValues, RandomSpecificationsStayInRange) {
    for (int n = 0; n < 200; n++) {
        int i = 0;
        double d = 0;
        EXPECT_EQ(parse_word_value("\\ri[3/5]", &i, &d), kKindInteger);
        EXPECT_GE(i, 3);
        EXPECT_LE(i, 5);
        EXPECT_EQ(parse_word_value("\\rr+-2", &i, &d), kKindReal);
        EXPECT_LE(std::fabs(d), 2.0);
        EXPECT_EQ(parse_word_value("\\rl[1/8]", &i, &d), kKindReal);
        EXPECT_GE(d, 1.0);
        EXPECT_LE(d, 8.0);
    }
}

TEST(Prefixes, AbbreviationRules) {
    EXPECT_TRUE(is_abbreviation_of("f", "force"));
    EXPECT_TRUE(is_abbreviation_of("force", "force"));
    EXPECT_FALSE(is_abbreviation_of("forcex", "force"));
    EXPECT_FALSE(is_abbreviation_of("", "force"));
    EXPECT_FALSE(is_abbreviation_of("F", "force"));
    EXPECT_FALSE(is_abbreviation_of(nullptr, "force"));
    EXPECT_TRUE(is_abbreviation_ignoring_case("FoR", "force"));
    EXPECT_FALSE(is_abbreviation_ignoring_case_min("fo", "force", 3));
    EXPECT_TRUE(is_abbreviation_ignoring_case_min("for", "force", 3));
}

TEST(ArgumentKinds, MaskAndBounds) {
    const signed char kinds[] = {kKindInteger, kKindReal, kKindText};
    EXPECT_TRUE(check_argument_kinds(std::span<const signed char>(kinds, 3), 0, 1, kKindInteger | kKindReal));
    EXPECT_FALSE(
        check_argument_kinds(std::span<const signed char>(kinds, 3), 0, 2, kKindInteger | kKindReal));
    EXPECT_FALSE(check_argument_kinds(std::span<const signed char>(kinds, 3), 0, 3, 7));
    EXPECT_TRUE(check_argument_kinds(std::span<const signed char>(kinds, 3), 2, 1, 0));
}

// A handler that runs a line and then reads its own words again, as `if`, `until`,
// `record` and the alias expansion do: the line it runs (and every line that one runs)
// must leave the handler's words, values and kinds as they were.
struct WordsSeen {
    std::vector<std::string> words;
    std::vector<int> ints;
    std::vector<double> doubles;
    std::vector<signed char> kinds;
};

// The words with their values and kinds, one line, for comparison and failure messages.
std::string describe(const WordsSeen& seen) {
    std::string text = seen.words[0];
    for (size_t k = 1; k < seen.words.size(); k++)
        text += " [" + seen.words[k] + " " + std::to_string(seen.ints[k - 1]) + " " +
                std::to_string(seen.doubles[k - 1]) + " " + std::to_string(seen.kinds[k - 1]) + "]";
    return text;
}

WordsSeen copy_words(CommandWord* words, int* ints, double* doubles, signed char* kinds, int nargs) {
    WordsSeen seen;
    for (int k = 0; k <= nargs; k++) seen.words.push_back(words[k]);
    seen.ints.assign(ints, ints + nargs);
    seen.doubles.assign(doubles, doubles + nargs);
    seen.kinds.assign(kinds, kinds + nargs);
    return seen;
}

// The probe named with "first" runs outer_line, every other probe inner_line.
std::string outer_line, inner_line;
struct ProbeRun {
    WordsSeen before, after;
};
std::vector<ProbeRun> probe_runs;  // in the order the probes finished

COMMAND_HANDLER(probe_words_command) {
    WordsSeen before = copy_words(words, ints, doubles, kinds, nargs);
    execute_command_string(std::strcmp(words[1], "first") == 0 ? outer_line.c_str() : inner_line.c_str());
    probe_runs.push_back({before, copy_words(words, ints, doubles, kinds, nargs)});
}

struct NestedLines : ::testing::Test {
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            core::graphics_on = 0;
            register_all_commands();
            register_command("probe-words", probe_words_command);
            registered = true;
        }
        reset_parameters();
        probe_runs.clear();
        inner_line = "echo from the inner probe 4 3.5 x";
        saved_running = core::program_running;
        saved_scripts = core::scripts_enabled;
        core::program_running = 1;  // scripts read their lines only while the program runs
        core::scripts_enabled = 1;
    }
    void TearDown() override {
        core::program_running = saved_running;
        core::scripts_enabled = saved_scripts;
    }
    int saved_running = 0, saved_scripts = 0;
};

// Every probe must find its words as they were before the line it ran.
void expect_words_kept() {
    ASSERT_FALSE(probe_runs.empty());
    for (const ProbeRun& run : probe_runs) EXPECT_EQ(describe(run.before), describe(run.after));
}

TEST_F(NestedLines, ALineRunByAHandlerLeavesTheHandlersWords) {
    // an internal file read with "<:": a script, whose last line nests once more
    clear_internal_files();
    uint32_t script = create_internal_file("nested-probe");
    append_line_to_internal_file(script, "echo from the script 9 8 7 6 5 4 3 2 1");
    append_line_to_internal_file(script, "probe-words inner 2.5");
    close_internal_file(script);
    core::alias_dictionary.set("many-words", "echo $0 $1 a b c d e f g h 1.5 7 off");
    const TempFolder temp("pxrecord");
    ASSERT_FALSE(temp.path().empty());
    const std::string record_stem = temp.file("nested-record");

    const struct {
        std::string line;
        size_t probes;
    } cases[] = {
        {"echo x y z 1 2 3 4 5 6 7 8 9", 1},  // a plain line
        {"many-words 11 12", 1},              // an alias and its expansion
        {"#3 echo again 0.5 1/4 no", 1},      // a repeat
        {"nop 1 2; echo p q r 44", 1},        // a split line
        {"record " + record_stem + " \"echo recorded 3 2 1\"", 1},
        {"<:nested-probe", 2},
        {"if 1 < 2 then \"echo then taken 5 6\" else \"nop\"", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        outer_line = c.line;
        probe_runs.clear();
        ::testing::internal::CaptureStdout();
        execute_command_string("probe-words first 42 3.25 \\cnb on 1/2 \"a quoted word\"");
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(probe_runs.size(), c.probes) << out;
        expect_words_kept();
        const WordsSeen& outer = probe_runs.back().after;
        ASSERT_EQ(outer.words.size(), 8u);
        EXPECT_EQ(outer.words[1], "first");
        EXPECT_EQ(outer.words[7], "a quoted word");
        EXPECT_EQ(outer.ints[1], 42);
        EXPECT_EQ(outer.doubles[2], 3.25);
        EXPECT_EQ(outer.kinds[6], kKindText);
    }
    clear_internal_files();
    core::alias_dictionary.remove_prefix("many-words");
}

// An alias that runs a probe that runs the alias again nests until the alias depth
// bound stops it; every probe on the way, 200 deep, finds its own words.
TEST_F(NestedLines, DeepAliasChainsKeepEveryLevelsWords) {
    core::alias_dictionary.set("chain", "probe-words $0 7");
    outer_line = inner_line = "chain deeper";
    ::testing::internal::CaptureStdout();
    execute_command_string("probe-words first 0");
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("nested more than 200 deep"), std::string::npos);
    EXPECT_GE(probe_runs.size(), 200u);
    expect_words_kept();
    EXPECT_EQ(probe_runs.back().after.words[1], "first");
    EXPECT_EQ(probe_runs.front().after.words[1], "deeper");
    core::alias_dictionary.remove_prefix("chain");
}

COMMAND_HANDLER(greedy_command) { throw std::bad_alloc(); }

// A line that runs itself again (as a blinker whose line blinks does) through no alias.
int self_runs = 0;
COMMAND_HANDLER(again_command) {
    self_runs++;
    execute_command_string("again");
}

// Lines that run lines stop at the nesting bound with one report, long before the
// stack would end the program; the next line runs as usual.
TEST_F(NestedLines, ALineThatRunsItselfStopsAtTheNestingBound) {
    static bool registered = false;
    if (!registered) register_command("again", again_command);
    registered = true;
    self_runs = 0;
    ::testing::internal::CaptureStdout();
    execute_command_string("again");
    EXPECT_EQ(execute_command_string("echo the next line"), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, " *** commands nested too deeply\nthe next line\n");
    EXPECT_EQ(self_runs, 1000);
}

// A command whose memory cannot be had ends with a report, never the program: the
// status says it failed, and the rest of its line and the next line run.
TEST_F(NestedLines, AFailedAllocationEndsOnlyItsCommand) {
    static bool registered = false;
    if (!registered) register_command("greedy", greedy_command);
    registered = true;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(execute_command_string("greedy 1000000"), 0);
    execute_command_string("greedy; echo the rest of the line");
    EXPECT_EQ(execute_command_string("echo the next line"), 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find(" *** not enough memory for `greedy'\n"), 0u) << out;
    EXPECT_NE(out.find("the rest of the line\n"), std::string::npos) << out;
    EXPECT_NE(out.find("the next line\n"), std::string::npos) << out;
}

}  // namespace
