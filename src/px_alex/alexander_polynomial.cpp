/*
 * Turns a diagram's crossing data into an integer polynomial, held as decimal strings from the
 * constant term up. The matrix is built once; then, for one prime after another, its determinant
 * is computed in powers of t - 1, shifted to powers of t and merged into growing big-integer
 * coefficients. Once the primes cover the size bound, the coefficients get their signs, lose outer
 * zeros and become text. The evaluation and printing functions work from those strings alone and
 * share no state with the computation.
 */
#include "alexander_polynomial.h"

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

namespace {

using u64 = std::uint64_t;

// Arithmetic modulo one prime p < 2^31.
struct Modulus {
    u64 p;
    // Operands must already be reduced: two values below 2^31 multiply to less than 2^62, which
    // fits in 64 bits.
    u64 mul(u64 a, u64 b) const { return a * b % p; }
    u64 add(u64 a, u64 b) const { return (a + b) % p; }
    // Adding p first keeps the unsigned difference from wrapping below zero when b > a.
    u64 sub(u64 a, u64 b) const { return (a + p - b) % p; }
    u64 of(long v) const {
        long r = v % (long)p;
        return (u64)(r < 0 ? r + (long)p : r);
    }
    u64 power(u64 a, u64 e) const {
        u64 r = 1;
        for (; e; e >>= 1, a = mul(a, a))
            if (e & 1) r = mul(r, a);
        return r;
    }
    // Fermat's little theorem: a^(p-2) is the inverse of a for prime p and a not 0 modulo p. Zero
    // has no inverse and would yield 0.
    u64 inverse(u64 a) const { return power(a, p - 2); }
};

bool is_prime(u64 n) {
    if (n < 2) return false;
    for (u64 d = 2; d * d <= n; d++)
        if (n % d == 0) return false;
    return true;
}

// The constant part A = M(1) and the t part B of the k x k minor (k = n - 1), row-major.
struct MinorParts {
    int k = 0;
    std::vector<long> at_one, slope;
};

MinorParts minor_parts(const AlexanderInput& in) {
    const int n = in.crossings;
    MinorParts parts;
    parts.k = n - 1;
    const int k = parts.k;
    std::vector<long> constant((size_t)n * n, 0), slope((size_t)n * n, 0);
    // columns: arc j (1..n) at column j-1, arc 0 being arc n
    auto column = [n](int arc) { return (arc == 0 ? n : arc) - 1; };
    for (int i = 1; i <= n; i++) {
        const size_t row = (size_t)(i - 1) * n;
        // The entries below are accumulated, not assigned, because the over arc can be the same
        // column as one of the under arcs.
        const int over = column(in.over_target[i - 1] - 1);
        const int incoming = column(i - 1), outgoing = column(i);
        constant[row + over] += 1;
        slope[row + over] -= 1;
        if (in.sign[i - 1] > 0) {
            slope[row + incoming] += 1;
            constant[row + outgoing] -= 1;
        } else {
            constant[row + incoming] -= 1;
            slope[row + outgoing] += 1;
        }
    }
    parts.at_one.assign((size_t)k * k, 0);
    parts.slope.assign((size_t)k * k, 0);
    for (int r = 0; r < k; r++)
        for (int c = 0; c < k; c++) {
            const long a = constant[(size_t)r * n + c], b = slope[(size_t)r * n + c];
            // Substituting t = 1 adds both parts: an over entry 1 - t has constant 1 and slope -1,
            // so it becomes 0. Only the under arcs remain, with 1 or -1 on the diagonal.
            parts.at_one[(size_t)r * k + c] = a + b;
            parts.slope[(size_t)r * k + c] = b;
        }
    return parts;
}

// det(A + sB) modulo p as coefficients in s (k + 1 of them), or empty when A is singular
// modulo p (it never is: its determinant is +-1).
std::vector<u64> determinant_in_s(const MinorParts& parts, const Modulus& md) {
    const int k = parts.k;
    std::vector<u64> a((size_t)k * k), c((size_t)k * k);
    for (size_t i = 0; i < a.size(); i++) {
        a[i] = md.of(parts.at_one[i]);
        c[i] = md.of(parts.slope[i]);
    }
    // Gauss-Jordan on [A | B]: afterwards c holds A^-1 B.
    u64 det_a = 1;
    for (int col = 0; col < k; col++) {
        int pivot = col;
        while (pivot < k && a[(size_t)pivot * k + col] == 0) pivot++;
        // The caller takes an empty result as a sign to skip this prime.
        if (pivot == k) return {};
        if (pivot != col) {
            for (int j = 0; j < k; j++) {
                std::swap(a[(size_t)pivot * k + j], a[(size_t)col * k + j]);
                std::swap(c[(size_t)pivot * k + j], c[(size_t)col * k + j]);
            }
            // Swapping two rows flips the sign of the determinant.
            det_a = md.sub(0, det_a);
        }
        const u64 pv = a[(size_t)col * k + col];
        det_a = md.mul(det_a, pv);
        const u64 inv = md.inverse(pv);
        for (int j = 0; j < k; j++) {
            a[(size_t)col * k + j] = md.mul(a[(size_t)col * k + j], inv);
            c[(size_t)col * k + j] = md.mul(c[(size_t)col * k + j], inv);
        }
        for (int r = 0; r < k; r++) {
            if (r == col) continue;
            // Copied before the loop, which overwrites this entry with 0 when j reaches col.
            const u64 f = a[(size_t)r * k + col];
            if (!f) continue;
            for (int j = 0; j < k; j++) {
                a[(size_t)r * k + j] = md.sub(a[(size_t)r * k + j], md.mul(f, a[(size_t)col * k + j]));
                c[(size_t)r * k + j] = md.sub(c[(size_t)r * k + j], md.mul(f, c[(size_t)col * k + j]));
            }
        }
    }
    // Hessenberg form of C by similarity transforms.
    std::vector<u64>& h = c;
    auto at = [&](int r, int col) -> u64& { return h[(size_t)r * k + col]; };
    // Each pass clears column j below its subdiagonal entry. Every row operation is paired with
    // the inverse column operation, since only a similarity keeps the characteristic polynomial.
    for (int j = 0; j + 2 < k; j++) {
        int pivot = j + 1;
        while (pivot < k && at(pivot, j) == 0) pivot++;
        // The column is already zero below the diagonal, so there is nothing to clear.
        if (pivot == k) continue;
        if (pivot != j + 1) {
            for (int col = 0; col < k; col++) std::swap(at(pivot, col), at(j + 1, col));
            for (int r = 0; r < k; r++) std::swap(at(r, pivot), at(r, j + 1));
        }
        const u64 inv = md.inverse(at(j + 1, j));
        for (int r = j + 2; r < k; r++) {
            const u64 u = md.mul(at(r, j), inv);
            if (!u) continue;
            for (int col = 0; col < k; col++) at(r, col) = md.sub(at(r, col), md.mul(u, at(j + 1, col)));
            // Undoes the row step from the right: subtracting u times row j+1 from row r calls for
            // adding u times column r to column j+1. Columns up to j are untouched, so the zeros
            // made so far survive.
            for (int rr = 0; rr < k; rr++) at(rr, j + 1) = md.add(at(rr, j + 1), md.mul(u, at(rr, r)));
        }
    }
    // Characteristic polynomial det(xI - H) by the recurrence over leading minors.
    std::vector<std::vector<u64>> chi(k + 1);
    chi[0] = {1};
    for (int m = 1; m <= k; m++) {
        std::vector<u64> next(m + 1, 0);
        const std::vector<u64>& prev = chi[m - 1];
        const u64 diag = at(m - 1, m - 1);
        for (int d = 0; d < m; d++) {
            next[d + 1] = md.add(next[d + 1], prev[d]);
            next[d] = md.sub(next[d], md.mul(diag, prev[d]));
        }
        // Running product of subdiagonal entries going up from row m-1; once one is zero, all
        // later terms vanish too.
        u64 product = 1;
        for (int i = 1; i < m; i++) {
            product = md.mul(product, at(m - i, m - i - 1));
            if (!product) break;
            const u64 f = md.mul(product, at(m - i - 1, m - 1));
            if (!f) continue;
            const std::vector<u64>& lower = chi[m - i - 1];
            for (size_t d = 0; d < lower.size(); d++) next[d] = md.sub(next[d], md.mul(f, lower[d]));
        }
        chi[m] = std::move(next);
    }
    // det(I + sC) = sum_j (-1)^j chi_{k-j} s^j, times det A.
    std::vector<u64> result(k + 1);
    for (int j = 0; j <= k; j++) {
        // Substituting x = -1/s reverses the coefficient order and alternates signs. For k = 1 and
        // C = (c), chi is x - c and the result is 1 + cs.
        u64 v = chi[k][k - j];
        if (j & 1) v = md.sub(0, v);
        result[j] = md.mul(v, det_a);
    }
    return result;
}

// Coefficients in s = t - 1 to coefficients in t (a Taylor shift by -1).
void shift_to_t(std::vector<u64>& poly, const Modulus& md) {
    const int n = (int)poly.size();
    // p(s) with s = t - 1: repeated synthetic division by (t - 1) ... in place.
    for (int i = 0; i < n; i++)
        for (int j = n - 2; j >= i; j--) poly[j] = md.sub(poly[j], poly[j + 1]);
}

std::string decimal_text(const mpz_t v) {
    // The size excludes the sign and the terminating null, hence the 2 extra; it may also be one
    // too large, so the text is cut at the null.
    std::string text(mpz_sizeinbase(v, 10) + 2, '\0');
    mpz_get_str(text.data(), 10, v);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

}  // namespace

std::vector<std::string> alexander_polynomial(const AlexanderInput& input) {
    if (input.crossings <= 1) return {"1"};
    const MinorParts parts = minor_parts(input);
    const int k = parts.k;
    // |coefficient| <= max over |t| = 1 of |det| <= prod of row norms <= 6^(k/2)
    const double bound_bits = 0.5 * k * std::log2(6.0) + 2;

    std::vector<mpz_t> value(k + 1);
    for (auto& v : value) mpz_init(v);
    mpz_t modulus, step, residue;
    mpz_init_set_ui(modulus, 1);
    mpz_init(step);
    mpz_init(residue);
    u64 prime = (1ull << 31) - 1;
    double have_bits = 0;
    // Each prime adds almost 31 bits. One is enough up to k = 22 (30.4 bits needed); k = 23 needs
    // 31.7 and so a second prime.
    while (have_bits < bound_bits) {
        while (!is_prime(prime)) prime -= 2;
        const Modulus md{prime};
        std::vector<u64> poly = determinant_in_s(parts, md);
        if (!poly.empty()) {
            shift_to_t(poly, md);
            // Garner: value += modulus * ((r - value) * modulus^-1 mod p)
            const u64 modulus_mod = mpz_fdiv_ui(modulus, prime);
            const u64 inv = md.inverse(modulus_mod);
            for (int j = 0; j <= k; j++) {
                const u64 current = mpz_fdiv_ui(value[j], prime);
                // With small numbers: value 3 modulo 5 and residue 1 modulo 7 give (1 - 3) * 3 = 1
                // modulo 7, so the value becomes 3 + 5 * 1 = 8.
                const u64 factor = md.mul(md.sub(poly[j], current), inv);
                mpz_addmul_ui(value[j], modulus, (unsigned long)factor);
            }
            // Must follow the loop, because every coefficient is extended with the old modulus.
            mpz_mul_ui(modulus, modulus, (unsigned long)prime);
            have_bits += std::log2((double)prime);
        }
        // Moving on even after success keeps the primes distinct, so the modulus stays invertible.
        prime -= 2;
    }
    // symmetric residues
    mpz_fdiv_q_2exp(step, modulus, 1);
    for (auto& v : value)
        if (mpz_cmp(v, step) > 0) mpz_sub(v, v, modulus);

    // Dropping low zeros divides by a power of t. The low < high tests keep at least one
    // coefficient.
    int low = 0, high = k;
    while (low < high && mpz_sgn(value[low]) == 0) low++;
    while (high > low && mpz_sgn(value[high]) == 0) high--;
    // The sum of the coefficients is the value at t = 1, whose sign decides whether all are
    // negated.
    mpz_set_ui(residue, 0);
    for (int j = low; j <= high; j++) mpz_add(residue, residue, value[j]);
    const bool negate = mpz_sgn(residue) < 0;
    std::vector<std::string> out;
    for (int j = low; j <= high; j++) {
        if (negate) mpz_neg(value[j], value[j]);
        out.push_back(decimal_text(value[j]));
    }
    // The vector does not release GMP's storage, so each number is cleared by hand.
    for (auto& v : value) mpz_clear(v);
    mpz_clear(modulus);
    mpz_clear(step);
    mpz_clear(residue);
    return out;
}

// Horner's rule from the highest coefficient down. For 1, -1, 1 at -1 the sum runs 1, -2, 3.
std::string alexander_absolute_value(const std::vector<std::string>& coefficients, long value) {
    mpz_t sum, c;
    mpz_init_set_ui(sum, 0);
    mpz_init(c);
    for (size_t i = coefficients.size(); i-- > 0;) {
        mpz_mul_si(sum, sum, value);
        mpz_set_str(c, coefficients[i].c_str(), 10);
        mpz_add(sum, sum, c);
    }
    mpz_abs(sum, sum);
    std::string out = decimal_text(sum);
    mpz_clear(sum);
    mpz_clear(c);
    return out;
}

std::string alexander_polynomial_text(const std::vector<std::string>& coefficients) {
    std::string text;
    for (size_t j = 0; j < coefficients.size(); j++) {
        std::string c = coefficients[j];
        if (c == "0") continue;
        const bool negative = c[0] == '-';
        if (negative) c.erase(0, 1);
        if (negative)
            text += '-';
        else if (!text.empty())
            text += '+';
        // A coefficient of 1 is written only as the constant term: 2, -3, 1 gives 2-3*t+t^2.
        if (j == 0 || c != "1") {
            text += c;
            if (j > 0) text += '*';
        }
        if (j > 0) text += 't';
        if (j > 1) text += '^' + std::to_string(j);
    }
    return text.empty() ? "0" : text;
}

std::string alexander_algebra_input(const std::vector<std::string>& coefficients, bool maple) {
    const std::string poly = alexander_polynomial_text(coefficients);
    // Both scripts list coefficients from the constant term up and take the determinant as the
    // absolute value at t = -1.
    if (maple)
        return "p := " + poly +
               ":\n"
               "printf(\"Plexorum poly is %a\\n\", [seq(coeff(p, t, i), i = 0 .. degree(p, t))]):\n"
               "printf(\"Plexorum Det = %a\\n\", abs(eval(p, t = -1))):\n"
               "quit:\n";
    return "p = " + poly +
           ";\n"
           "Print[\"Plexorum poly is \", CoefficientList[p, t]];\n"
           "Print[\"Plexorum Det = \", Abs[p /. t -> -1]];\n"
           "Quit[];\n";
}
