// The string helpers: splitting, replacing, tests, trimming, plurals, wrapping,
// weighted choice, time points and whole-file reading.
#include <gtest/gtest.h>

#include "printed_text.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "temp_folder.h"

namespace {

using Pieces = std::vector<std::string>;

// A text with n delimiters gives n + 1 pieces, so "," gives two empty ones and an empty text gives
// one; drop_empty removes them. An empty delimiter cannot split and gives no pieces.
TEST(SplitString, PiecesBetweenDelimiters) {
    struct Case {
        const char* delimiter;
        const char* text;
        bool drop_empty;
        Pieces pieces;
    };
    const Case cases[] = {
        {",", "a,,b", false, {"a", "", "b"}},
        {",", "a,,b", true, {"a", "b"}},
        {",", "a,", false, {"a", ""}},
        {",", "", false, {""}},
        {",", "", true, {}},
        {",", ",", false, {"", ""}},
        {"---\n", "x\n---\ny\n", false, {"x\n", "y\n"}},
        {"aa", "aaa", false, {"", "a"}},  // left to right, not overlapping
        {"", "abc", false, {}},
        {" ", "b1+a2 b3", false, {"b1+a2", "b3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "' at '" + c.delimiter + "'");
        EXPECT_EQ(split_string(c.delimiter, c.text, c.drop_empty), c.pieces);
    }
}

TEST(ReplaceAll, ReplacedTextIsNotSearchedAgain) {
    std::string s = "aaa";
    // The three letters are replaced once each, giving six. Searching the inserted text again
    // would find a new "a" without end.
    replace_all_occurrences(s, "a", "aa");
    EXPECT_EQ(s, "aaaaaa");
    s = "Thu GMT GMTGMT";
    replace_all_occurrences(s, "GMT", "UTC");
    EXPECT_EQ(s, "Thu UTC UTCUTC");
    s = "abc";
    replace_all_occurrences(s, "", "x");  // an empty search text changes nothing
    EXPECT_EQ(s, "abc");
    s = "a-b_c";
    // The search text "c" has no partner in the second list, so the c stays.
    replace_all_pairs(s, {"-", "_", "c"}, {"+", "="});  // the shorter list decides
    EXPECT_EQ(s, "a+b=c");
}

TEST(StringTests, EmptyPartsPrefixesAndSuffixes) {
    EXPECT_TRUE(string_contains("abc", ""));
    EXPECT_TRUE(string_contains("abc", "bc"));
    EXPECT_FALSE(string_contains("abc", "cb"));
    // An empty prefix does not count as a match, although an empty suffix and an empty part do.
    // The standard starts_with would answer true here.
    EXPECT_FALSE(string_starts_with("abc", ""));
    EXPECT_TRUE(string_starts_with("abc", "ab"));
    EXPECT_FALSE(string_starts_with("ab", "abc"));
    EXPECT_TRUE(string_ends_with("abc", ""));
    EXPECT_TRUE(string_ends_with("abc", "bc"));
    EXPECT_FALSE(string_ends_with("bc", "abc"));

    std::string name = "knot";
    append_string_suffix_unless_present(".pxs", name);
    // The second call finds the suffix already there and changes nothing, so the helper can be
    // applied repeatedly.
    append_string_suffix_unless_present(".pxs", name);
    EXPECT_EQ(name, "knot.pxs");
    name = "knot.PXS";
    append_string_suffix_unless_present(".pxs", name);  // case matters
    EXPECT_EQ(name, "knot.PXS.pxs");
}

TEST(Trim, BothSidesOneSideAndAllOfSet) {
    EXPECT_EQ(trim_characters(" x ", " "), "x");
    EXPECT_EQ(trim_characters(" ", " "), "");
    // The second argument is a set of characters in any order, not a string to match. Trimming
    // stops at the first character outside the set, so the inner blank stays.
    EXPECT_EQ(trim_characters("\n\t a b \n", " \n\t"), "a b");
    EXPECT_EQ(trim_characters_left("  a  ", " "), "a  ");
    EXPECT_EQ(trim_characters_right("  a  ", " "), "  a");
    EXPECT_EQ(trim_characters_left("   ", " "), "");
    EXPECT_EQ(trim_characters_right("   ", " "), "");
}

TEST(CaseChanges, EveryByte) {
    EXPECT_EQ(lowercase_string("MiXeD 12"), "mixed 12");
    // The rest of the word is lowered too, not just the first letter raised.
    EXPECT_EQ(capitalise_string("tANGLE"), "Tangle");
    EXPECT_EQ(capitalise_string(""), "");
}

TEST(CountNoun, PluralsIncludingIrregularAndNonPositive) {
    EXPECT_EQ(format_count_noun(1, "alias"), "1 alias");
    EXPECT_EQ(format_count_noun(2, "alias"), "2 aliases");
    EXPECT_EQ(format_count_noun(0, "pending tfunc"), "0 pending tfuncs");
    // The singular is kept for exactly 1, so -1 takes the plural, as 0 does.
    EXPECT_EQ(format_count_noun(-1, "bead"), "-1 beads");
    EXPECT_EQ(format_count_noun(3, "timer event"), "3 timer events");
}

// A line goes out once its length exceeds the width, so it can be longer than the width. "aaaa
// bbbb " is exactly 10 long, which is not past 10, so "cccc" still joins it and "dd" starts the
// next line.
TEST(WrapWords, LineEmittedOnceItPassesTheWidth) {
    EXPECT_EQ(wrap_words(" ", "aaaa bbbb cccc", 10), Pieces{"aaaa bbbb cccc"});
    EXPECT_EQ(wrap_words(" ", "aaaa bbbb cccc dd", 10), (Pieces{"aaaa bbbb cccc ", "dd"}));
    EXPECT_EQ(wrap_words(" ", "a  b", 0), Pieces{"a b"});  // empty pieces dropped; 0 = no limit
    EXPECT_EQ(wrap_words(",", "", 5), Pieces{});
    // the lines, joined, give back a text with single delimiters
    const std::string text = "one two three four five six seven eight nine ten";
    std::string joined;
    // The delimiters stay at the line ends, so plain joining loses nothing.
    for (const std::string& line : wrap_words(" ", text, 12)) joined += line;
    EXPECT_EQ(joined, text);
}

TEST(WeightedChoice, ErrorsComeBackAsTheResult) {
    struct Case {
        const char* items;
        const char* weights;
        const char* result;
    };
    // The items are checked as well as the weights: "bad data t" stands for items without a piece
    // and "bad data p" for blank weights. A weight that is not a number, such as x, is refused
    // like 0.
    const Case cases[] = {
        {"", "1", "bad data t"},
        {"   ", "1", "bad data t"},
        {"a b", "   ", "bad data p"},
        {"a b", "1 0", "non positive value"},
        {"a b", "1 -2", "non positive value"},
        {"a b", "1 x", "non positive value"},
        {"a b", "1", "size mismatch"},
        {"a", "1 1", "size mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.items) + " / " + c.weights);
        // The function takes the weights by reference and may write into them, so it needs a
        // string of its own here, not a literal.
        std::string weights = c.weights;
        EXPECT_EQ(choose_weighted_random_item(c.items, weights, " "), c.result);
    }
}

TEST(WeightedChoice, DrawsInProportionToWeights) {
    sRand(17);
    std::string weights = "1,3";
    int b = 0;
    const int draws = 20000;
    for (int i = 0; i < draws; i++) {
        std::string r = choose_weighted_random_item("a,b", weights, ",");
        ASSERT_TRUE(r == "a" || r == "b") << r;
        b += r == "b";
    }
    // The expected share of b is 3 / (1 + 3) = 0.75. The standard error over 20000 draws is about
    // 0.003, so the tolerance is nearly five of them.
    EXPECT_NEAR(b / (double)draws, 0.75, 0.015);

    std::string empty;  // no weights: every item weighs 1, written back in place
    int seen[3] = {0, 0, 0};
    // The first call fills the empty string with "1 1 1", and the later calls read those weights.
    // Subtracting 'x' turns the drawn letter into an index from 0 to 2.
    for (int i = 0; i < 3000; i++) seen[choose_weighted_random_item("x y z", empty, " ")[0] - 'x']++;
    EXPECT_EQ(empty, "1 1 1");
    // About 1000 draws per item are expected with a spread near 26, so 800 leaves a wide margin.
    for (int n : seen) EXPECT_GT(n, 800);
}

TEST(TimePoints, AcceptedFormsAndThePreset) {
    struct Case {
        const char* text;
        int year, month, day, hour, minute, second;
    };
    const Case cases[] = {
        {"2021-03-04_10h20m30s", 2021, 3, 4, 10, 20, 30},
        {"2021:3:4:10:20:30", 2021, 3, 4, 10, 20, 30},
        {"2021 3 4", 2021, 3, 4, 12, 22, 0},
        {"", 1959, 10, 22, 12, 22, 0},
        {"2000 1 2 3 4 5 6", 2000, 1, 2, 3, 4, 5},  // a seventh field is ignored
        {"1 2 3 4 5 6 7 8", 1959, 10, 22, 12, 22, 0},
        {"2021 x 4", 2021, 10, 4, 12, 22, 0},  // a field without an integer keeps its preset
    };
    // The result starts from the preset 1959-10-22 12:22:00 and the fields overwrite it from left
    // to right, so "2021 3 4" keeps 12:22:00. Eight fields are too many, and the whole preset
    // comes back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PrintedText printed;
        std::tm t = parse_time_point(c.text);
        // std::tm counts years from 1900 and months from 0, hence the two corrections.
        EXPECT_EQ(t.tm_year + 1900, c.year);
        EXPECT_EQ(t.tm_mon + 1, c.month);
        EXPECT_EQ(t.tm_mday, c.day);
        EXPECT_EQ(t.tm_hour, c.hour);
        EXPECT_EQ(t.tm_min, c.minute);
        EXPECT_EQ(t.tm_sec, c.second);
        EXPECT_EQ(t.tm_isdst, 0);
    }
    PrintedText printed;
    parse_time_point("1 2 3 4 5 6 7 8");
    print_parsed_time_fields("2021-03-04_10h20m30s");
    EXPECT_EQ(printed.text(), "badly formed date `1 2 3 4 5 6 7 8'\ny 2021 m 3 d 4 h 10 m 20 s 30\n");
}

TEST(TimePoints, SecondsBetween) {
    // Fixes the time zone so that the results do not depend on the machine; tzset makes the C
    // library take up the changed variable.
    setenv("TZ", "UTC", 1);
    tzset();
    // The result is the second time minus the first, returned as text, so swapping the two turns
    // the sign. With the last argument true it is worded as a duration instead.
    EXPECT_EQ(seconds_between_time_points("2021-03-04", "2021-03-05", false), "86400");
    EXPECT_EQ(seconds_between_time_points("2021-03-05", "2021-03-04", false), "-86400");
    EXPECT_EQ(seconds_between_time_points("2021 3 4 10 0 0", "2021 3 4 10h1m30s", false), "90");
    EXPECT_EQ(seconds_between_time_points("2021-03-04", "2021-03-07", true), "3.00 days");
    unsetenv("TZ");
    tzset();
}

TEST(ReadTextFile, WholeFileOrEmpty) {
    const TempFolder temp("pxstr");
    // Without a folder the file steps below would mean nothing, so the test ends here.
    ASSERT_FALSE(temp.path().empty());
    const std::string folder = temp.string();
    std::string content;
    for (int i = 0; i < 60; i++) content += "line " + std::to_string(i) + " of the sample\n";  // > 199 bytes
    std::string path = temp.file("sample.txt");
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(content.c_str(), f);
    std::fclose(f);
    EXPECT_EQ(read_text_file_into_string(folder.c_str(), "sample.txt"), content);
    // A missing file gives the same empty string as an empty file, so the result alone cannot tell
    // a caller which it was.
    EXPECT_EQ(read_text_file_into_string(folder.c_str(), "missing.txt"), "");
}

TEST(PrintHelpers, LayoutOfListsAndLongTexts) {
    PrintedText printed;
    print_string_list_framed({"a", "", "b"});
    print_string_list({"x", "y"});
    print_numbered_string_list({"p", "q"});
    print_text_lines("one\n\ntwo");
    std::string long_line(1000, 'w');
    print_text_lines(long_line + "\nend\n");
    // The framed form puts a bar on both sides of an item, so the empty one between a and b leaves
    // four bars in a row. print_text_lines adds no line end of its own, so "two" runs straight
    // into the long line, which must come out uncut.
    EXPECT_EQ(printed.text(), "|a||||b|\nx\ny\nsize = 2\n0: p\n1: q\none\n\ntwo" + long_line + "\nend\n");
}

TEST(PrintHelpers, WordExplosionSelfTestWrapsWithoutLoss) {
    PrintedText printed;
    // The self-test reports through its printed text alone, so known parts of it are looked for,
    // and its NOT SAME mark must be absent.
    test_word_explosion();
    std::string text = printed.text();
    EXPECT_NE(text.find("exploding `b1+a2+b3+a1+b2+a3+ b1+b2+a1'\n|b1+a2+b3+a1+b2+a3+||b1+b2+a1|\n-------\n"),
              std::string::npos);
    EXPECT_NE(text.find("|row||||||12|"), std::string::npos);
    EXPECT_NE(text.find("Knot\nLink\nTangle\n"), std::string::npos);
    EXPECT_EQ(text.find("NOT SAME"), std::string::npos);
}

}  // namespace
