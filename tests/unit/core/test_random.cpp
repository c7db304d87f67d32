// The generator, rounding, hashes, small matrices, durations and character helpers.
#include <gtest/gtest.h>

#include "printed_text.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "model/vector.h"

namespace {

// Reseeds the one shared generator and then records count successive states. The state that sRand
// itself leaves is not in the list; the first entry lies one step past it. Comparing whole runs
// shows whether two seeds lead into the same sequence.
std::vector<int> states_after_seed(int seed, int count) {
    sRand(seed);
    std::vector<int> states;
    for (int i = 0; i < count; i++) states.push_back(random_next_state());
    return states;
}

// Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Values beyond the int range are
// clamped to plus or minus 2147483647, which means the low end is not INT_MIN, and NaN gives 0.
TEST(Numbers, RoundingModuloAndBitIndex) {
    const std::pair<double, int> rounding[] = {{2.5, 3},
                                               {-2.5, -3},
                                               {-0.49, 0},
                                               {0.5, 1},
                                               {1.49, 1},
                                               {-7.51, -8},
                                               {1.0e30, 2147483647},
                                               {-1.0e30, -2147483647},
                                               {INFINITY, 2147483647},
                                               {NAN, 0},
                                               {2147483646.4, 2147483646}};
    for (auto [x, n] : rounding) EXPECT_EQ(round_to_int(x), n) << x;
    // The result takes the sign of the divisor, unlike std::fmod: -1 modulo 360 is 359, and 1
    // modulo -3 is 1 - 3 = -2. A zero divisor gives NaN.
    EXPECT_DOUBLE_EQ(floor_modulo(-1, 360), 359);
    EXPECT_DOUBLE_EQ(floor_modulo(370, 360), 10);
    EXPECT_DOUBLE_EQ(floor_modulo(1, -3), -2);
    EXPECT_TRUE(std::isnan(floor_modulo(1, 0)));
    EXPECT_EQ(bit_index_of_flag(1), 0);
    EXPECT_EQ(bit_index_of_flag(0x40000000), 30);
    // An index from 0 to 30 needs exactly one set bit among those positions. 3 has two bits, 0 has
    // none and INT_MIN is bit 31 itself, so the three share the answer 31.
    EXPECT_EQ(bit_index_of_flag(3), 31);
    EXPECT_EQ(bit_index_of_flag(0), 31);
    EXPECT_EQ(bit_index_of_flag(INT_MIN), 31);
}

TEST(Generator, MinimalStandardSequence) {
    // the published check of the minimal standard generator: from 1, the 10000th state
    random_set_state(1);
    int s = 0;
    for (int i = 0; i < 10000; i++) s = random_next_state();
    EXPECT_EQ(s, 1043618065);
    random_set_state(1);
    EXPECT_EQ(random_next_state(), 16807);
    // The second state is 16807 * 16807 = 282475249, still below the modulus, and the uniform draw
    // is the new state divided by the modulus.
    EXPECT_DOUBLE_EQ(random_next_uniform(), 282475249 / 2147483647.0);
}

// Every step is the exact product 16807 s modulo 2^31 - 1, at the ends of the range and
// across it (the step reduces the product by folding, not by division).
TEST(Generator, EachStepIsTheExactProductModuloThePrime) {
    const int64_t m = 2147483647;
    // The product first passes the modulus between 127773 and 127774: 127773 * 16807 = 2147480811
    // is still below it, while 127774 * 16807 = 2147497618 wraps to 13971. The neighbours on both
    // sides catch a reduction that is off by one.
    std::vector<int64_t> states = {1, 2, 127772, 127773, 127774, m / 16807, m / 16807 + 1, m - 2, m - 1};
    // The stride of 7919 samples the whole range with about 271000 states instead of two thousand
    // million.
    for (int64_t s = 3; s < m; s += 7919) states.push_back(s);
    for (const int64_t s : states) {
        random_set_state((int)s);
        // The reference product reaches about 3.6e13, so s has to be 64 bits wide here. ASSERT
        // stops at the first wrong state rather than reporting thousands.
        ASSERT_EQ(random_next_state(), (int)(s * 16807 % m)) << s;
    }
}

TEST(Generator, SeedRule) {
    EXPECT_EQ(states_after_seed(0, 20), states_after_seed(-0, 20));
    EXPECT_EQ(states_after_seed(5, 20), states_after_seed(-5, 20));
    EXPECT_NE(states_after_seed(5, 20), states_after_seed(6, 20));
    // sRand(n) is the state |n| + 2 advanced 51 steps
    for (int n : {0, 7, -123456, 2147483644, -2147483644}) {
        SCOPED_TRACE(n);
        // The ends of the list are the largest seeds the plain rule can take: 2147483644 + 2 =
        // 2147483646 is the last state below the modulus. INT_MIN is left out, as -n would
        // overflow.
        random_set_state(n < 0 ? -n + 2 : n + 2);
        for (int i = 0; i < 51; i++) random_next_state();
        std::vector<int> expected;
        for (int i = 0; i < 10; i++) expected.push_back(random_next_state());
        EXPECT_EQ(states_after_seed(n, 10), expected);
    }
}

TEST(Generator, ExtremeSeedsStayInRangeAndKeepMoving) {
    // |n| + 2 reaches the modulus (a fixed point: every draw 1.0) or overflows int
    for (int n : {2147483645, -2147483645, 2147483646, -2147483646, INT_MAX, -INT_MAX, INT_MIN}) {
        SCOPED_TRACE(n);
        std::vector<int> states = states_after_seed(n, 50);
        std::set<int> distinct(states.begin(), states.end());
        ASSERT_EQ(distinct.size(), states.size());  // stuck states would hang the Gaussian draw
        // A state of 0, or one equal to the modulus, is a multiple of the modulus, and multiplying
        // it leaves it one. The sequence could not leave that value, hence the range from 1 to
        // 2147483646.
        for (int s : states) {
            EXPECT_GE(s, 1);
            EXPECT_LE(s, 2147483646);
        }
        // The run above has moved the generator on, so it is seeded again to make the uniform
        // draws start right behind the extreme seed.
        sRand(n);
        for (int i = 0; i < 100; i++) {
            double u = random_next_uniform();
            EXPECT_GT(u, 0.0);
            EXPECT_LT(u, 1.0);
        }
        EXPECT_TRUE(std::isfinite(random_gaussian()));  // the polar loop must end
    }
}

TEST(Generator, DrawsAndTheGaussianCache) {
    sRand(99);
    bool seen[6] = {};
    // The upper end is excluded, so the draws are 0 to 5. With 2000 draws the chance of missing
    // one of six values is practically zero, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 2000; i++) {
        int k = random_integer(0, 6);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 6);
        seen[k] = true;
    }
    for (bool b : seen) EXPECT_TRUE(b);
    // a range wider than the int range stays inside its ends
    for (int i = 0; i < 200; i++) {
        // The span is 4000000000, which an int cannot hold, so a width computed in int would
        // overflow.
        int k = random_integer(-2000000000, 2000000000);
        ASSERT_GE(k, -2000000000);
        ASSERT_LT(k, 2000000000);
    }
    for (int i = 0; i < 200; i++) {
        double x = random_uniform(-2, 3);
        ASSERT_GT(x, -2);
        ASSERT_LT(x, 3);
    }

    // Gaussian deviates are made in pairs. The first call steps the generator and keeps the
    // partner; the second call hands the partner out and leaves the state alone.
    sRand(1);
    int before = random_get_state();
    random_gaussian();
    int after_first = random_get_state();
    EXPECT_NE(after_first, before);  // two steps or more
    random_gaussian();
    EXPECT_EQ(random_get_state(), after_first);  // the cached second deviate
    // Both deviates of the pair are used up by now, so this draw has to step the generator again.
    random_normal(0, 1);
    EXPECT_NE(random_get_state(), after_first);

    // reseeding clears the cache: the same seed gives the same deviates
    sRand(3);
    // A single draw leaves its partner cached. If sRand kept it, the draw after the second seeding
    // would return that partner instead of a.
    double a = random_gaussian();
    sRand(3);
    EXPECT_EQ(random_gaussian(), a);

    sRand(4);
    double sum = 0, squares = 0;
    const int n = 40000;
    for (int i = 0; i < n; i++) {
        double g = random_normal(10, 2);
        sum += g;
        squares += g * g;
    }
    double mean = sum / n;
    // The standard error of the mean is 2 / sqrt(40000) = 0.01, so the tolerance is five of them;
    // for the deviation it is about 0.007, and the tolerance is seven.
    EXPECT_NEAR(mean, 10, 0.05);
    EXPECT_NEAR(std::sqrt(squares / n - mean * mean), 2, 0.05);
}

