// Segment distances and intersection tests.
#include "model/segment.h"

#include "core/output.h"

double closest_point_on_segment(Point& out, const Point& p, const Point& a, const Point& b) {
    Point ab;
    point_subtract(ab, b, a);
    const double len2 = point_length_squared(ab);
    Point q;
    if (len2 < 1e-7) {
        q = a;
    } else {
        const double e = (p.x - a.x) * ab.x + (p.y - a.y) * ab.y + (p.z - a.z) * ab.z;
        if (e > len2)
            q = b;
        else if (e < 0)
            q = a;
        else {
            const double f = e / len2;
            q = Point{a.x + f * ab.x, a.y + f * ab.y, a.z + f * ab.z};
        }
    }
    const double d = point_distance(q, p);
    out = q;
    return d;
}

double point_segment_distance(const Point& p, const Point& a, const Point& b) {
    Point q;
    return closest_point_on_segment(q, p, a, b);
}

namespace {

inline double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

// Below this value of (d1 x d2)^2 / (|d1|^2 |d2|^2), the squared sine of the
// angle between the segments, the two lines count as parallel: their common
// perpendicular is then ill-conditioned and the answer is taken from the
// boundary alone, where it is attained for parallel segments anyway.
constexpr double kParallelSineSquared = 1e-14;

// The nearest points of a0 + s d1 and b0 + t d2 over 0 <= s, t <= 1.
//
// The squared distance is a convex quadratic in (s, t). When the lines are not
// parallel and their common perpendicular lands inside both segments, that is
// the answer. Otherwise the minimum lies on the boundary of the parameter square,
// and on each of its four sides it is a clamped point-to-segment projection: the
// best of those four is exact for every configuration, including parallel,
// collinear and zero-length segments.
struct SegmentParameters {
    double s, t;
};

inline SegmentParameters nearest_parameters(const Point& a0, const Point& a1, const Point& b0,
                                            const Point& b1) {
    const double d1x = a1.x - a0.x, d1y = a1.y - a0.y, d1z = a1.z - a0.z;
    const double d2x = b1.x - b0.x, d2y = b1.y - b0.y, d2z = b1.z - b0.z;
    const double rx = a0.x - b0.x, ry = a0.y - b0.y, rz = a0.z - b0.z;
    const double A = d1x * d1x + d1y * d1y + d1z * d1z;  // |d1|^2
    const double E = d2x * d2x + d2y * d2y + d2z * d2z;  // |d2|^2
    const double B = d1x * d2x + d1y * d2y + d1z * d2z;  // d1 . d2
    const double C = d1x * rx + d1y * ry + d1z * rz;     // d1 . r
    const double F = d2x * rx + d2y * ry + d2z * rz;     // d2 . r
    const double denom = A * E - B * B;                  // |d1 x d2|^2
    if (denom > kParallelSineSquared * A * E) {
        const double s = (B * F - C * E) / denom, t = (A * F - B * C) / denom;
        if (s >= 0 && s <= 1 && t >= 0 && t <= 1) return {s, t};
    }
    // Sides of the parameter square, in this order (a later one must be strictly
    // nearer): b0 onto a, b1 onto a, a0 onto b, a1 onto b.
    const double ia = A > 0 ? 1 / A : 0, ie = E > 0 ? 1 / E : 0;
    const double cand_s[4] = {clamp01(-C * ia), clamp01((B - C) * ia), 0, 1};
    const double cand_t[4] = {0, 1, clamp01(F * ie), clamp01((B + F) * ie)};
    double best = 0, bs = 0, bt = 0;
    for (int k = 0; k < 4; k++) {
        const double s = cand_s[k], t = cand_t[k];
        const double x = rx + s * d1x - t * d2x, y = ry + s * d1y - t * d2y, z = rz + s * d1z - t * d2z;
        const double d2 = x * x + y * y + z * z;
        if (k == 0 || d2 < best) {
            best = d2;
            bs = s;
            bt = t;
        }
    }
    return {bs, bt};
}

// a0 + s (a1 - a0), exactly a1 at s = 1.
inline void point_on_segment(Point& out, const Point& a0, const Point& a1, double s) {
    if (s == 1) {
        out = a1;
        return;
    }
    out.x = a0.x + s * (a1.x - a0.x);
    out.y = a0.y + s * (a1.y - a0.y);
    out.z = a0.z + s * (a1.z - a0.z);
}

}  // namespace

