// The table of rational knots: block sizes, telling rows, the generation rule against
// the tabulated blocks, the lookup of fractions, and the names.
#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>

#include "tangles/rational_knots.h"

namespace {

const RationalKnotTable& table() { return rational_knot_table(); }

// Counts the slots of one block that is_rational_slot accepts, so padding at the end of the block
// does not count towards its knots.
int knot_slots(int crossings) {
    int n = 0;
    for (int s = rational_block_start(crossings); s < rational_block_end(crossings); ++s)
        n += is_rational_slot(table(), s);
    return n;
}

TEST(RationalKnots, BlocksHoldTheirKnots) {
    const int expected[] = {2, 1, 4, 5, 14, 21, 48, 85, 182, 341, 704};
    // Entry c - 3 belongs to c crossings. A knot that differs from its mirror image takes two
    // slots and one that equals it takes one: the trefoil gives 2 at three crossings, the
    // figure-eight knot 1 at four.
    for (int c = 3; c <= 13; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(knot_slots(c), expected[c - 3]);
        // the knots come first in a block; padding only after them
        bool padding = false;
        for (int s = rational_block_start(c); s < rational_block_end(c); ++s) {
            const bool empty = table().numerators[size_t(s)] == 0;
            // The flag is tested before it is updated, so the first empty slot of a block passes
            // and every later one in that block must be empty too.
            if (padding) {
                EXPECT_TRUE(empty) << s;
            }
            padding = padding || empty;
        }
    }
    EXPECT_EQ(knot_slots(0), 1);
    int markers = 0;
    for (int s = 0; s < kRationalKnotSlots; ++s)
        markers += table().denominators[size_t(s)] == kMarkerDenominator;
    EXPECT_EQ(markers, 18);
    EXPECT_EQ(table().numerators[39], 21);
    EXPECT_EQ(table().denominators[40], kMarkerDenominator);
    EXPECT_EQ(table().numerators[69], 15);
    EXPECT_EQ(table().numerators[71], 0);
}

TEST(RationalKnots, TellingRows) {
    struct Row {
        int slot, p, q;
    };
    // p/q and p/(p - q) are mirror images with slots of their own: 3/1 and 3/2 at the start,
    // 377/144 and 377/233 (144 + 233 = 377) at slots 1502 and 1503.
    const Row rows[] = {{0, 1, 1},    {1, 3, 1},     {2, 3, 2},        {3, 5, 3},
                        {277, 11, 1}, {278, 19, 10}, {286, 11, 10},    {287, 37, 15},
                        {296, 35, 6}, {297, 51, 32}, {459, 21, 11},    {474, 43, 26},
                        {800, 13, 1}, {812, 47, 19}, {1502, 377, 144}, {1503, 377, 233}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.slot);
        EXPECT_EQ(table().numerators[size_t(r.slot)], r.p);
        EXPECT_EQ(table().denominators[size_t(r.slot)], r.q);
    }
}

// Every knot slot is p odd, 0 < q < p coprime, and no two slots hold the same knot.
TEST(RationalKnots, SlotsAreDistinctKnots) {
    std::set<std::pair<int, int>> seen;
    // Slot 0 is left out because its fraction 1/1 does not satisfy q < p.
    for (int s = 1; s < kRationalKnotSlots; ++s) {
        if (!is_rational_slot(table(), s)) continue;
        const int p = table().numerators[size_t(s)], q = table().denominators[size_t(s)];
        SCOPED_TRACE(s);
        EXPECT_EQ(p % 2, 1);
        EXPECT_GT(q, 0);
        EXPECT_LT(q, p);
        // Coprimality also guarantees that q has an inverse mod p, which the search below runs up
        // to.
        EXPECT_EQ(std::gcd(p, q), 1);
        // the knot's canonical denominator: the smaller of q and its inverse mod p
        int inverse = 1;
        while (int64_t(inverse) * q % p != 1) ++inverse;
        // insert reports false for a pair already present. Since 2 * 3 = 6 = 1 mod 5, both 5/2 and
        // 5/3 would give the key (5, 2), so a table holding both would fail here.
        EXPECT_TRUE(seen.insert({p, std::min(q, inverse)}).second);
    }
}

