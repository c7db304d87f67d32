// The checker of user printf patterns: a table of patterns each kind takes or refuses.
#include <gtest/gtest.h>

#include <string>

#include "io/format_pattern.h"
#include "model/store_test_support.h"

namespace {

// Checks which user-supplied printf patterns are accepted for printing one integer or one real
// number. Each table row holds a pattern and the answer expected for either kind, and one test
// puts every row through the checker twice. The other tests cover patterns with an embedded NUL
// byte and the wrapper that prints a message when it refuses a pattern.
struct PatternCase {
    const char* pattern;
    bool integer;  // suitable with one integer conversion
    bool real;     // suitable with one real conversion
};

// No row is true for both kinds, since a conversion must match the type of the argument printf is
// given. Width and precision may have two digits at most: "%99.99e" passes and "%100d" does not.
// The letter l is taken before real conversions, where printf ignores it, but not in "%ld", which
// would ask for a long.
const PatternCase kPatterns[] = {
    // one conversion of each kind, with flags, width and precision
    {"%d.k", true, false},
    {"knot%03d.k", true, false},
    {"%i", true, false},
    {"%u %o %%", false, false},  // two conversions
    {"%x", true, false},
    {"%-5X", true, false},
    {"%+d", true, false},
    {"% d", true, false},
    {"%#x", true, false},
    {"%#o", true, false},
    {"%.15g", false, true},
    {"%g", false, true},
    {"%e", false, true},
    {"%E", false, true},
    {"%f", false, true},
    {"%F", false, true},
    {"%G", false, true},
    {"%a", false, true},
    {"%A", false, true},
    {"%#.3g", false, true},
    {"%-+ #012.10f", false, true},
    {"%.f", false, true},
    {"%lf", false, true},
    {"%lg", false, true},
    {"%99.99e", false, true},
    // percent signs
    {"%%d", false, false},
    {"100%% %d", true, false},
    {"%% %.2f %%", false, true},
    {"%", false, false},
    {"%d%", false, false},
    {"%%", false, false},
    // no conversion or more than one
    {"", false, false},
    {"knot.k", false, false},
    {"%d%d", false, false},
    {"%g %g", false, false},
    {"%d %f", false, false},
    // wide fields, stars, length letters, other conversions
    {"%100d", false, false},
    {"%.100f", false, false},
    {"%123f", false, false},
    {"%*d", false, false},
    {"%.*f", false, false},
    {"%ld", false, false},
    {"%lld", false, false},
    {"%hd", false, false},
    {"%zd", false, false},
    {"%Lf", false, false},
    {"%llf", false, false},
    {"%s", false, false},
    {"%n", false, false},
    {"%d%n", false, false},
    {"%p", false, false},
    {"%c", false, false},
    {"%1$d", false, false},
    {"%'d", false, false},
    {"%I d", false, false},
    // "#" is undefined with the signed and unsigned decimal conversions
    {"%#d", false, false},
    {"%#i", false, false},
    {"%#u", false, false},
};

TEST(FormatPattern, TableOfPatterns) {
    for (const PatternCase& c : kPatterns) {
        EXPECT_EQ(format_pattern_is_suitable(c.pattern, PatternKind::integer), c.integer)
            << "integer: \"" << c.pattern << "\"";
        EXPECT_EQ(format_pattern_is_suitable(c.pattern, PatternKind::real), c.real)
            << "real: \"" << c.pattern << "\"";
    }
}

TEST(FormatPattern, NulByteHidesNothing) {
    // The explicit length keeps the bytes after the NUL in the string. Built from the bare literal
    // it would end at "%d", which is suitable, and the test would prove nothing.
    EXPECT_FALSE(format_pattern_is_suitable(std::string("%d\0%s", 5), PatternKind::integer));
    EXPECT_FALSE(format_pattern_is_suitable(std::string("%g\0", 3), PatternKind::real));
}

TEST(FormatPattern, AcceptReportsTheRefusal) {
    // Starting from true means that the false checked below can only come from the call.
    bool taken = true;
    std::string out =
        store_test::output_of([&] { taken = accept_format_pattern("%s.k", PatternKind::integer); });
    EXPECT_FALSE(taken);
    EXPECT_EQ(out, " *** unsuitable format `%s.k', expecting exactly one integer conversion\n");
    out = store_test::output_of([&] { taken = accept_format_pattern("%d", PatternKind::real); });
    EXPECT_FALSE(taken);
    EXPECT_EQ(out, " *** unsuitable format `%d', expecting exactly one real conversion\n");
    // taken is still false from the refusal above, so true shows a fresh answer; an accepted
    // pattern prints nothing.
    out = store_test::output_of([&] { taken = accept_format_pattern("%.3f", PatternKind::real); });
    EXPECT_TRUE(taken);
    EXPECT_EQ(out, "");
}

}  // namespace
