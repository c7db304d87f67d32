// Laurent polynomials in two variables with exact integer coefficients, the HOMFLY
// polynomial's values. They are kept in the (v, z) form of the skein relation
//   v^-1 P(L+) - v P(L-) = z P(L0),   P(unknot) = 1,
// and written in any of the three conventions the program offers.
#pragma once

#include <gmpxx.h>

#include <string>
#include <vector>

// The written form of a polynomial: which pair of variables, and how they relate to (v, z).
//   vz: as kept;   az: a = v^-1 (a P(L+) - a^-1 P(L-) = z P(L0));
//   lm: v = i l^-1, z = i m (l P(L+) + l^-1 P(L-) + m P(L0) = 0).
enum class HomflyVariables { vz, az, lm };

struct HomflyTerm {
    int v = 0;  // power of v
    int z = 0;  // power of z
    mpz_class coefficient;
};

// Terms sorted by decreasing power of v, then of z; no zero coefficient.
class HomflyPolynomial {
  public:
    HomflyPolynomial() = default;
    static HomflyPolynomial constant(long c);
    static HomflyPolynomial monomial(long c, int v, int z);
    // (v^-1 - v) / z to the power k (k >= 0): the factor of k split unknotted components.
    static HomflyPolynomial split_circles(int k);

    bool is_zero() const { return terms_.empty(); }
    const std::vector<HomflyTerm>& terms() const { return terms_; }

    // this += c v^dv z^dz p
    void add_scaled(const HomflyPolynomial& p, long c, int dv, int dz);
    HomflyPolynomial operator*(const HomflyPolynomial& other) const;
    bool operator==(const HomflyPolynomial& other) const;
    bool operator!=(const HomflyPolynomial& other) const { return !(*this == other); }

    // The image under v -> -v^-1 (the polynomial of the mirror image).
    HomflyPolynomial mirrored() const;

    // The text form: terms by decreasing power of the first variable, then of the second,
    // "2*v^-2", "v^-2*z^2", "v", "z^-1", a coefficient 1 left out but for a constant,
    // joined by " + " and " - "; "0" for the zero polynomial.
    std::string text(HomflyVariables variables = HomflyVariables::vz) const;

  private:
    void normalise();
    std::vector<HomflyTerm> terms_;
};
