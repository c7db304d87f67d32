// Word values and prefix matching of the command-line interpreter.
#include <gtest/gtest.h>

#include <cmath>

#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/runtime.h"

namespace {

struct WordCase {
    const char* word;
    signed char kind;
    int int_value;
    double real_value;
};

TEST(WordValues, NumbersBooleansAndFractions) {
    graphics_on = 0;
    reset_parameters();
    const WordCase cases[] = {
        {"42", kKindInteger, 42, 42},     {"-7", kKindInteger, -7, -7},     {"1e5", kKindInteger, 1, 1},
        {"", kKindInteger, 0, 0},         {".5", kKindReal, 1, 0.5},        {"5.", kKindReal, 5, 5},
        {"-1.5e3", kKindReal, -1500, -1500}, {"2.5", kKindReal, 3, 2.5},   {"-2.5", kKindReal, -3, -2.5},
        {"on", kKindInteger, 1, 1},       {"o", kKindInteger, 1, 1},        {"tru", kKindInteger, 1, 1},
        {"ye", kKindInteger, 1, 1},       {"of", kKindInteger, 0, 0},       {"fals", kKindInteger, 0, 0},
        {"n", kKindInteger, 0, 0},        {"3/4", kKindReal, 1, 0.75},      {"-1/3", kKindReal, 0, -1.0 / 3},
        {"1/0", kKindText, 0, 0},         {"a/b", kKindText, 0, 0},         {"1.2.3", kKindText, 0, 0},
        {"nope", kKindText, 0, 0},        {"True", kKindText, 0, 0},        {"\\cnb", kKindInteger, 0, 0},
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
    EXPECT_TRUE(check_argument_kinds(kinds, 0, 1, 3, kKindInteger | kKindReal));
    EXPECT_FALSE(check_argument_kinds(kinds, 0, 2, 3, kKindInteger | kKindReal));
    EXPECT_FALSE(check_argument_kinds(kinds, 0, 3, 3, 7));
    EXPECT_TRUE(check_argument_kinds(kinds, 2, 1, 3, 0));
}

}  // namespace