double segment_segment_distance(const Point& a0, const Point& a1, const Point& b0, const Point& b1, Point& pa,
                                Point& pb) {
    const SegmentParameters st = nearest_parameters(a0, a1, b0, b1);
    Point p, q;
    point_on_segment(p, a0, a1, st.s);
    point_on_segment(q, b0, b1, st.t);
    pa = p;
    pb = q;
    return point_distance(p, q);
}

double segment_segment_distance(const Point& a0, const Point& a1, const Point& b0, const Point& b1) {
    Point pa, pb;
    return segment_segment_distance(a0, a1, b0, b1, pa, pb);
}

// ---------------------------------------------------------------------------
// Counted box prefilter

namespace {
SegmentPrefilterCounts prefilter_counts;
}

const SegmentPrefilterCounts& segment_prefilter_counts() { return prefilter_counts; }

void reset_segment_prefilter_counts() { prefilter_counts = SegmentPrefilterCounts{}; }

double segment_distance_if_boxes_near_counted(const Point& a0, const Point& a1, const Point& b0,
                                              const Point& b1, Point& pa, Point& pb) {
    SegmentPrefilterCounts& n = prefilter_counts;
    n.calls++;
    const double c = prm::close;
    const double a_lo[3] = {std::min(a0.x, a1.x), std::min(a0.y, a1.y), std::min(a0.z, a1.z)};
    const double a_hi[3] = {std::max(a0.x, a1.x), std::max(a0.y, a1.y), std::max(a0.z, a1.z)};
    const double b_lo[3] = {std::min(b0.x, b1.x), std::min(b0.y, b1.y), std::min(b0.z, b1.z)};
    const double b_hi[3] = {std::max(b0.x, b1.x), std::max(b0.y, b1.y), std::max(b0.z, b1.z)};
    int rejected_by = -1;
    for (int axis = 0; axis < 3 && rejected_by < 0; axis++) {
        if (a_lo[axis] - b_hi[axis] > c)
            rejected_by = 2 * axis;
        else if (b_lo[axis] - a_hi[axis] > c)
            rejected_by = 2 * axis + 1;
    }
    if (rejected_by >= 0)
        n.rejected[rejected_by]++;
    else
        n.passed++;
    if (n.calls % 100 == 0)
        print_printf("%lld %lld %lld %lld %lld %lld %lld\n", n.rejected[0], n.rejected[1], n.rejected[2],
                     n.rejected[3], n.rejected[4], n.rejected[5], n.passed);
    if (rejected_by >= 0) return kFarSegmentDistance;
    return segment_segment_distance(a0, a1, b0, b1, pa, pb);
}

// ---------------------------------------------------------------------------

double segment_distance_by_sampling(const Point& a0, const Point& a1, const Point& b0, const Point& b1,
                                    Point& pa, Point& pb, int n) {
    pa = a0;
    pb = b0;
    double best = point_distance(b0, a0);
    Point u, v;
    point_subtract(u, a1, a0);
    point_subtract(v, b1, b0);
    const double la = point_length(u), lb = point_length(v);
    if (!(la > 0 && lb > 0) || n < 1) return best;
    point_unit(u, u);
    point_unit(v, v);
    for (int i = 0;; i++) {
        const double s = i * la / n;
        if (!(s < la)) break;
        const Point p{a0.x + s * u.x, a0.y + s * u.y, a0.z + s * u.z};
        for (int j = 0;; j++) {
            const double t = j * lb / n;
            if (!(t < lb)) break;
            const Point q{b0.x + t * v.x, b0.y + t * v.y, b0.z + t * v.z};
            const double d = point_distance(p, q);
            if (d < best) {
                best = d;
                pa = p;
                pb = q;
            }
        }
    }
    return best;
}

