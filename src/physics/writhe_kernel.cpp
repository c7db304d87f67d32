// The inner loop of the exact Gauss integral, built with -O3 -ffast-math -fopenmp-simd
// (see CMakeLists.txt) so that the loop runs on vector lanes with the C library's
// vector inverse sine; with GCC an AVX2 clone is chosen at run time where the processor
// has it. The not-a-number rule of the scalar steps becomes a mask: a pair counts only
// when its four dot products lie in [-1, 1], and a zero cross product stays zero.
#include <cmath>

#include "physics/writhe.h"

// Clang (the fuzz build) has no vector inverse sine here and would warn that the loop
// stays scalar: it gets neither the clones nor the loop pragma.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define GAUSS_KERNEL_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define GAUSS_KERNEL_CLONES
#endif
#if defined(__clang__)
#define GAUSS_KERNEL_SIMD
#else
#define GAUSS_KERNEL_SIMD _Pragma("omp simd reduction(+ : total, signed_total)")
#endif

namespace {

inline double inverse_length(double x, double y, double z) {
    const double l2 = x * x + y * y + z * z;
    return l2 > 0 ? 1 / std::sqrt(l2) : 0.0;
}

}  // namespace

GAUSS_KERNEL_CLONES
void gauss_exact_row(const GaussEdgeArrays& edges, int i, int begin, int end, double* abs_sum,
                     double* signed_sum) {
    const double p1x = edges.x1[i], p1y = edges.y1[i], p1z = edges.z1[i];
    const double p2x = edges.x2[i], p2y = edges.y2[i], p2z = edges.z2[i];
    const double t1x = p2x - p1x, t1y = p2y - p1y, t1z = p2z - p1z;
    const double* __restrict x3 = edges.x1;
    const double* __restrict y3 = edges.y1;
    const double* __restrict z3 = edges.z1;
    const double* __restrict x4 = edges.x2;
    const double* __restrict y4 = edges.y2;
    const double* __restrict z4 = edges.z2;
    double total = 0, signed_total = 0;
    GAUSS_KERNEL_SIMD
    for (int j = begin; j < end; j++) {
        const double r13x = x3[j] - p1x, r13y = y3[j] - p1y, r13z = z3[j] - p1z;
        const double r14x = x4[j] - p1x, r14y = y4[j] - p1y, r14z = z4[j] - p1z;
        const double r24x = x4[j] - p2x, r24y = y4[j] - p2y, r24z = z4[j] - p2z;
        const double r23x = x3[j] - p2x, r23y = y3[j] - p2y, r23z = z3[j] - p2z;
        // m1 = r13 x r14, m2 = r14 x r24, m3 = r24 x r23, m4 = r23 x r13, made unit
        double m1x = r13y * r14z - r13z * r14y, m1y = r13z * r14x - r13x * r14z,
               m1z = r13x * r14y - r13y * r14x;
        double m2x = r14y * r24z - r14z * r24y, m2y = r14z * r24x - r14x * r24z,
               m2z = r14x * r24y - r14y * r24x;
        double m3x = r24y * r23z - r24z * r23y, m3y = r24z * r23x - r24x * r23z,
               m3z = r24x * r23y - r24y * r23x;
        double m4x = r23y * r13z - r23z * r13y, m4y = r23z * r13x - r23x * r13z,
               m4z = r23x * r13y - r23y * r13x;
        const double k1 = inverse_length(m1x, m1y, m1z), k2 = inverse_length(m2x, m2y, m2z);
        const double k3 = inverse_length(m3x, m3y, m3z), k4 = inverse_length(m4x, m4y, m4z);
        m1x *= k1, m1y *= k1, m1z *= k1;
        m2x *= k2, m2y *= k2, m2z *= k2;
        m3x *= k3, m3y *= k3, m3z *= k3;
        m4x *= k4, m4y *= k4, m4z *= k4;
        const double d1 = m1x * m2x + m1y * m2y + m1z * m2z;
        const double d2 = m2x * m3x + m2y * m3y + m2z * m3z;
        const double d3 = m3x * m4x + m3y * m4y + m3z * m4z;
        const double d4 = m4x * m1x + m4y * m1y + m4z * m1z;
        const bool valid =
            std::fabs(d1) <= 1 && std::fabs(d2) <= 1 && std::fabs(d3) <= 1 && std::fabs(d4) <= 1;
        const double omega = valid ? std::asin(valid ? d1 : 0.0) + std::asin(valid ? d2 : 0.0) +
                                         std::asin(valid ? d3 : 0.0) + std::asin(valid ? d4 : 0.0)
                                   : 0.0;
        // s = ((p4 - p3) x (p2 - p1)) . r13
        const double t2x = x4[j] - x3[j], t2y = y4[j] - y3[j], t2z = z4[j] - z3[j];
        const double s =
            (t2y * t1z - t2z * t1y) * r13x + (t2z * t1x - t2x * t1z) * r13y + (t2x * t1y - t2y * t1x) * r13z;
        const double sign = (s > 0 ? 1.0 : 0.0) - (s < 0 ? 1.0 : 0.0);
        total += omega;
        signed_total += sign * omega;
    }
    *abs_sum += total;
    *signed_sum += signed_total;
}
