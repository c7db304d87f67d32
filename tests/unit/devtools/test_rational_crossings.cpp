// The crossing number of rational knots and tangles read off the continued fraction.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "devtools/rational_crossings.h"
#include "printed_text.h"

namespace {

TEST(Nxings, SumOfPartialQuotients) {
    struct Case {
        int p, q, crossings;
    };
    const Case cases[] = {{3, 1, 3},      {5, 2, 4},
                          {7, 3, 5},      {1, 3, 3},
                          {1, 1, 0},      {2, 1, 2},
                          {-5, 2, 4},     {5, -2, 4},
                          {4, 0, 0},      {0, 7, 0},
                          {377, 144, 13}, {377, 233, 13},
                          {89, 55, 10},   {INT_MAX, INT_MAX - 1, INT_MAX}};
    PrintedText printed;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.p) + "/" + std::to_string(c.q));
        EXPECT_EQ(Nxings(c.p, c.q), c.crossings);
    }
    EXPECT_EQ(printed.text(), "");
}

TEST(Nxings, ZeroOverZeroIsReported) {
    PrintedText printed;
    EXPECT_EQ(Nxings(0, 0), 0);
    EXPECT_NE(printed.text().find("Nxings (0, 0) called"), std::string::npos);
}

}  // namespace