void closest_points_on_segments_2d(const Point& a0, const Point& da, const Point& b0, const Point& db,
                                   double& s, double& t, double la, double lb) {
    const Point a1{a0.x + la * da.x, a0.y + la * da.y, 0};
    const Point b1{b0.x + lb * db.x, b0.y + lb * db.y, 0};
    // squared xy distance between a0 + ps da and b0 + pt db
    auto dist2 = [&](double ps, double pt) {
        const double x = a0.x + ps * da.x - b0.x - pt * db.x, y = a0.y + ps * da.y - b0.y - pt * db.y;
        return x * x + y * y;
    };
    double bs = 0, bt = 0, best = dist2(0, 0);
    auto consider = [&](double ps, double pt) {
        const double d = dist2(ps, pt);
        if (d < best) {
            best = d;
            bs = ps;
            bt = pt;
        }
    };
    const double m = (b0.x - a0.x) * da.x + (b0.y - a0.y) * da.y;
    if (m >= 0 && m <= la) consider(m, 0);
    const double r = (b1.x - a0.x) * da.x + (b1.y - a0.y) * da.y;
    if (r >= 0 && r <= la) consider(r, lb);
    const double q = (a0.x - b0.x) * db.x + (a0.y - b0.y) * db.y;
    if (q >= 0 && q <= lb) consider(0, q);
    const double w = (a1.x - b0.x) * db.x + (a1.y - b0.y) * db.y;
    if (w >= 0 && w <= lb) consider(la, w);
    consider(0, lb);
    consider(la, lb);
    consider(la, 0);
    s = bs;
    t = bt;
}

int segments_intersect_2d(const Point& a0, const Point& a1, const Point& b0, const Point& b1, Point* hit,
                          double* ta, double* tb) {
    if (std::max(a0.x, a1.x) < std::min(b0.x, b1.x) || std::max(b0.x, b1.x) < std::min(a0.x, a1.x) ||
        std::max(a0.y, a1.y) < std::min(b0.y, b1.y) || std::max(b0.y, b1.y) < std::min(a0.y, a1.y))
        return 0;
    Point u, v;
    point_subtract(u, a1, a0);
    point_subtract(v, b1, b0);
    const double l = point_length(u), m = point_length(v);
    if (l == 0 || m == 0) return 0;
    point_scale(u, u, 1 / l);
    point_scale(v, v, 1 / m);
    const double c = u.x * v.y - v.x * u.y;
    if (c == 0) return 0;
    const double along_b = (u.x * (a0.y - b0.y) - u.y * (a0.x - b0.x)) / c;
    if (tb) *tb = along_b;
    if (along_b < 0 || along_b > m) return 0;
    // a0 + ta u = b0 + tb v, solved for ta with the same determinant
    const double along_a = ((b0.x - a0.x) * v.y - (b0.y - a0.y) * v.x) / c;
    if (along_a < 0 || along_a > l) return 0;
    if (ta) *ta = along_a;
    if (hit) *hit = Point{a0.x + along_a * u.x, a0.y + along_a * u.y, a0.z + along_a * u.z};
    return 1;
}

bool segments_cross_2d(const double a0[2], const double a1[2], const double b0[2], const double b1[2]) {
    for (int k = 0; k < 2; k++)
        if (std::max(a0[k], a1[k]) < std::min(b0[k], b1[k]) ||
            std::max(b0[k], b1[k]) < std::min(a0[k], a1[k]))
            return false;
    const double dax = a1[0] - a0[0], day = a1[1] - a0[1];
    const double dbx = b1[0] - b0[0], dby = b1[1] - b0[1];
    const double Dx = (b0[0] + b1[0]) - (a0[0] + a1[0]), Dy = (b0[1] + b1[1]) - (a0[1] + a1[1]);
    const double ba = std::fabs(dbx * day - dby * dax);  // |db x da|
    if (std::fabs(dbx * Dy - dby * Dx) > ba) return false;
    return std::fabs(dax * Dy - day * Dx) <= ba;
}

void line_through_two_points_2d(double& m, double& k, double x1, double y1, double x2, double y2) {
    const double slope = (y2 - y1) / (x1 - x2);
    m = slope;
    k = slope * x1 + y1;
}

int32_t greatest_common_divisor(int32_t a, int32_t b) {
    while (b != 0) {
        // x rem -1 is 0; computing it would trap for the most negative x
        const int32_t r = b == -1 ? 0 : a % b;
        a = b;
        b = r;
    }
    return a;
}

void print_percentage(double part, double whole) {
    if (whole > 0) print_printf("- %.0f%% \t", part / whole * 100);
}