TEST(Generator, SavedStateRepeatsTheSequence) {
    sRand(42);
    int saved = random_get_state();
    // A braced list is evaluated from left to right, so the three draws happen in the written
    // order in both runs.
    std::vector<double> first = {random_next_uniform(), random_uniform(0, 5), random_gaussian()};
    // The first run ends on a lone Gaussian draw with its partner cached. The runs agree only
    // because setting the state also drops that partner.
    random_set_state(saved);
    std::vector<double> again = {random_next_uniform(), random_uniform(0, 5), random_gaussian()};
    EXPECT_EQ(first, again);
}

TEST(Hashes, KnownValuesAndSensitivity) {
    EXPECT_EQ(hash_djb2(""), 5381u);
    // The hash starts at 5381 and takes hash * 33 + byte for a character, so "a" gives 177573 + 97
    // = 177670. The sdbm hash below starts at 0 and multiplies by 65599.
    EXPECT_EQ(hash_djb2("a"), 5381u * 33 + 97);
    EXPECT_EQ(hash_sdbm(""), 0u);
    EXPECT_EQ(hash_sdbm("ab"), 97u * 65599 + 98);
    // Read as a signed char the byte would count as -1 and give 177572 instead of 177828.
    EXPECT_EQ(hash_djb2("\xff"), 5381u * 33 + 255);  // bytes are unsigned
    // lookup2: every length class of the tail, and position within it, matters
    std::set<uint32_t> values;
    const char* texts[] = {"",
                           "a",
                           "ab",
                           "ba",
                           "abcd",
                           "abcdefghijk",
                           "abcdefghijkl",
                           "abcdefghijklm",
                           "bacdefghijklm",
                           "abcdefghijklmnopqrstuvwx",
                           "abcdefghijklmnopqrstuvwxy"};
    for (const char* t : texts) values.insert(hash_lookup2(t));
    // The set keeps equal hashes once, so its size matches the number of texts only if no two
    // collide. The lengths lie around the 12-byte blocks in which lookup2 reads: 11, 12, 13, 24
    // and 25.
    EXPECT_EQ(values.size(), std::size(texts));
    EXPECT_EQ(hash_lookup2("Plexorum42"), hash_lookup2("Plexorum42"));
}

