// The converter's polynomials: known knots from braid closures, the invariance of the
// polynomial under braid moves, its symmetry, and exact large coefficients checked
// against an independent determinant.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "alexander_input.h"
#include "alexander_polynomial.h"

namespace {

using Coefficients = std::vector<std::string>;

// The crossing data of the closure of a braid word on `strands` strands (generator i > 0
// is sigma_i, -i its inverse; the strand coming from the left passes over in sigma_i),
// or no crossings when the closure is not a knot. Crossings are numbered by their under
// visits, and each names the crossing where its over strand next passes under.
AlexanderInput braid_closure(int strands, const std::vector<int>& word) {
    struct Visit {
        int crossing;
        bool over;
    };
    std::vector<Visit> visits;
    int position = 0;
    int passes = 0;
    do {
        for (int k = 0; k < (int)word.size(); k++) {
            const int left = std::abs(word[k]) - 1;
            if (position != left && position != left + 1) continue;
            const bool from_left = position == left;
            visits.push_back(Visit{k, word[k] > 0 ? from_left : !from_left});
            position = from_left ? left + 1 : left;
        }
        passes++;
    } while (position != 0);
    AlexanderInput input;
    if (passes != strands) return input;  // a link: not every strand was walked
    const int n = (int)word.size();
    std::vector<int> number(n, 0);
    int count = 0;
    for (const Visit& v : visits)
        if (!v.over) number[v.crossing] = ++count;
    input.crossings = n;
    input.over_target.assign(n, 0);
    input.sign.assign(n, 0);
    int next_under = 0;
    for (int pass = 0; pass < 2; pass++)
        for (size_t k = visits.size(); k-- > 0;) {
            const Visit& v = visits[k];
            if (!v.over) {
                next_under = number[v.crossing];
            } else if (pass == 1) {
                input.over_target[number[v.crossing] - 1] = next_under;
                input.sign[number[v.crossing] - 1] = word[v.crossing] > 0 ? 1 : -1;
            }
        }
    return input;
}

std::vector<int> torus_braid(int p, int q) {
    std::vector<int> word;
    for (int r = 0; r < q; r++)
        for (int i = 1; i < p; i++) word.push_back(i);
    return word;
}

Coefficients numbers(std::initializer_list<long> values) {
    Coefficients c;
    for (long v : values) c.push_back(std::to_string(v));
    return c;
}

// (t^pq - 1)(t - 1) / ((t^p - 1)(t^q - 1)) by exact polynomial division.
Coefficients torus_polynomial(int p, int q) {
    std::vector<long> num(p * q + 2, 0);
    // (t^pq - 1)(t - 1) = t^(pq+1) - t^pq - t + 1
    num[p * q + 1] += 1, num[p * q] -= 1, num[1] -= 1, num[0] += 1;
    auto divide = [](std::vector<long>& a, int d) {  // by t^d - 1
        std::vector<long> quotient(a.size() - d, 0);
        for (size_t i = a.size(); i-- > (size_t)d;) {
            quotient[i - d] = a[i];
            a[i - d] += a[i];
            a[i] = 0;
        }
        a = quotient;
    };
    divide(num, p);
    divide(num, q);
    while (num.size() > 1 && num.back() == 0) num.pop_back();
    Coefficients c;
    for (long v : num) c.push_back(std::to_string(v));
    return c;
}

// det of the minor at an integer t by fraction-free elimination (Bareiss) in GMP.
std::string minor_determinant_at(const AlexanderInput& in, long t) {
    const int n = in.crossings, k = n - 1;
    std::vector<long> entries((size_t)n * n, 0);
    auto column = [n](int arc) { return (arc == 0 ? n : arc) - 1; };
    for (int i = 1; i <= n; i++) {
        long* row = &entries[(size_t)(i - 1) * n];
        row[column(in.over_target[i - 1] - 1)] += 1 - t;
        row[column(i - 1)] += in.sign[i - 1] > 0 ? t : -1;
        row[column(i)] += in.sign[i - 1] > 0 ? -1 : t;
    }
    std::vector<mpz_t> m((size_t)k * k);
    for (int r = 0; r < k; r++)
        for (int c = 0; c < k; c++) mpz_init_set_si(m[(size_t)r * k + c], entries[(size_t)r * n + c]);
    mpz_t previous, a, b;
    mpz_init_set_si(previous, 1);
    mpz_init(a);
    mpz_init(b);
    int sign = 1;
    bool zero = false;
    for (int c = 0; c < k && !zero; c++) {
        int pivot = c;
        while (pivot < k && mpz_sgn(m[(size_t)pivot * k + c]) == 0) pivot++;
        if (pivot == k) {
            zero = true;
            break;
        }
        if (pivot != c) {
            for (int j = 0; j < k; j++) mpz_swap(m[(size_t)pivot * k + j], m[(size_t)c * k + j]);
            sign = -sign;
        }
        for (int r = c + 1; r < k; r++) {
            for (int j = c + 1; j < k; j++) {
                mpz_mul(a, m[(size_t)r * k + j], m[(size_t)c * k + c]);
                mpz_mul(b, m[(size_t)r * k + c], m[(size_t)c * k + j]);
                mpz_sub(a, a, b);
                mpz_divexact(m[(size_t)r * k + j], a, previous);
            }
            mpz_set_si(m[(size_t)r * k + c], 0);
        }
        mpz_set(previous, m[(size_t)c * k + c]);
    }
    if (zero) mpz_set_si(previous, 0);
    if (sign < 0) mpz_neg(previous, previous);
    mpz_abs(previous, previous);
    std::string text(mpz_sizeinbase(previous, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, previous);
    text.resize(std::char_traits<char>::length(text.c_str()));
    for (auto& e : m) mpz_clear(e);
    mpz_clear(previous);
    mpz_clear(a);
    mpz_clear(b);
    return text;
}

TEST(AlexanderPolynomial, KnownKnotsFromBraidClosures) {
    struct Case {
        const char* name;
        int strands;
        std::vector<int> word;
        Coefficients expected;
    };
    const Case cases[] = {
        {"trefoil", 2, {1, 1, 1}, numbers({1, -1, 1})},
        {"left trefoil", 2, {-1, -1, -1}, numbers({1, -1, 1})},
        {"figure-eight", 3, {1, -2, 1, -2}, numbers({-1, 3, -1})},
        {"5_1", 2, {1, 1, 1, 1, 1}, numbers({1, -1, 1, -1, 1})},
        {"5_2", 3, {1, 1, 1, 2, -1, 2}, numbers({2, -3, 2})},
        {"torus 3 4", 3, torus_braid(3, 4), numbers({1, -1, 0, 1, 0, -1, 1})},
        {"unknot with one crossing", 2, {1}, numbers({1})},
        {"unknot, a stabilised trefoil's cousin", 3, {1, 2}, numbers({1})},
    };
    for (const Case& c : cases) {
        const AlexanderInput in = braid_closure(c.strands, c.word);
        ASSERT_EQ(in.crossings, (int)c.word.size()) << c.name;
        EXPECT_EQ(alexander_polynomial(in), c.expected) << c.name;
    }
}

TEST(AlexanderPolynomial, TorusKnotsMatchTheirFormula) {
    const int pairs[][2] = {{2, 3}, {2, 101}, {3, 5}, {3, 7}, {4, 5}, {5, 7}, {5, 6}, {7, 9}};
    for (const auto& pq : pairs) {
        const AlexanderInput in = braid_closure(pq[0], torus_braid(pq[0], pq[1]));
        EXPECT_EQ(alexander_polynomial(in), torus_polynomial(pq[0], pq[1])) << pq[0] << " " << pq[1];
    }
}

TEST(AlexanderPolynomial, DeterminantsAndValues) {
    const Coefficients trefoil = numbers({1, -1, 1});
    EXPECT_EQ(alexander_absolute_value(trefoil, -1), "3");
    EXPECT_EQ(alexander_absolute_value(trefoil, -2), "7");
    EXPECT_EQ(alexander_absolute_value(trefoil, 1), "1");
    EXPECT_EQ(alexander_absolute_value(numbers({-1, 3, -1}), -1), "5");
    EXPECT_EQ(alexander_absolute_value(numbers({2, -3, 2}), -1), "7");
    EXPECT_EQ(alexander_absolute_value(torus_polynomial(3, 5), -1), "1");
    // beyond 64 bits: 2^100 - 2^99 + ... for (t-1)-free values
    EXPECT_EQ(alexander_absolute_value(numbers({0, 0, 1}), 100000000000L), "10000000000000000000000");
    EXPECT_EQ(alexander_polynomial_text(numbers({1, -1, 0, 1, 0, -1, 1})), "1-t+t^3-t^5+t^6");
    EXPECT_EQ(alexander_polynomial_text(numbers({-1, 3, -1})), "-1+3*t-t^2");
}

// Conjugating the braid, its mirror image, and a stabilisation with a new strand give
// the same knot; every polynomial is palindromic with value 1 at 1.
TEST(AlexanderPolynomial, InvariantUnderBraidMovesOnRandomKnots) {
    std::mt19937 random(12);
    int knots = 0;
    for (int trial = 0; trial < 400 && knots < 60; trial++) {
        const int strands = 2 + (int)(random() % 3);
        std::vector<int> word(4 + random() % 14);
        for (int& g : word) g = (int)(1 + random() % (strands - 1)) * (random() % 2 ? 1 : -1);
        const AlexanderInput in = braid_closure(strands, word);
        if (in.crossings == 0) continue;
        knots++;
        const Coefficients poly = alexander_polynomial(in);
        for (size_t j = 0; j < poly.size(); j++) EXPECT_EQ(poly[j], poly[poly.size() - 1 - j]);
        mpz_t sum;
        mpz_init(sum);
        for (const std::string& c : poly) {
            mpz_t v;
            mpz_init_set_str(v, c.c_str(), 10);
            mpz_add(sum, sum, v);
            mpz_clear(v);
        }
        EXPECT_EQ(mpz_cmp_si(sum, 1), 0);
        mpz_clear(sum);

        std::vector<int> rotated(word.begin() + 1, word.end());
        rotated.push_back(word[0]);
        EXPECT_EQ(alexander_polynomial(braid_closure(strands, rotated)), poly);
        std::vector<int> mirrored = word;
        for (int& g : mirrored) g = -g;
        EXPECT_EQ(alexander_polynomial(braid_closure(strands, mirrored)), poly);
        std::vector<int> stabilised = word;
        stabilised.push_back(random() % 2 ? strands : -strands);
        EXPECT_EQ(alexander_polynomial(braid_closure(strands + 1, stabilised)), poly);
    }
    EXPECT_GE(knots, 40);
}

// Coefficients far beyond one residue's range: the polynomial at 2 (times the power of
// t divided out) agrees with a determinant computed by exact elimination.
TEST(AlexanderPolynomial, LargeCoefficientsAreExact) {
    std::vector<int> word;
    for (int r = 0; r < 40; r++) word.push_back(1), word.push_back(-2), word.push_back(3), word.push_back(-2);
    word.push_back(1);
    word.push_back(3);
    AlexanderInput in = braid_closure(4, word);
    if (in.crossings == 0) {  // make it a knot: one more generator closes the cycle differently
        word.push_back(2);
        in = braid_closure(4, word);
    }
    ASSERT_GT(in.crossings, 0);
    const Coefficients poly = alexander_polynomial(in);
    size_t longest = 0;
    for (const std::string& c : poly) longest = std::max(longest, c.size());
    EXPECT_GT(longest, 12u) << "the test wants coefficients beyond 2^31 and 2^62";
    for (long t : {2L, 3L, -3L}) {
        // det(t) = t^j * Delta(t) up to sign, j unknown: compare |det(t)| / |t|^j for the j that fits
        const std::string direct = minor_determinant_at(in, t);
        std::string value = alexander_absolute_value(poly, t);
        mpz_t d, v;
        mpz_init_set_str(d, direct.c_str(), 10);
        mpz_init_set_str(v, value.c_str(), 10);
        while (mpz_cmp(v, d) < 0) mpz_mul_si(v, v, std::labs(t));
        EXPECT_EQ(mpz_cmp(v, d), 0) << "t = " << t;
        mpz_clear(d);
        mpz_clear(v);
    }
}

TEST(AlexanderInputReader, AcceptsTheFileAndRefusesWhatIsNot) {
    AlexanderInput in;
    std::string error;
    const std::string trefoil = "\n3\n3 1\n1 1\n2 1\n";
    ASSERT_TRUE(read_alexander_input(trefoil.data(), trefoil.size(), in, error)) << error;
    EXPECT_EQ(in.crossings, 3);
    EXPECT_EQ(in.over_target, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(in.sign, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(alexander_polynomial(in), numbers({1, -1, 1}));

    const char* bad[] = {"",
                         "\n",
                         "x",
                         "3\n3 1\n1 1\n",
                         "3\n3 1\n1 1\n2 0\n",
                         "2\n3 1\n1 1\n",
                         "2\n1 1\n2 1\n7",
                         "-1\n",
                         "99999999999999\n",
                         "1\n1 +-1\n",
                         "1\n1 1x\n",
                         "1\n0 1\n"};
    for (const char* text : bad) {
        EXPECT_FALSE(read_alexander_input(text, std::strlen(text), in, error)) << "[" << text << "]";
        EXPECT_FALSE(error.empty());
    }
    // a count of 0 or 1 is a diagram without a knotted part
    ASSERT_TRUE(read_alexander_input("0\n", 2, in, error));
    EXPECT_EQ(alexander_polynomial(in), numbers({1}));
}

}  // namespace
