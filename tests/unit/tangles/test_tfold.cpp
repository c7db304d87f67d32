// The rational tangle zoo: windows of the zoo order, refusals, and each level against
// the fractions whose partial quotients sum to its crossing number.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "tangles/tfold.h"

namespace {

// Pins the zoo order in two ways: short windows are compared as text, and whole levels are
// compared with a brute-force count. Four fractions, 0/1, 1/0, 1/1 and -1/1, come first; after
// them level c takes 2^c places starting at place 2^c, positive and negative fractions
// alternating. The quotient sum computed here is independent of the generator, so the two check
// each other.
std::string text_of(const std::vector<TangleFraction>& fractions) {
    std::string s;
    for (const TangleFraction& f : fractions) {
        if (!s.empty()) s += ' ';
        s += std::to_string(f.p);
        s += '/';
        s += std::to_string(f.q);
    }
    return s;
}

TEST(Tfold, WindowsOfTheZoo) {
    struct Case {
        int limit;
        int64_t skip;
        const char* fractions;
    };
    // {16, 16} is exactly level 4, places 16 to 31. {3, 62} takes the last two places of level 5
    // and the first of level 6, so a window may cross a level border.
    const Case cases[] = {
        {6, 0, "0/1 1/0 1/1 -1/1 2/1 -2/1"},
        {6, 1, "0/1 1/0 1/1 -1/1 -2/1 1/2"},
        {6, 3, "1/1 -1/1 -2/1 1/2 -1/2 3/1"},
        {5, 4, "2/1 -2/1 1/2 -1/2 3/1"},
        {16, 16, "4/1 -4/1 1/4 -1/4 4/3 -4/3 3/4 -3/4 5/2 -5/2 2/5 -2/5 5/3 -5/3 3/5 -3/5"},
        {8, 32, "5/1 -5/1 1/5 -1/5 5/4 -5/4 4/5 -4/5"},
        {2, 56, "8/3 -8/3"},
        {3, 62, "5/8 -5/8 6/1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.skip));
        bool ok = false;
        EXPECT_EQ(text_of(tfold_generate_fractions(c.limit, c.skip, ok)), c.fractions);
        EXPECT_TRUE(ok);
    }
}

TEST(Tfold, BadArgumentsAreRefused) {
    for (auto [limit, skip] : {std::pair<int, int64_t>{0, 0}, {103, 0}, {5, -1}, {5, kTfoldMaxSkip + 1}}) {
        SCOPED_TRACE(std::to_string(limit) + " " + std::to_string(skip));
        // Preset to the opposite of the expected result, so the call has to write the flag itself.
        // 103 is one above the largest limit, which is accepted below.
        bool ok = true;
        EXPECT_TRUE(tfold_generate_fractions(limit, skip, ok).empty());
        EXPECT_FALSE(ok);
        EXPECT_EQ(tfold_error_text(), "invalid arguments");
    }
    bool ok = false;
    EXPECT_EQ(tfold_generate_fractions(102, kTfoldMaxSkip, ok).size(), 102u);
    EXPECT_TRUE(ok);
}

// The partial quotients of |p|/q (Euclid) sum to the tangle's crossing number.
int quotient_sum(int p, int q) {
    int a = std::abs(p), b = q, sum = 0;
    // For 8/3 the quotients are 2, 1 and 2, sum 5. When p is less than q the first quotient is 0
    // and the pair merely swaps.
    while (b != 0) {
        sum += a / b;
        const int r = a % b;
        a = b;
        b = r;
    }
    return sum;
}

TEST(Tfold, LevelsHoldEveryFractionOfTheirCrossingNumberOnce) {
    int64_t start = 4;
    for (int c = 2; c <= 12; ++c) {
        SCOPED_TRACE(c);
        const int64_t size = int64_t(1) << c;
        std::set<std::pair<int, int>> seen;
        // 102 is the largest window allowed, so bigger levels are read in pieces: level 7 has 128
        // places, read as 102 and 26.
        for (int64_t at = start; at < start + size; at += 102) {
            bool ok = false;
            const int limit = int(std::min<int64_t>(102, start + size - at));
            for (const TangleFraction& f : tfold_generate_fractions(limit, at, ok)) {
                EXPECT_EQ(std::gcd(f.p, f.q), 1);
                EXPECT_GT(f.q, 0);
                EXPECT_EQ(quotient_sum(f.p, f.q), c) << f.p << "/" << f.q;
                EXPECT_TRUE(seen.insert({f.p, f.q}).second) << f.p << "/" << f.q;
            }
        }
        // every p/q in lowest terms with quotient sum c: p and q are at most F(c+1)
        int expected = 0;
        // For the last level, 12, the bound F(13) is 233, so 400 misses nothing. Each p/q counts
        // twice because its negative is in the zoo too.
        for (int p = 1; p <= 400; ++p)
            for (int q = 1; q <= 400; ++q)
                if (std::gcd(p, q) == 1 && quotient_sum(p, q) == c) expected += 2;
        EXPECT_EQ(int(seen.size()), expected);
        start += size;
    }
}

}  // namespace
