/*
 * Finds the principal axes of a run of beads: the beads are summed into an inertia tensor, Jacobi
 * rotations reduce it to its moments and unit axes, and the moments are then ranked to pick the
 * axes handed back. The solver does not sort its eigenvalues, so the ranking must follow it.
 */
#include "physics/principal_axes.h"

#include <cmath>

#include "core/output.h"
#include "model/bead_store.h"

namespace {

// g, h of a pair of elements turned by the rotation with sine s and tau.
inline void rotate_pair(double& g_slot, double& h_slot, double s, double tau) {
    const double g = g_slot, h = h_slot;
    g_slot = g - s * (h + g * tau);
    h_slot = h + s * (g - h * tau);
}

}  // namespace

bool jacobi_eigen(double* a, int n, double* d, double* v, int* rotations) {
    double b[3], z[3];
    auto A = [&](int i, int j) -> double& { return a[i * n + j]; };
    auto V = [&](int i, int j) -> double& { return v[i * n + j]; };
    for (int p = 0; p < n; p++) {
        for (int q = 0; q < n; q++) V(p, q) = p == q ? 1.0 : 0.0;
        // d is the working diagonal, b its value at the start of the sweep and z the changes
        // gathered since; adding z to b once a sweep keeps rounding errors from piling up.
        b[p] = d[p] = A(p, p);
        z[p] = 0;
    }
    *rotations = 0;
    for (int sweep = 1; sweep <= 50; sweep++) {
        double sm = 0;
        for (int p = 0; p < n - 1; p++)
            for (int q = p + 1; q < n; q++) sm += std::fabs(A(p, q));
        if (sm == 0) return true;
        // The first three sweeps skip small elements: a sum of 0.9 with n = 3 gives a threshold of
        // 0.02.
        const double threshold = sweep < 4 ? 0.2 * sm / (n * n) : 0.0;
        for (int p = 0; p < n - 1; p++) {
            for (int q = p + 1; q < n; q++) {
                // From the fifth sweep an element so small that a hundredfold of it does not
                // change either diagonal value in double precision is simply set to 0, which lets
                // the exact test for sm == 0 succeed.
                const double g = 100 * std::fabs(A(p, q));
                if (sweep > 4 && std::fabs(d[p]) + g == std::fabs(d[p]) &&
                    std::fabs(d[q]) + g == std::fabs(d[q])) {
                    A(p, q) = 0;
                } else if (std::fabs(A(p, q)) > threshold) {
                    double h = d[q] - d[p], t;
                    if (std::fabs(h) + g == std::fabs(h)) {
                        t = A(p, q) / h;
                    } else {
                        const double theta = 0.5 * h / A(p, q);
                        // The smaller root keeps the turn within 45 degrees; equal diagonal values
                        // give theta 0 and t = 1.
                        t = 1 / (std::fabs(theta) + std::sqrt(theta * theta + 1));
                        if (theta < 0) t = -t;
                    }
                    const double c = 1 / std::sqrt(t * t + 1), s = t * c, tau = s / (1 + c);
                    h = t * A(p, q);
                    z[p] -= h, z[q] += h, d[p] -= h, d[q] += h;
                    A(p, q) = 0;
                    // Three loops, since only the upper triangle is kept up and each index pair
                    // must have its row number below its column number.
                    for (int j = 0; j < p; j++) rotate_pair(A(j, p), A(j, q), s, tau);
                    for (int j = p + 1; j < q; j++) rotate_pair(A(p, j), A(j, q), s, tau);
                    for (int j = q + 1; j < n; j++) rotate_pair(A(p, j), A(q, j), s, tau);
                    for (int j = 0; j < n; j++) rotate_pair(V(j, p), V(j, q), s, tau);
                    ++*rotations;
                }
            }
        }
        for (int p = 0; p < n; p++) {
            b[p] += z[p];
            d[p] = b[p];
            z[p] = 0;
        }
    }
    return false;
}

double align_bead_range(Point& axis1, Point& axis2, int first, int last, const Point& centre) {
    double xx = 0, yy = 0, zz = 0, xy = 0, xz = 0, yz = 0;
    for (int i = first; i <= last; i++) {
        const double dx = model::bead_positions[i].x - centre.x, dy = model::bead_positions[i].y - centre.y,
                     dz = model::bead_positions[i].z - centre.z;
        xx += dy * dy + dz * dz;
        yy += dz * dz + dx * dx;
        zz += dx * dx + dy * dy;
        xy -= dx * dy;
        xz -= dx * dz;
        yz -= dy * dz;
    }
    double tensor[9] = {xx, xy, xz, xy, yy, yz, xz, yz, zz}, d[3], v[9];
    int rotations;
    if (!jacobi_eigen(tensor, 3, d, v, &rotations)) {
        report_message("!align failed for some reason");
        return 1.0;
    }
    // The indices of the largest (l), middle (u) and smallest (s) moments, 1-based.
    const double d1 = d[0], d2 = d[1], d3 = d[2];
    // Example: moments 2, 5, 3 give l = 2, u = 3, s = 1 and a return of 2.5; ties still give three
    // different indices.
    const double m = d2 > d1 ? d2 : d1;
    const bool big3 = d3 > m;
    const int l = big3 ? 3 : (d1 >= d2 ? 1 : 2);
    const int k = (d2 > d1 || big3) ? 1 : 2;
    const double e = d[k - 1];
    const bool t = (d1 >= d2 || big3) && d2 > e;
    const int m2 = t ? 2 : k;
    const double o = t ? d2 : e;
    const bool third_middle = d3 > o && !big3;
    const int u = third_middle ? 3 : m2;
    const int s = (third_middle || big3) ? ((l != 2 && u != 2) ? 2 : 1) : 3;
    point_set(axis1, v[0 * 3 + l - 1], v[1 * 3 + l - 1], v[2 * 3 + l - 1]);
    point_set(axis2, v[0 * 3 + u - 1], v[1 * 3 + u - 1], v[2 * 3 + u - 1]);
    return d[l - 1] / d[s - 1];
}

double align_link(Point& axis1, Point& axis2) {
    return align_bead_range(axis1, axis2, 0, model::bead_count - 1, Point{});
}
