/*
 * Adds, multiplies, mirrors and prints polynomials stored as a list of terms. Results are kept in
 * the order of precedes, with equal powers joined and zero coefficients removed; add_scaled and
 * the comparison rely on this, so a new operation must keep it too. Operations that produce terms
 * out of order append them freely and end with normalise.
 */
#include "homfly_polynomial.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

bool precedes(int v1, int z1, int v2, int z2) { return v1 != v2 ? v1 > v2 : z1 > z2; }

// first_factor tells whether a star is needed, so a left-out coefficient 1 gives v*z and not *v*z.
void append_power(std::string& out, char variable, int power, bool& first_factor) {
    if (power == 0) return;
    if (!first_factor) out += '*';
    out += variable;
    if (power != 1) out += '^' + std::to_string(power);
    first_factor = false;
}

}  // namespace

HomflyPolynomial HomflyPolynomial::constant(long c) { return monomial(c, 0, 0); }

HomflyPolynomial HomflyPolynomial::monomial(long c, int v, int z) {
    HomflyPolynomial p;
    // Zero is the empty list, so a zero coefficient may not store a term.
    if (c != 0) p.terms_.push_back({v, z, mpz_class(c)});
    return p;
}

HomflyPolynomial HomflyPolynomial::split_circles(int k) {
    // (v^-1 - v)^k z^-k = sum over i of (-1)^i C(k, i) v^(2i - k) z^-k, highest power first
    HomflyPolynomial result;
    if (k < 0) return result;
    mpz_class binomial = 1;
    std::vector<HomflyTerm> rising;
    for (int i = 0; i <= k; i++) {
        rising.push_back({2 * i - k, -k, i % 2 == 0 ? binomial : mpz_class(-binomial)});
        // The division is exact, as C(k, i) (k - i) = C(k, i + 1) (i + 1). For k = 2 the binomials
        // run 1, 2, 1 and the result is v^2*z^-2 - 2*z^-2 + v^-2*z^-2.
        binomial = binomial * (k - i) / (i + 1);
    }
    result.terms_.assign(std::make_move_iterator(rising.rbegin()), std::make_move_iterator(rising.rend()));
    return result;
}

// One merge pass is enough because the same shift on all terms of p keeps their order. p must be
// another object, since the terms here are moved out while p is still read.
void HomflyPolynomial::add_scaled(const HomflyPolynomial& p, long c, int dv, int dz) {
    if (c == 0 || p.terms_.empty()) return;
    std::vector<HomflyTerm> merged;
    merged.reserve(terms_.size() + p.terms_.size());
    size_t i = 0, j = 0;
    while (i < terms_.size() || j < p.terms_.size()) {
        if (j == p.terms_.size() || (i < terms_.size() && precedes(terms_[i].v, terms_[i].z,
                                                                   p.terms_[j].v + dv, p.terms_[j].z + dz))) {
            merged.push_back(std::move(terms_[i++]));
            continue;
        }
        HomflyTerm t{p.terms_[j].v + dv, p.terms_[j].z + dz, p.terms_[j].coefficient * c};
        j++;
        if (i < terms_.size() && terms_[i].v == t.v && terms_[i].z == t.z) {
            t.coefficient += terms_[i++].coefficient;
            // Cancelled terms are dropped at once: v^2 + z plus -1 times v with dv = 1 leaves just
            // z.
            if (t.coefficient == 0) continue;
        }
        merged.push_back(std::move(t));
    }
    terms_ = std::move(merged);
}

HomflyPolynomial HomflyPolynomial::operator*(const HomflyPolynomial& other) const {
    HomflyPolynomial result;
    for (const HomflyTerm& a : terms_)
        for (const HomflyTerm& b : other.terms_)
            result.terms_.push_back({a.v + b.v, a.z + b.z, a.coefficient * b.coefficient});
    result.normalise();
    return result;
}

bool HomflyPolynomial::operator==(const HomflyPolynomial& other) const {
    if (terms_.size() != other.terms_.size()) return false;
    for (size_t i = 0; i < terms_.size(); i++)
        if (terms_[i].v != other.terms_[i].v || terms_[i].z != other.terms_[i].z ||
            terms_[i].coefficient != other.terms_[i].coefficient)
            return false;
    return true;
}

HomflyPolynomial HomflyPolynomial::mirrored() const {
    HomflyPolynomial result;
    for (const HomflyTerm& t : terms_) {
        HomflyTerm m{-t.v, t.z, t.coefficient};
        // An odd power of -v^-1 turns the sign. The remainder of a negative odd power is -1, so
        // the test is against 0 and not 1.
        if (t.v % 2 != 0) m.coefficient = -m.coefficient;
        result.terms_.push_back(std::move(m));
    }
    result.normalise();
    return result;
}

// Sorts the terms into the kept order and adds up equal powers.
void HomflyPolynomial::normalise() {
    std::sort(terms_.begin(), terms_.end(),
              [](const HomflyTerm& a, const HomflyTerm& b) { return precedes(a.v, a.z, b.v, b.z); });
    std::vector<HomflyTerm> merged;
    for (HomflyTerm& t : terms_) {
        if (!merged.empty() && merged.back().v == t.v && merged.back().z == t.z)
            merged.back().coefficient += t.coefficient;
        else
            merged.push_back(std::move(t));
    }
    terms_.clear();
    // Zeros go only after equal powers are summed, as a later term may cancel an earlier one.
    for (HomflyTerm& t : merged)
        if (t.coefficient != 0) terms_.push_back(std::move(t));
}

std::string HomflyPolynomial::text(HomflyVariables variables) const {
    // The terms in the written variables: (first power, second power, coefficient).
    HomflyPolynomial written;
    for (const HomflyTerm& t : terms_) {
        switch (variables) {
            case HomflyVariables::vz: written.terms_.push_back(t); break;
            case HomflyVariables::az: written.terms_.push_back({-t.v, t.z, t.coefficient}); break;
            case HomflyVariables::lm: {
                // v^i z^j = i^(i+j) l^-i m^j; i + j is even for the polynomial of a link
                HomflyTerm m{-t.v, t.z, t.coefficient};
                // The factor i^(i+j) is -1 to the power half: v^2 has half 1 and becomes -l^-2,
                // while v^-2 z^2 has half 0 and becomes l^2 m^2.
                const int half = (t.v + t.z) / 2;
                if (half % 2 != 0) m.coefficient = -m.coefficient;
                written.terms_.push_back(std::move(m));
                break;
            }
        }
    }
    // az and lm negate the first power, which upsets the order, so the terms are sorted again for
    // printing.
    written.normalise();
    if (written.terms_.empty()) return "0";
    const char first = variables == HomflyVariables::vz ? 'v' : variables == HomflyVariables::az ? 'a' : 'l';
    const char second = variables == HomflyVariables::lm ? 'm' : 'z';
    std::string out;
    for (const HomflyTerm& t : written.terms_) {
        const bool negative = t.coefficient < 0;
        const mpz_class magnitude = abs(t.coefficient);
        if (out.empty())
            out += negative ? "-" : "";
        else
            out += negative ? " - " : " + ";
        bool first_factor = true;
        // A coefficient 1 is written only for a constant, where nothing else would be printed; its
        // sign is already out.
        if (magnitude != 1 || (t.v == 0 && t.z == 0)) {
            out += magnitude.get_str();
            first_factor = false;
        }
        append_power(out, first, t.v, first_factor);
        append_power(out, second, t.z, first_factor);
    }
    return out;
}
