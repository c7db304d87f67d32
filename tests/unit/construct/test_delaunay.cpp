// The Delaunay triangulation against a brute-force empty-circumcircle test and the
// count 2n - 2 - h from an independent convex hull; squares, collinear points and
// duplicates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "construct/delaunay.h"

namespace {

int hull_size(const std::vector<double>& c) {
    // monotone chain, collinear points on the hull not counted
    const int n = static_cast<int>(c.size() / 2);
    std::vector<int> ids(n);
    for (int i = 0; i < n; i++) ids[i] = i;
    std::sort(ids.begin(), ids.end(), [&](int a, int b) {
        return c[2 * a] != c[2 * b] ? c[2 * a] < c[2 * b] : c[2 * a + 1] < c[2 * b + 1];
    });
    auto cross = [&](int o, int a, int b) {
        return (c[2 * a] - c[2 * o]) * (c[2 * b + 1] - c[2 * o + 1]) -
               (c[2 * a + 1] - c[2 * o + 1]) * (c[2 * b] - c[2 * o]);
    };
    std::vector<int> h(2 * n);
    int k = 0;
    for (int i = 0; i < n; i++) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], ids[i]) <= 0) k--;
        h[k++] = ids[i];
    }
    for (int i = n - 2, t = k + 1; i >= 0; i--) {
        while (k >= t && cross(h[k - 2], h[k - 1], ids[i]) <= 0) k--;
        h[k++] = ids[i];
    }
    return k - 1;
}

TEST(Delaunay, RandomPointsHaveEmptyCircumcircles) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-10, 10);
    for (int n : {3, 10, 100, 500}) {
        std::vector<double> c(2 * n);
        for (double& v : c) v = u(rng);
        DelaunayTriangulation d;
        d.triangulate(c);
        ASSERT_TRUE(d.ok) << n;
        EXPECT_EQ(static_cast<int>(d.triangle_count()), 2 * n - 2 - hull_size(c)) << n;
        const std::vector<int>& t = d.triangles;
        for (size_t k = 0; k < t.size(); k += 3) {
            const double ax = c[2 * t[k]], ay = c[2 * t[k] + 1], bx = c[2 * t[k + 1]],
                         by = c[2 * t[k + 1] + 1], cx = c[2 * t[k + 2]], cy = c[2 * t[k + 2] + 1];
            const double dd = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
            const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                               (cx * cx + cy * cy) * (ay - by)) /
                              dd;
            const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                               (cx * cx + cy * cy) * (bx - ax)) /
                              dd;
            const double r2 = (ax - ux) * (ax - ux) + (ay - uy) * (ay - uy);
            for (int p = 0; p < n; p++) {
                const double d2 =
                    (c[2 * p] - ux) * (c[2 * p] - ux) + (c[2 * p + 1] - uy) * (c[2 * p + 1] - uy);
                EXPECT_GE(d2, r2 * (1 - 1e-9)) << "point " << p << " inside triangle " << k / 3;
            }
        }
    }
}

TEST(Delaunay, SquareCollinearAndDuplicates) {
    DelaunayTriangulation d;
    d.triangulate({0, 0, 1, 0, 1, 1, 0, 1});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.triangle_count(), 2u);
    d.triangulate({0, 0, 1, 1, 2, 2, 3, 3});
    EXPECT_FALSE(d.ok);
    d.triangulate({0, 0, 1});
    EXPECT_FALSE(d.ok);
    // a repeated point is skipped: no face uses one of its copies
    d.triangulate({0, 0, 1, 0, 1, 1, 0, 1, 1, 1});
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.triangle_count(), 2u);
    const std::vector<int>& t = d.triangles;
    const bool uses2 = std::count(t.begin(), t.end(), 2) > 0, uses4 = std::count(t.begin(), t.end(), 4) > 0;
    EXPECT_NE(uses2, uses4);
}

}  // namespace