TEST(RationalKnots, FindingFractions) {
    struct Case {
        int p, q;
        int slot;
        // The value of q after the call: the lookup rewrites its argument to the denominator the
        // table stores.
        int found_q;
    };
    // A negative sign goes to q, which is then taken mod p: -15/4 becomes 15/-4 and so 15/11. A
    // denominator that is not stored is replaced by its inverse: 13/6 is found as 13/11 because 6
    // * 11 = 66 = 1 mod 13. 6/2 finds the slot of 3/1, yet q stays 2.
    const Case cases[] = {{3, -1, 2, 2},    {3, 1, 1, 1},    {-3, 1, 2, 2},  {5, 2, 3, 3},
                          {7, 2, 7, 4},     {1, 1, 0, 1},    {6, 2, 1, 2},   {377, 233, 1503, 233},
                          {13, 11, 32, 11}, {13, 6, 32, 11}, {13, 2, 33, 7}, {-15, 4, 23, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + "/" + std::to_string(c.q));
        int p = c.p, q = c.q;
        bool ok = true;
        std::string error;
        EXPECT_EQ(find_rational_knot(table(), p, q, ok, error), c.slot);
        EXPECT_TRUE(ok);
        EXPECT_EQ(q, c.found_q);
    }
    struct Missing {
        int p, q;
        const char* error;
    };
    // 2/1 has an even p, which no knot has, and 21/1 would need 21 crossings. The message quotes
    // the fraction as it was passed in.
    const Missing missing[] = {{2, 1, "rational knot 2/1 not found in database"},
                               {1001, 3, "rational knot 1001/3 not found in database"},
                               {21, 1, "rational knot 21/1 not found in database"}};
    for (const Missing& m : missing) {
        SCOPED_TRACE(m.error);
        int p = m.p, q = m.q;
        bool ok = true;
        std::string error;
        // A failed lookup returns 0, which is also the slot of 1/1, so a caller must look at ok to
        // tell the two apart.
        EXPECT_EQ(find_rational_knot(table(), p, q, ok, error), 0);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, m.error);
    }
}

TEST(RationalKnots, NamesAndCommands) {
    std::string name, command;
    EXPECT_TRUE(format_knot_name(name, &command, 0, 377, 144));
    EXPECT_EQ(name, "S(377,144)");
    EXPECT_EQ(command, "tangle (377/144)");
    // up to 10 crossings the catalogue names the knot (starred: its mirror image)
    struct Named {
        int p, q, flags;
        const char* name;
        const char* command;
    };
    // The flag changes the command, not the name: 3/2 is called 3.1* with and without it. 89/33
    // has partial quotients 2, 1, 2, 3, 3, hence 11 crossings, and falls back to the S form even
    // with the flag set.
    const Named named[] = {
        {3, 1, kKnotNameCatalogue, "3/1  3.1", "load 3.1"},
        {3, 2, kKnotNameCatalogue, "3/2  3.1*", "load 3.1;refl z"},
        {3, 2, 0, "3/2  3.1*", "tangle (3/2)"},
        {65, 24, kKnotNameCatalogue, "65/24  10.25", "load 10.25"},
        {89, 55, kKnotNameCatalogue, "89/55  10.45", "load 10.45"},
        {89, 33, kKnotNameCatalogue, "S(89,33)", "tangle (89/33)"},
    };
    for (const Named& n : named) {
        EXPECT_TRUE(format_knot_name(name, &command, n.flags, n.p, n.q));
        EXPECT_EQ(name, n.name);
        EXPECT_EQ(command, n.command);
    }
    EXPECT_TRUE(format_title_name(name, 5, 3));
    EXPECT_EQ(name, "5/3 (4.1)");
    // The formatter takes no equivalent fraction: 5/3 has a name, but 5/2, the same knot, is
    // refused. The command pointer may be null, as in the next call.
    EXPECT_FALSE(format_knot_name(name, &command, 0, 5, 2));
    EXPECT_FALSE(format_knot_name(name, nullptr, 0, 21, -3));
}

}  // namespace
