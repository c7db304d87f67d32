#include "physics/exact_sign.h"

#include <gmp.h>

#include <cfloat>
#include <cmath>

namespace {

// A rational, freed on leaving its scope.
struct Rational {
    mpq_t v;
    Rational() { mpq_init(v); }
    explicit Rational(double d) {
        mpq_init(v);
        mpq_set_d(v, d);
    }
    ~Rational() { mpq_clear(v); }
    Rational(const Rational&) = delete;
    Rational& operator=(const Rational&) = delete;
};

// (a1 - a0) x (b1 - b0) exactly, into out.
void exact_cross(Rational& out, double a0x, double a0y, double a1x, double a1y, double b0x, double b0y,
                 double b1x, double b1y) {
    Rational ax(a1x), ay(a1y), bx(b1x), by(b1y), t(a0x), p, q;
    mpq_sub(ax.v, ax.v, t.v);
    mpq_set_d(t.v, a0y);
    mpq_sub(ay.v, ay.v, t.v);
    mpq_set_d(t.v, b0x);
    mpq_sub(bx.v, bx.v, t.v);
    mpq_set_d(t.v, b0y);
    mpq_sub(by.v, by.v, t.v);
    mpq_mul(p.v, ax.v, by.v);
    mpq_mul(q.v, ay.v, bx.v);
    mpq_sub(out.v, p.v, q.v);
}

// The coefficients of e^0, e^1 and e^3 of a perturbed cross product (that of e^2 and e^4
// are zero).
void perturbed_cross(Rational (&k)[3], const DepthPoint& a0, const DepthPoint& a1, const DepthPoint& b0,
                     const DepthPoint& b1) {
    exact_cross(k[0], a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y);
    exact_cross(k[1], a0.x, a0.h, a1.x, a1.h, b0.x, b0.h, b1.x, b1.h);
    exact_cross(k[2], a0.h, a0.y, a1.h, a1.y, b0.h, b0.y, b1.h, b1.y);
}

constexpr int kOrders = 7;  // terms e^0 .. e^6 of a quotient's series
constexpr int kPower[3] = {0, 1, 3};

// The series of the crossing fraction along a of edge b: (b0 - a0) x (b1 - b0) divided by
// (a1 - a0) x (b1 - b0), both polynomials in e, from the lowest order of the divisor on.
// False when the divisor vanishes identically.
bool fraction_series(Rational (&t)[kOrders], const DepthPoint& a0, const DepthPoint& a1, const DepthPoint& b0,
                     const DepthPoint& b1) {
    Rational nk[3], dk[3];
    perturbed_cross(nk, a0, b0, b0, b1);
    perturbed_cross(dk, a0, a1, b0, b1);
    Rational n[kOrders + 3], d[kOrders + 3];
    for (int j = 0; j < 3; j++) {
        mpq_set(n[kPower[j]].v, nk[j].v);
        mpq_set(d[kPower[j]].v, dk[j].v);
    }
    int m = 0;
    while (m <= 3 && mpq_sgn(d[m].v) == 0) m++;
    if (m > 3) return false;
    // with e^m divided out: t = n' / d', n'_k = sum_j d'_j t_(k-j)
    Rational acc, prod;
    for (int k = 0; k < kOrders; k++) {
        if (k + m < kOrders + 3)
            mpq_set(acc.v, n[k + m].v);
        else
            mpq_set_ui(acc.v, 0, 1);
        for (int j = 1; j <= k; j++) {
            if (j + m >= kOrders + 3 || mpq_sgn(d[j + m].v) == 0) continue;
            mpq_mul(prod.v, d[j + m].v, t[k - j].v);
            mpq_sub(acc.v, acc.v, prod.v);
        }
        mpq_div(t[k].v, acc.v, d[m].v);
    }
    return true;
}

}  // namespace

int exact_cross_sign(double a0x, double a0y, double a1x, double a1y, double b0x, double b0y, double b1x,
                     double b1y) {
    const double p = (a1x - a0x) * (b1y - b0y);
    const double q = (a1y - a0y) * (b1x - b0x);
    const double det = p - q;
    // each difference and product is rounded once and the subtraction once more: four
    // roundings of at most half an ulp, bounded well by 4 eps of the terms' size
    const double bound = 4 * DBL_EPSILON * (std::fabs(p) + std::fabs(q));
    if (det > bound) return 1;
    if (det < -bound) return -1;
    if (!std::isfinite(det)) return det > 0 ? 1 : det < 0 ? -1 : 0;
    Rational exact;
    exact_cross(exact, a0x, a0y, a1x, a1y, b0x, b0y, b1x, b1y);
    return mpq_sgn(exact.v);
}

int perturbed_cross_sign(const DepthPoint& a0, const DepthPoint& a1, const DepthPoint& b0,
                         const DepthPoint& b1) {
    if (int s = exact_cross_sign(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y)) return s;
    if (int s = exact_cross_sign(a0.x, a0.h, a1.x, a1.h, b0.x, b0.h, b1.x, b1.h)) return s;
    return exact_cross_sign(a0.h, a0.y, a1.h, a1.y, b0.h, b0.y, b1.h, b1.y);
}

int compare_perturbed_crossings(const DepthPoint& a0, const DepthPoint& a1, const DepthPoint& b0,
                                const DepthPoint& b1, const DepthPoint& c0, const DepthPoint& c1) {
    Rational tb[kOrders], tc[kOrders];
    if (!fraction_series(tb, a0, a1, b0, b1) || !fraction_series(tc, a0, a1, c0, c1)) return 0;
    for (int k = 0; k < kOrders; k++) {
        const int c = mpq_cmp(tb[k].v, tc[k].v);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    return 0;
}

double perturbed_crossing_fraction(const DepthPoint& a0, const DepthPoint& a1, const DepthPoint& b0,
                                   const DepthPoint& b1) {
    Rational t[kOrders];
    if (!fraction_series(t, a0, a1, b0, b1)) return 0;
    const double f = mpq_get_d(t[0].v);
    return f < 0 ? 0 : f > 1 ? 1 : f;
}
