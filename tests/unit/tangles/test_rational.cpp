// Fractions of rational tangles: inverses, odd-length continued fractions, the
// addition test and the calculator programs of fractions, in both policies.
#include <gtest/gtest.h>

#include <vector>

#include "model/store_test_support.h"
#include "tangles/rational.h"

namespace {

// Checks the arithmetic under the tangle solver and calculator: modular inverses, continued
// fractions of odd length, their convergents, the addition test and the calculator strings built
// from the terms. A policy argument chooses between solver and calculator behaviour, which differ
// in the longest expansion, the handling of a zero denominator and the way a failure is reported.
// Solver failures leave a message in a global text, so tests that inspect it clear it first.
TEST(Rational, InverseMod) {
    // The result r satisfies a * r = 1 modulo b, whatever the sign of b: 3 * 5 = 15 = 2 * 7 + 1.
    // -9 means that no inverse exists; modulo 0 only 1 and -1 have one.
    struct Row {
        int a, b, expected;
    } rows[] = {{3, 7, 5}, {2, 4, -9}, {5, 1, 1}, {-1, 0, -1}, {1, 0, 1}, {2, 0, -9}, {-3, 7, 2}, {3, -7, 5}};
    for (const Row& r : rows) EXPECT_EQ(InverseMod(r.a, r.b), r.expected) << r.a << " " << r.b;
}

// A failed expansion reports 0 terms and so gives an empty vector, which the length tests rely on.
std::vector<int> expand(int a, int b, const RationalPolicy& policy = kSolverRational) {
    int terms[kExpansionRoom];
    const int n = FractionExpand(a, b, terms, policy);
    return std::vector<int>(terms, terms + n);
}

TEST(Rational, FractionExpandGivesOddLengthsOfOneSign) {
    // 9/4 is 2 + 1/4, two terms, so the last 4 is split into 3 + 1/1 to make the length odd.
    EXPECT_EQ(expand(9, 4), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(expand(5, 2), (std::vector<int>{2, 1, 1}));
    EXPECT_EQ(expand(1, 2), (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(expand(-1, 2), (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(expand(3, 1), (std::vector<int>{3}));
    EXPECT_EQ(expand(0, 5), (std::vector<int>{0}));
    // The solver spells infinity with three terms: 0 + 1/(-1 + 1/1) has denominator 0. The
    // calculator policy uses the single term 1.
    EXPECT_EQ(expand(7, 0), (std::vector<int>{0, -1, 1}));
    EXPECT_EQ(expand(-7, 0), (std::vector<int>{0, 1, -1}));
    EXPECT_EQ(expand(7, 0, kCalculatorRational), (std::vector<int>{1}));
    EXPECT_EQ(expand(-2147483647 - 1, 3).size() % 2, 1u);  // the smallest int does not wrap
}

// Consecutive Fibonacci numbers expand into runs of ones: Euclid gives F(k+1)/F(k)
// k - 2 terms, one more when that count is even.
TEST(Rational, LongestExpansions) {
    // With F(1) = F(2) = 1, F(5)/F(4) = 5/3 expands to 1, 1, 2, and each index step adds a term.
    // F(31)/F(30) therefore has 29 terms and F(33)/F(32) has 31.
    auto fib = [](int k) {
        long long a = 1, b = 1;
        for (int i = 2; i < k; i++) {
            const long long c = a + b;
            a = b;
            b = c;
        }
        return static_cast<int>(b);
    };
    // 29 terms pass, 30 fail with "array length exceeded"
    clear_solver_error();
    EXPECT_EQ(expand(fib(31), fib(30)).size(), 29u);
    EXPECT_TRUE(tangles::solver_error_text.empty());
    EXPECT_TRUE(expand(fib(33), fib(32)).empty());
    // rfind from position 0 tests for a prefix, which leaves the line number that follows free to
    // change.
    EXPECT_EQ(tangles::solver_error_text.rfind("array length exceeded (line ", 0), 0u);
    EXPECT_NE(tangles::solver_error_text.find(" file quorvix/Quorvix-util)"), std::string::npos);
    // the calculator's copy stops at 19
    EXPECT_EQ(expand(fib(21), fib(20), kCalculatorRational).size(), 19u);
    const std::string printed =
        store_test::output_of([&] { EXPECT_TRUE(expand(fib(23), fib(22), kCalculatorRational).empty()); });
    EXPECT_EQ(printed, "error\n");
}

TEST(Rational, Convergents) {
    const int terms[] = {2, 3, 1};
    int e, i, g, f;
    ASSERT_TRUE(Convergents(terms, 3, e, i, g, f));
    EXPECT_EQ(f, 9);
    EXPECT_EQ(g, 4);
    // The convergent before 9/4 is 2 + 1/3 = 7/3, and neighbours satisfy this identity: 4 * 7 - 9
    // * 3 = 1.
    EXPECT_EQ(static_cast<long long>(g) * e - static_cast<long long>(f) * i, 1);
    clear_solver_error();
    EXPECT_FALSE(Convergents(terms, 2, e, i, g, f));
    EXPECT_EQ(tangles::solver_error_text.rfind("n must be odd \n (line", 0), 0u);
}

TEST(Rational, CheckAddition) {
    struct Row {
        int a, b, c, d, e, f, expected;
    } rows[] = {
        {1, 1, 1, 1, 2, 1, 1},  {1, 2, 1, 1, 3, 2, 1}, {1, 2, 1, 1, 3, 1, -8},
        {1, 2, 1, 1, 5, 2, -8}, {0, 1, 0, 1, 0, 1, 1},  // two unknots against the unlink
    };
    for (const Row& r : rows)
        EXPECT_EQ(CheckAddition(r.a, r.b, r.c, r.d, r.e, r.f), r.expected)
            << r.a << "/" << r.b << " + " << r.c << "/" << r.d << " vs " << r.e << "/" << r.f;
    clear_solver_error();
    // Unlike the quiet -8 of a sum that does not match, an unreduced fraction such as 2/4 returns
    // 0 and leaves an error text.
    EXPECT_EQ(CheckAddition(2, 4, 1, 1, 3, 1), 0);
    EXPECT_EQ(tangles::solver_error_text.rfind("Quorvix mistake:  pd-qj != -1\n (line", 0), 0u);
}

TEST(Rational, CalculatorStrings) {
    struct Row {
        int p, q;
        // The terms are written from last to first: 2, 3, 1 for 9/4 becomes "13*2*". Terms above 9
        // go in parentheses, and a negative fraction is the positive string with z at the end.
        const char* expected;
    } rows[] = {{9, 4, "13*2*"}, {5, 2, "11*2*"}, {1, 2, "11*0*"}, {-3, 2, "11*1*z"},
                {13, 1, "(13)"}, {0, 1, "0"},     {1, 0, "i"},     {7, 0, "i"}};
    for (const Row& r : rows) {
        EXPECT_EQ(rational_to_tcalc_string(r.p, r.q).value_or("null"), r.expected);
        EXPECT_EQ(rational_to_tcalc_string(r.p, r.q, kCalculatorRational).value_or("null"), r.expected);
    }
    // The flat variant writes a term of zero as "_", but the digit 0 inside (10) stays.
    EXPECT_EQ(rational_to_tcalc_string(1, 2, kSolverRationalFlatZero).value_or(""), "11*_*");
    EXPECT_EQ(rational_to_tcalc_string(10, 1, kSolverRationalFlatZero).value_or(""), "(10)");
    EXPECT_EQ(rational_to_tcalc_string(0, 1, kSolverRationalFlatZero).value_or(""), "_");
    clear_solver_error();
    EXPECT_FALSE(rational_to_tcalc_string(0, 0));
    EXPECT_EQ(
        tangles::solver_error_text.rfind("rational_to_tcalc_string () called with arguments (0,0) (line", 0),
        0u);
}

}  // namespace
