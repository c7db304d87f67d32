// Braid words: the grammar's expansions and refusals, the capped expansion, the crossing
// templates' bead counts, the TeX strings, and layouts that keep the link when refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "construct/braid_word.h"
#include "construct/braids.h"
#include "core/output.h"
#include "model/bead_store.h"
#include "model/store_test_support.h"
#include "printed_text.h"

using namespace store_test;

namespace {

// The expansion of a word as the parser gives it: "" with the error text on refusal.
struct Expansion {
    // 0 is an accepted word, 1 a syntax error and 2 a stack overflow of the parser.
    int status;
    std::string text;
    bool truncated = false;
    // Strands the word needs: one more than the position of its highest remaining letter, so c
    // gives 4 and Z gives 27, and 0 when nothing is left.
    int need = 0;
};

// Takes a word through the steps in order: brackets rewritten in place in a writable, terminated
// copy, then the preprocessing, then the parse. The text is copied out before the arena is
// released, and the prepared string has to outlive the parse because the parser is given only a
// pointer to it. A truncated result leaves the text empty.
Expansion expand(const std::string& word, size_t cap = 19990) {
    std::vector<char> w(word.begin(), word.end());
    w.push_back('\0');
    construct::replace_braid_brackets(w.data());
    const std::string prepared = construct::preprocess_braid_word(w.data());
    ParserArena arena;
    construct::BraidParse parse;
    parse.arena = &arena;
    parse.input = prepared.c_str();
    parse.cap = cap;
    Expansion e{construct::parse_braid_word(parse), ""};
    if (e.status == 0) {
        e.truncated = parse.result->truncated;
        e.need = parse.result->need;
        if (!e.truncated) e.text.assign(parse.result->text, parse.result->length);
    }
    arena.free_all();
    return e;
}

TEST(BraidWords, Expansions) {
    // Exponents in a row multiply, 2 * 3 = 6 letters for a^2^3, and a bare exponent takes only the
    // letter before it, so a*b^2 is abb. The blank in a^1 2 disappears, which makes the exponent
    // 12.
    const struct {
        const char* word;
        const char* text;
        int need;
    } cases[] = {
        {"ab(cA)^2B", "abcAcAB", 4},
        {"a^2^3", "aaaaaa", 2},
        {"a*b^2", "abb", 3},
        {"(a*b)^2", "abab", 3},
        {"[ab]@2", "abab", 3},
        {"a^12", "aaaaaaaaaaaa", 2},
        {"a^1 2", "aaaaaaaaaaaa", 2},
        {"a^0", "", 0},
        {"a*0*a", "a0a", 2},
        {"e", "e", 6},
        {"Z", "Z", 27},
        {"((a))", "a", 2},
        {"ab^0c", "ac", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        const Expansion e = expand(c.word);
        ASSERT_EQ(e.status, 0);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.need, c.need);
    }
}

TEST(BraidWords, ParseErrors) {
    // A 0 directly after a letter is refused, though a*0*a above is accepted.
    for (const char* word : {"a0", "(a", "a^", "^2", "a)", "a**b", "()", "a^b", "a$", "a^2)"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(expand(word).status, 1);
    }
}

TEST(BraidWords, DigitGeneratorIsASyntaxErrorOfTheExpansion) {
    // "5" parses as a generator; the expansion check refuses it, unless it is gone
    fresh_store(20000, 100);
    const std::string printed = output_of([] {
        char word[] = "5";
        EXPECT_EQ(build_braid_from_word('l', -1, false, nullptr, 0, "", word), 0);
    });
    EXPECT_NE(printed.find("syntax error in braid word"), std::string::npos) << printed;
    char gone[] = "5^0";
    // An explicit 3 lays out three strands even though the word expands to nothing and needs none.
    EXPECT_EQ(build_braid_from_word('l', 3, false, nullptr, 0, "", gone), 1);
    EXPECT_EQ(model::component_count, 3);
}

TEST(BraidWords, ExpansionStopsAtTheCap) {
    // huge exponents cost nothing: the text is dropped once it passes the cap
    for (const char* word : {"a^999999999", "a^999999999^999999999", "((((ab)^99999)^99999)^99999)",
                             "a^99999999999999999999999999"}) {
        SCOPED_TRACE(word);
        const Expansion e = expand(word, 100);
        ASSERT_EQ(e.status, 0);
        EXPECT_TRUE(e.truncated);
    }
    // The cap is inclusive: 100 letters still fit and the 101st drops the text.
    EXPECT_FALSE(expand("a^100", 100).truncated);
    EXPECT_TRUE(expand("a^101", 100).truncated);
    // what drops the text keeps what is checked first
    const Expansion e = expand("(a^999999*5)^2", 10);
    EXPECT_TRUE(e.truncated);
    EXPECT_EQ(expand("a^999999999^0", 10).text, "");
}

TEST(BraidWords, DeepNestingOverflowsTheStack) {
    // The brackets balance, so only their depth can stop the parse, and it has to end with its own
    // status instead of a crash.
    const std::string word = std::string(20000, '(') + "a" + std::string(20000, ')');
    EXPECT_EQ(expand(word).status, 2);
}

TEST(BraidTemplates, BeadsPerRow) {
    const struct {
        char quality;
        int right, left, straight;
    } cases[] = {{'l', 8, 8, 4}, {'s', 8, 8, 4}, {'c', 2, 2, 1}, {'r', 3, 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quality);
        const BraidTemplateCounts n = braid_template_counts(c.quality);
        EXPECT_EQ(n.right, c.right);
        EXPECT_EQ(n.left, c.left);
        EXPECT_EQ(n.straight, c.straight);
    }
}

TEST(BraidTemplates, LayoutOfOneCrossing) {
    fresh_store(20000, 100);
    char word[] = "a";
    ASSERT_EQ(build_braid_from_word('l', -1, false, nullptr, 0, "", word), 1);
    ASSERT_EQ(model::component_count, 2);
    // The single row gives each of the two strands 8 beads, and each strand has one more at its
    // end: 2 * 8 + 2 = 18. Strand 0 owns beads 0 to 8 and strand 1 beads 9 to 17, so 4 and 13 are
    // the middle ones.
    EXPECT_EQ(model::bead_count, 18);
    // strand 0 starts in the left slot and ends in the right one, passing under
    EXPECT_NEAR(model::bead_positions[0].x, -2.500028, 1e-9);
    EXPECT_NEAR(model::bead_positions[8].x, 2.500028, 1e-5);
    EXPECT_LT(model::bead_positions[4].z, -0.5);
    EXPECT_GT(model::bead_positions[13].z, 0.5);
    EXPECT_TRUE(consistent());
    // the inverse generator swaps over and under
    char inverse[] = "A";
    ASSERT_EQ(build_braid_from_word('l', -1, false, nullptr, 0, "", inverse), 1);
    EXPECT_GT(model::bead_positions[4].z, 0.5);
    EXPECT_LT(model::bead_positions[13].z, -0.5);
}

TEST(BraidTemplates, RefusedLayoutKeepsTheLink) {
    fresh_store(20000, 100);
    add_component(circle(10), true);
    // The first word is valid but at 16 beads a row would take 32002, the second runs far past the
    // expansion cap and the last two fail to parse.
    for (const char* w : {"a^2000", "a^999999999^999999999", "a0", "(a"}) {
        SCOPED_TRACE(w);
        std::vector<char> word(w, w + std::strlen(w) + 1);
        const std::string printed = output_of(
            [&] { EXPECT_EQ(build_braid_from_word('l', -1, false, nullptr, 0, "", word.data()), 0); });
        EXPECT_EQ(model::bead_count, 10);
        EXPECT_EQ(model::component_count, 1);
    }
    // the limit follows the quality: 1000 cheapo rows fit where luxo ones do not
    EXPECT_EQ(braid_bead_limit('l'), 19989);
    EXPECT_EQ(braid_bead_limit('c'), 19995);
    char rows[] = "a^1000";
    EXPECT_EQ(build_braid_from_word('c', -1, false, nullptr, 0, "", rows), 1);
    // Two strands over 1000 rows of 2 + 2 beads, with one extra bead per strand; the ten beads of
    // the circle are replaced.
    EXPECT_EQ(model::bead_count, 2 + 4000);
    // the panel's flat layout refuses alike
    add_component(circle(10), true);
    std::string flat(5000, 'a');
    EXPECT_EQ(build_braid_strands(2, 5000, flat.c_str()), 0);
}

TEST(BraidTeX, Strings) {
    // The TeX keeps exponents as written instead of expanding them, and a capital turns the
    // exponent negative: A^3 gives -3.
    const struct {
        const char* word;
        const char* tex;
    } cases[] = {
        {"A^3b", "\\def\\M{$ \\sigma_{1}^{-3}\\sigma_{2} $}\n"},
        {"A*b", "\\def\\M{$ \\sigma_{1}^{-1}  \\relax \\sigma_{2} $}\n"},
        {"(ab)^12", "\\def\\M{$ (\\sigma_{1}\\sigma_{2})^{12} $}\n"},
        {"z0Z", "\\def\\M{$ \\sigma_{26}\\sigma_{26}^{-1}  $}\n"},
        {"a^2B^3", "\\def\\M{$ \\sigma_{1}^{2}\\sigma_{2}^{-3} $}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(braid_tex_text(c.word, "M"), c.tex);
    }
}

}  // namespace
