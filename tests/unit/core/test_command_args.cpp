// Reading a command line by word number: the numbering against the line reader, the
// option rows' four forms and their refusal, and the argument check.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "printed_text.h"

namespace {

struct Seen {
    int count = -1;
    std::string words[5];
    int integers[5] = {};
    double reals[5] = {};
    signed char kinds[5] = {};
    bool numbers[5] = {};
} seen;

COMMAND_HANDLER(args_probe) {
    seen.count = args.count();
    for (int k = 0; k < 5; k++) {
        seen.words[k] = args.word(k);
        seen.integers[k] = args.integer(k);
        seen.reals[k] = args.real(k);
        seen.kinds[k] = args.kind(k);
        seen.numbers[k] = args.is_number(k);
    }
}

TEST(CommandArgs, EveryAccessorCountsWordsFromTheCommand) {
    register_command("argsprobe", args_probe);
    execute_command_string("argsprobe 7 2.25 knot");
    ASSERT_EQ(seen.count, 3);
    struct Case {
        int k;
        const char* word;
        int integer;
        double real;
        signed char kind;
        bool number;
    } cases[] = {
        {0, "argsprobe", 0, 0, 0, false},       // the command itself has no value
        {1, "7", 7, 7, kKindInteger, true},     //
        {2, "2.25", 2, 2.25, kKindReal, true},  //
        {3, "knot", 0, 0, kKindText, false},    //
        {4, "", 0, 0, 0, false},                // past the last word
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(seen.words[c.k], c.word);
        EXPECT_EQ(seen.integers[c.k], c.integer);
        EXPECT_DOUBLE_EQ(seen.reals[c.k], c.real);
        EXPECT_EQ(seen.kinds[c.k], c.kind);
        EXPECT_EQ(seen.numbers[c.k], c.number);
    }
}

enum class Pick { sn, snapshot, box, bcomp, list };
constexpr OptionRow<Pick> kRows[] = {
    {"sn", Pick::sn, OptionMatch::exact},
    {"snapshot", Pick::snapshot},
    {"Box", Pick::box, OptionMatch::ignore_case},
    {"bcomp", Pick::bcomp, OptionMatch::min_length, 4},
    {"list", Pick::list},
};

// A line of one argument word.
struct OneWord {
    CommandWord words[2] = {"cmd", ""};
    int ints[2] = {};
    double doubles[2] = {};
    signed char kinds[2] = {kKindText};
    explicit OneWord(const char* w) { std::strncpy(words[1], w, kMaxWordLength); }
    CommandArgs args() { return CommandArgs(words, ints, doubles, kinds, 1); }
};

TEST(CommandArgs, AnOptionWordTakesTheFirstRowItMatchesInThatRowsForm) {
    struct Case {
        const char* word;
        std::optional<Pick> expected;
    } cases[] = {
        {"sn", Pick::sn},             // exact, and listed before the prefix row
        {"s", Pick::snapshot},        // prefix
        {"snap", Pick::snapshot},     //
        {"snapshots", std::nullopt},  // longer than the word
        {"Snap", std::nullopt},       // prefixes keep the letter case
        {"BOX", Pick::box},           // letter case ignored
        {"bo", Pick::box},            //
        {"boxes", std::nullopt},      //
        {"bcom", Pick::bcomp},        // the first four characters decide
        {"bcompact", Pick::bcomp},    // and what follows them is not looked at
        {"bco", std::nullopt},        // too short
        {"Bcomp", std::nullopt},      //
        {"l", Pick::list},            //
        {"", std::nullopt},           // an empty word matches no row
    };
    PrintedText printed;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        OneWord line(c.word);
        EXPECT_EQ(line.args().option(1, kRows), c.expected);
    }
    EXPECT_EQ(printed.text(), "");  // no refusal given, nothing reported
}

TEST(CommandArgs, ARefusedOptionWordReportsTheCommandsOwnMessage) {
    prm::silent = 0;
    struct Case {
        const char* message;
        const char* printed;
    } cases[] = {
        {"!scenery: unknown option `%s'", " *** scenery: unknown option `zz'\n"},
        {"!Unknown option, try one of:  bead  bcomp", " *** Unknown option, try one of:  bead  bcomp\n"},
        {"!unknown `%s' (100%s sure)", " *** unknown `zz' (100%s sure)\n"},  // only the first %s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PrintedText printed;
        OneWord line("zz");
        EXPECT_EQ(line.args().option(1, kRows, c.message), std::nullopt);
        EXPECT_EQ(printed.text(), c.printed);
    }
    PrintedText printed;
    OneWord line("l");
    EXPECT_EQ(line.args().option(1, kRows, "!never shown"), Pick::list);
    EXPECT_EQ(line.args().option(2, kRows, "!missing `%s'"), std::nullopt);  // word 2 is not there
    EXPECT_EQ(printed.text(), " *** missing `'\n");
}

TEST(CommandArgs, RequireReportsOnlyWhenArgumentsAreMissing) {
    prm::silent = 0;
    PrintedText printed;
    OneWord line("x");
    EXPECT_TRUE(line.args().require(0, "!not shown"));
    EXPECT_TRUE(line.args().require(1, "!not shown"));
    EXPECT_FALSE(line.args().require(2, "!scenery offset needs X Y Z"));
    EXPECT_EQ(printed.text(), " *** scenery offset needs X Y Z\n");
}

// cut and translate take a word's numbers only when all of them are there
struct NumbersAsked {
    int k = 0, n = 0;
    bool answer = false;
} numbers_asked;
COMMAND_HANDLER(numbers_probe) {
    numbers_asked.answer = args.numbers_after(numbers_asked.k, numbers_asked.n);
}

TEST(CommandArgs, NumbersAfterAWordMustAllBeThereAndBeNumbers) {
    register_command("numbersprobe", numbers_probe);
    struct Case {
        const char* line;
        int k, n;
        bool expected;
    } cases[] = {
        {"numbersprobe sphere 2 0.5 -1", 1, 3, true},   {"numbersprobe sphere 2 0.5 -1", 1, 4, false},
        {"numbersprobe sphere 2 knot -1", 1, 3, false}, {"numbersprobe sphere 2 0.5 -1", 4, 0, true},
        {"numbersprobe sphere", 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        numbers_asked = NumbersAsked{c.k, c.n, !c.expected};
        execute_command_string(c.line);
        EXPECT_EQ(numbers_asked.answer, c.expected);
    }
}

}  // namespace