TEST(Matrix3, RotationsProductsAndInverse) {
    Matrix3 z, back, product, identity;
    matrix3_set_identity(identity);
    matrix3_rotation_z(z, 0.7);
    EXPECT_DOUBLE_EQ(z[1], std::sin(0.7));  // row (c, s, 0)
    matrix3_rotation_z(back, -0.7);
    matrix3_multiply(product, z, back);
    for (int i = 0; i < 9; i++) EXPECT_NEAR(product[i], identity[i], 1e-15) << i;

    Matrix3 x, y;
    matrix3_rotation_x(x, 0.3);
    matrix3_rotation_y(y, 1.1);
    // A rotation the wrong way round also has determinant 1, so the signs of the sine entries are
    // checked on their own.
    EXPECT_DOUBLE_EQ(y[2], -std::sin(1.1));
    EXPECT_DOUBLE_EQ(x[5], std::sin(0.3));
    matrix3_multiply(product, x, y);
    EXPECT_NEAR(matrix3_determinant(product), 1, 1e-14);

    // The determinant is 2 * 12 + 1 * 1 = 25, so an inverse exists. Inversion works in place,
    // which is why m is kept for the product.
    Matrix3 m{{2, 0, 1, 1, 3, 0, 0, 1, 4}};
    Matrix3 inverse = m;
    matrix3_invert(inverse);
    matrix3_multiply(product, m, inverse);
    for (int i = 0; i < 9; i++) EXPECT_NEAR(product[i], identity[i], 1e-14) << i;

    // The second row is twice the first, so the determinant is 0. The call then prints its message
    // and leaves the matrix as it was.
    Matrix3 singular{{1, 2, 3, 2, 4, 6, 0, 1, 1}};
    Matrix3 copy = singular;
    PrintedText printed;
    matrix3_invert(singular);
    EXPECT_EQ(printed.text(), "\n *** Determinant is zero! ***\n\n");
    for (int i = 0; i < 9; i++) EXPECT_EQ(singular[i], copy[i]);
}

