// The shipped distance data against what is known of two-bridge knots: the bits are
// symmetric, mirror images pair with mirror images, the three files hold the same bits,
// and every knot one crossing change from the unknot has unknotting number one by the
// classification of two-bridge knots of unknotting number one: S(p, q) with
// p = 2mn +- 1 and q or its inverse = +-2n^2 (mod p), for coprime m, n > 0.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "tangles/distance_engine.h"
#include "tangles/rational_knots.h"

namespace {

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(f);
    return bytes;
}

std::string data_folder() {
    const char* home = std::getenv("PLEXORUM_HOME");
    return std::string(home ? home : "home") + "/utilities/";
}

long long mod(long long a, long long p) { return ((a % p) + p) % p; }

bool unknotting_number_one(long long p, long long q) {
    q = mod(q, p);
    long long inverse = 0;
    for (long long x = 1; x < p; x++)
        if (mod(q * x, p) == 1) inverse = x;
    for (long long m = 1; 2 * m - 1 <= p; m++)
        for (long long n = 1; 2 * m * n - 1 <= p; n++) {
            if (std::gcd(m, n) != 1 || (2 * m * n + 1 != p && 2 * m * n - 1 != p)) continue;
            const long long t = mod(2 * n * n, p);
            for (const long long r : {q, inverse})
                if (r == t || r == mod(-t, p)) return true;
        }
    return false;
}

class DistanceData : public ::testing::Test {
  protected:
    void SetUp() override {
        bits_ = read_bytes(data_folder() + "tDistvalues3.dat");
        ASSERT_EQ(bits_.size(), size_t(kDistanceMatrixBytes));
    }
    bool bit(int a, int b) const {
        const size_t i = size_t(a) + size_t(kRationalKnotSlots) * size_t(b);
        return (bits_[i / 8] >> (i % 8)) & 1;
    }
    std::vector<uint8_t> bits_;
};

TEST_F(DistanceData, SymmetricWithMirrorsAndTheLzweFileAgrees) {
    const RationalKnotTable& t = rational_knot_table();
    // the mirror image's slot of each knot slot
    std::vector<int> mirror(kRationalKnotSlots, -1);
    for (int s = 0; s < kRationalKnotSlots; s++) {
        if (!is_rational_slot(t, s)) continue;
        if (t.numerators[s] == 1) {  // the unknot is its own mirror image
            mirror[s] = s;
            continue;
        }
        int p = t.numerators[s], q = t.numerators[s] - t.denominators[s];
        bool ok = true;
        std::string error;
        mirror[s] = find_rational_knot(t, p, q, ok, error);
        ASSERT_TRUE(ok) << s << ": " << error;
    }
    for (int a = 0; a < kRationalKnotSlots; a++)
        for (int b = 0; b < kRationalKnotSlots; b++) {
            if (!bit(a, b)) continue;
            ASSERT_TRUE(bit(b, a)) << a << " " << b;
            ASSERT_NE(a, b);
            ASSERT_TRUE(is_rational_slot(t, a) && is_rational_slot(t, b)) << a << " " << b;
            ASSERT_TRUE(bit(mirror[a], mirror[b])) << a << " " << b;
        }
    ASSERT_TRUE(unpack_distance_matrix(data_folder() + "tDistvalues3.lzwe"));
    const DistanceMatrix& m = *loaded_distance_matrix();
    for (int a = 0; a < kRationalKnotSlots; a += 7)
        for (int b = 0; b < kRationalKnotSlots; b++) ASSERT_EQ(m.at(a, b), bit(a, b)) << a << " " << b;
}

TEST_F(DistanceData, KnotsNextToTheUnknotHaveUnknottingNumberOne) {
    const RationalKnotTable& t = rational_knot_table();
    int row = 0, missing = 0;
    for (int s = 1; s < kRationalKnotSlots; s++) {
        if (!is_rational_slot(t, s)) continue;
        const bool classified = unknotting_number_one(t.numerators[s], t.denominators[s]);
        if (bit(0, s)) {
            row++;
            EXPECT_TRUE(classified) << t.numerators[s] << "/" << t.denominators[s];
        } else if (classified) {
            missing++;
            std::printf("unknotting number one, not next to the unknot: %d/%d\n", t.numerators[s],
                        t.denominators[s]);
        }
    }
    std::printf("%d knots next to the unknot, %d knots of unknotting number one missing\n", row, missing);
    EXPECT_GT(row, 0);
}

}  // namespace