TEST(Matrix4, TransposeAxesAndLayout) {
    double m[16], t[16];
    for (int i = 0; i < 16; i++) m[i] = i;
    matrix4_transpose(t, m);
    EXPECT_EQ(t[1], 4);  // (row 1, column 0) <- (row 0, column 1)
    EXPECT_EQ(t[4], 1);
    matrix4_transpose(m, m);  // in place
    EXPECT_EQ(m[1], 4);

    double axes[16];
    // Two axes are passed in; the third, (0, 0, 1), and the last row and column are filled in by
    // the function.
    matrix4_from_axes(axes, Point{1, 0, 0}, Point{0, 1, 0});
    const double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++) EXPECT_EQ(axes[i], expected[i]) << i;

    double rows[16] = {};
    rows[4 * 3 + 0] = 5;  // row 0, column 3
    PrintedText printed;
    // Storage runs down the columns but printing runs along the rows, so index 12 comes out at the
    // end of the first line.
    matrix4_print(rows);
    EXPECT_EQ(printed.text(),
              "0.0000 0.0000 0.0000 5.0000 \n0.0000 0.0000 0.0000 0.0000 \n"
              "0.0000 0.0000 0.0000 0.0000 \n0.0000 0.0000 0.0000 0.0000 \n\n");
}

TEST(Durations, UnitsByMagnitude) {
    const std::pair<double, const char*> cases[] = {
        {0.25, "0.250000 seconds"},
        {-3, "-3.000000 seconds"},
        {2, "2.00 seconds"},
        {90, "1.50 minutes"},
        {7200, "2.00 hours"},
        {3 * 86400, "3.00 days"},
        {365.24 * 86400, "1.0000 years"},
    };
    // The value is divided by its unit, so 90 / 60 gives 1.50 minutes, and a year counts 365.24
    // days. Negative values and fractions of a second stay in seconds with six decimals.
    for (auto [s, text] : cases) EXPECT_EQ(format_duration(s), text) << s;
    char buffer[kDurationTextSize];
    format_duration(buffer, 1e300);  // absurd durations are cut, never overrun
    EXPECT_EQ(std::string(buffer).size(), (size_t)kDurationTextSize - 1);
}

TEST(Dates, TimestampShapes) {
    EXPECT_TRUE(
        std::regex_match(format_utc_timestamp(), std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC)")));
    // The clock moves, so the shape alone is compared. The day may be padded with a blank, as in "
    // 5", or have two digits.
    std::string utc = format_current_date(true);
    EXPECT_TRUE(
        std::regex_match(utc, std::regex(R"([A-Z][a-z]{2} [ 123]\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d \S+)")))
        << utc;
    EXPECT_FALSE(format_local_date_time().empty());
}

TEST(Characters, BlanksJoinedLinesAndStrayKeys) {
    // This is not isspace: backspace (8) counts as blank, while vertical tab (11) and form feed
    // (12) do not.
    for (int c : {8, 9, 10, 13, 32}) EXPECT_TRUE(is_blank_character(c)) << c;
    for (int c : {0, 11, 12, 97, 160}) EXPECT_FALSE(is_blank_character(c)) << c;
    char text[] = "one\ntwo\n\nthree\n";
    join_lines_with_spaces(text);
    // The last line end is dropped rather than turned into a blank, and the empty line leaves two
    // blanks in a row.
    EXPECT_STREQ(text, "one two  three");

    PrintedText printed;
    std::vector<int> hints, angers;
    // The function takes no argument yet answers by call number, so it keeps a count between
    // calls. The expected numbers assume that this loop makes the first call.
    for (int call = 1; call <= 27; call++) {
        size_t before = printed.text().size();
        complain_about_stray_keypress();
        std::string added = printed.text().substr(before);
        if (added.find("Maybe you want") != std::string::npos) hints.push_back(call);
        if (added.find(" *** Approaching maximum anger level!") != std::string::npos) angers.push_back(call);
    }
    EXPECT_EQ(hints, (std::vector<int>{4, 9, 14, 19, 24}));
    EXPECT_EQ(angers, (std::vector<int>{13, 27}));
}

}  // namespace

namespace {

// Saving and restoring the whole generator repeats Gaussian draws too, even when the
// save falls between the two deviates of a pair.
TEST(RandomState, RestoreRepeatsGaussianDraws) {
    sRand(17);
    random_gaussian();  // leaves the second deviate of the pair cached
    // Unlike the plain integer from random_get_state, this also holds the cached deviate. The
    // first of the five draws below comes from the cache and the other four from two new pairs.
    RandomGeneratorState saved = random_save_state();
    std::vector<double> first;
    for (int i = 0; i < 5; i++) first.push_back(random_gaussian());
    random_restore_state(saved);
    for (int i = 0; i < 5; i++) EXPECT_EQ(random_gaussian(), first[(size_t)i]) << "draw " << i;
}

}  // namespace
