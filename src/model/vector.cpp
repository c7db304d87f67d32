// The out-of-line members of the vector and matrix library: 4x4 products and
// interpolation, random vectors, planes and spheres, 2-D lines, bead positions,
// printing and two developer checks.
#include "model/vector.h"

#include <climits>
#include <cstdarg>
#include <cstring>

#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "model/bead_store.h"

using namespace model;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerRadian = 57.29577951308232;

// Writes a formatted text to standard output in one piece, in order with the
// print routine's own writes there.
__attribute__((format(printf, 1, 2))) void print_to_stdout(const char* format, ...) {
    char text[kFormatBufferSize];
    va_list ap;
    va_start(ap, format);
    // Longer text is cut at kFormatBufferSize - 1 characters; vsnprintf still ends the string.
    vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    write_text(stdout, text);
}

}  // namespace

void init_triad_and_print(Triad& t) {
    set_standard_triad(t);
    print_to_stdout("u [0] is %f\n", t.u.x);
}

void print_point(char*, const Point& p) { print_printf("%f %f %f", p.x, p.y, p.z); }

// ---------------------------------------------------------------------------
// 4x4 matrices

void matrix4_multiply(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    // This is the column-major product a * b, so b acts first on a column vector. The sums go into
    // a local because callers pass one matrix as both out and a, as matrix4_multiply_gl does;
    // writing straight to out would overwrite entries that are still to be read.
    Matrix4 r;
    for (int j = 0; j < 4; j++)
        for (int i = 0; i < 4; i++)
            r[4 * j + i] = a[i] * b[4 * j] + a[4 + i] * b[4 * j + 1] + a[8 + i] * b[4 * j + 2] +
                           a[12 + i] * b[4 * j + 3];
    out = r;
}

void matrix4_multiply_gl(Matrix4& p, const Matrix4& q) { matrix4_multiply(p, p, q); }

void matrix4_compose_transform(Matrix4& out, const Matrix4& base, const double translation[3],
                               const double rotation[3], const double scale[3]) {
    // The result is base * T * Rx * Ry * Rz * S: a point is scaled first, turned about z, then y,
    // then x, moved, and base applies last. The factors are multiplied on from the right, so
    // reordering these steps gives a different transform.
    Matrix4 m = base, t;
    t[0] = t[5] = t[10] = t[15] = 1;
    t[12] = translation[0], t[13] = translation[1], t[14] = translation[2];
    matrix4_multiply(m, m, t);
    const Point axes[3] = {x_axis, y_axis, z_axis};
    for (int a = 0; a < 3; a++) {
        matrix4_rotation_degrees(t, rotation[a], axes[a]);
        matrix4_multiply(m, m, t);
    }
    // The last rotation left off-diagonal entries in t that would otherwise mix into the scale.
    t = Matrix4{};
    t[0] = scale[0], t[5] = scale[1], t[10] = scale[2], t[15] = 1;
    matrix4_multiply(out, m, t);
}

void matrix4_from_axes(double out[16], const Point& x, const Point& y) {
    // The third column is x cross y, with no normalising: the result is a rotation only if x and y
    // are unit vectors at right angles.
    Point z{x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x};
    const Point* axes[3] = {&x, &y, &z};
    for (int j = 0; j < 3; j++) {
        out[4 * j + 0] = axes[j]->x;
        out[4 * j + 1] = axes[j]->y;
        out[4 * j + 2] = axes[j]->z;
        out[4 * j + 3] = 0;
    }
    out[12] = out[13] = out[14] = 0;
    out[15] = 1;
}

void matrix4_rotation_degrees(Matrix4& out, double degrees, const Point& axis) {
    Matrix4 r;
    r[0] = r[5] = r[10] = r[15] = 1;
    // A zero axis names no rotation, so the formula is skipped and the diagonal of ones stays. Any
    // other length is accepted, since the axis is normalised here. Positive angles follow the
    // right-hand rule: 90 degrees about z gives r[1] = 1 and r[4] = -1, which carries x onto y.
    const double len = point_length(axis);
    if (len > 0) {
        const double x = axis.x / len, y = axis.y / len, z = axis.z / len;
        const double a = degrees * (kPi / 180.0);
        const double c = std::cos(a), s = std::sin(a), k = 1 - c;
        // column-major: r[4 * column + row]
        r[0] = x * x * k + c;
        r[4] = x * y * k - z * s;
        r[8] = x * z * k + y * s;
        r[1] = y * x * k + z * s;
        r[5] = y * y * k + c;
        r[9] = y * z * k - x * s;
        r[2] = x * z * k - y * s;
        r[6] = y * z * k + x * s;
        r[10] = z * z * k + c;
    }
    out = r;
}

void interpolate_frame_matrix(Matrix4& out, const Matrix4& m0, const Matrix4& m1, double t) {
    // Blends the x and y columns, then makes them a frame again: c is the unit normal of both, b
    // is rebuilt at right angles to c and a, and a comes last from b and c. So a keeps its blended
    // direction while b gives way. Translations in m0 and m1 are not blended.
    const double s = 1 - t;
    Point a{s * m0[0] + t * m1[0], s * m0[1] + t * m1[1], s * m0[2] + t * m1[2]};
    Point b{s * m0[4] + t * m1[4], s * m0[5] + t * m1[5], s * m0[6] + t * m1[6]};
    Point c;
    point_cross(c, a, b);
    point_unit(c, c);
    point_cross(b, c, a);
    point_unit(b, b);
    point_cross(a, b, c);
    Matrix4 r;
    r[0] = a.x;
    r[1] = a.y;
    r[2] = a.z;
    r[4] = b.x;
    r[5] = b.y;
    r[6] = b.z;
    r[8] = c.x;
    r[9] = c.y;
    r[10] = c.z;
    r[15] = 1;
    out = r;
}

double interpolate_rotation_matrix(Matrix4& out, const Matrix4& m0, const Matrix4& m1, double t) {
    if (t < 1e-5) {
        interpolate_frame_matrix(out, m0, m1, t);
        return 0;
    }
    // R := m1 * m0^T: the rotation that carries m0's frame onto m1's.
    Matrix4 f = m0;
    matrix4_transpose_rotation(f);
    Matrix4 r;
    matrix4_multiply(r, m1, f);
    // The trace of a rotation by theta is 1 + 2 cos(theta). For a quarter turn about z the
    // diagonal is 0, 0, 1, so c = 0 and theta is pi / 2; t = 0.5 then turns m0 by 45 degrees.
    double c = (r[0] + r[5] + r[10] - 1) / 2;
    // Above this cosine the angle is under about 0.01 radians (0.57 degrees). The axis would come
    // from a quotient of tiny differences, so the columns are blended instead and the reported
    // angle is 0.
    if (c > 0.99995) {
        interpolate_frame_matrix(out, m0, m1, t);
        return 0;
    }
    if (c < -1) c = -1;  // rounding of a half turn
    const double theta = std::acos(c);
    const double two_sin = 2 * std::sin(theta);
    Point axis;
    if (two_sin > 1e-6) {
        // The antisymmetric part of R is sin(theta) times the axis components. For the quarter
        // turn about z, r[1] - r[4] = 1 - (-1) = 2, and dividing by two_sin = 2 gives an axis z of
        // 1.
        axis = Point{(r[6] - r[9]) / two_sin, (r[8] - r[2]) / two_sin, (r[1] - r[4]) / two_sin};
    } else {
        // Near a half turn R = 2 a a^T - I: the axis comes from the symmetric part,
        // read off the column with the largest diagonal entry.
        const int k = (r[0] >= r[5] && r[0] >= r[10]) ? 0 : (r[5] >= r[10] ? 1 : 2);
        const double col[3] = {r[4 * k] + (k == 0 ? 1 : 0), r[4 * k + 1] + (k == 1 ? 1 : 0),
                               r[4 * k + 2] + (k == 2 ? 1 : 0)};
        axis = Point{col[0], col[1], col[2]};
        point_unit(axis, axis);
    }
    Matrix4 rot;
    // Only the share t of the angle is applied, on the left of m0 because the axis was found in
    // the outer coordinates. The return value is the whole angle in radians, not the share.
    matrix4_rotation_degrees(rot, t * theta * kDegreesPerRadian, axis);
    matrix4_multiply(out, rot, m0);
    return theta;
}

void rotation_matrix_to_euler_angles(double& ax, double& ay, double& az, const Matrix4& m) {
    // Splits m as Rz(az) * Ry(ay) * Rx(ax), in which m[2] is -sin(ay). matrix4_compose_transform
    // multiplies its rotations in the opposite order, so these angles do not in general rebuild m
    // when passed to it.
    double x, y, z;
    if (m[2] > -1 && m[2] < 1) {
        y = -std::asin(m[2]);
        // Here y lies strictly between -90 and 90 degrees, so cy is positive and dividing by it
        // does not change the quadrant that atan2 picks.
        const double cy = std::cos(y);
        x = std::atan2(m[6] / cy, m[10] / cy);
        z = std::atan2(m[1] / cy, m[0] / cy);
    } else {
        // gimbal lock: only ax + az (or ax - az) is defined; az is taken as 0
        z = 0;
        if (m[2] <= -1) {
            y = kPi / 2;
            // With az = 0 and ay = 90 degrees, m[4] is sin(ax) and m[8] is cos(ax). At ay = -90
            // degrees both change sign, hence the minus signs in the other branch.
            x = std::atan2(m[4], m[8]);
        } else {
            y = -kPi / 2;
            x = std::atan2(-m[4], -m[8]);
        }
    }
    ax = x * kDegreesPerRadian;
    ay = y * kDegreesPerRadian;
    az = z * kDegreesPerRadian;
}

// ---------------------------------------------------------------------------
// Random vectors

void point_random_unit(Point& p) {
    // Points of the cube outside the unit ball are thrown away and drawn again; normalising them
    // too would favour the directions of the cube's corners. About 52 percent of the draws are
    // kept, so the number of random values used varies from call to call.
    double x, y, z;
    do {
        x = random_uniform(-1, 1);
        y = random_uniform(-1, 1);
        z = random_uniform(-1, 1);
    } while (x * x + y * y + z * z > 1);
    p = Point{x, y, z};
    point_unit(p, p);
}

void point_random_in_cube(Point& p, double h) {
    // h is half the edge of the cube, which is centred on the origin.
    const double x = random_uniform(-h, h);
    const double y = random_uniform(-h, h);
    const double z = random_uniform(-h, h);
    p = Point{x, y, z};
}

void random_direction_in_cone(Point& out, double aperture) {
    // The cone opens around +z and aperture is its full angle in radians. Equal steps in height
    // cut equal areas from a sphere, so drawing the cosine evenly spreads the directions evenly;
    // drawing the angle itself would crowd them near the axis. An aperture of pi gives the cosine
    // range 0 to 1, a half sphere.
    const double polar = std::acos(random_uniform(std::cos(aperture / 2), 1));
    const double azimuth = 2 * kPi * random_next_uniform();
    out = Point{std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar)};
}

void random_orthonormal_triad(Point& u, Point& v, Point& w) {
    Point dir;
    point_random_unit(dir);
    Point p;
    point_perpendicular(p, dir);
    point_unit(p, p);
    // p and q span the plane normal to dir, and turning by r in that plane makes u independent of
    // which perpendicular p happened to be. As v is w cross u, the triad is right-handed: u cross
    // v gives w.
    const double r = random_uniform(0, 2 * kPi);
    Point q;
    point_cross(q, dir, p);
    const double s = std::sin(r), c = std::cos(r);
    Point uu{s * q.x + c * p.x, s * q.y + c * p.y, s * q.z + c * p.z};
    w = dir;
    u = uu;
    point_cross(v, dir, uu);
}

// ---------------------------------------------------------------------------
// Triangles, planes and spheres

void triangle_unit_normal(Point& out, const Point& a, const Point& b, const Point& c) {
    // The normal points to the side from which a, b, c run counter-clockwise: (0,0,0), (1,0,0),
    // (0,1,0) give +z. Swapping two corners flips it.
    Point ab, ac, n;
    point_subtract(ab, b, a);
    point_subtract(ac, c, a);
    point_cross(n, ab, ac);
    point_unit(n, n);
    out = n;
}

void plane_through_point_matrix(double plane[4], const Matrix3& m) {
    Matrix3 k = m;
    double result[4];
    // The rows of m are three points, and the plane is A x + B y + C z + D = 0 with D = -det(m).
    // A, B and C are the determinants with that column replaced by ones. The unit points on the
    // three axes give 1, 1, 1, -1, so x + y + z = 1. The coefficients are not normalised, and
    // collinear points make all four zero.
    result[3] = -matrix3_determinant(m);
    for (int col = 0; col < 3; col++) {
        k = m;
        for (int row = 0; row < 3; row++) k[3 * row + col] = 1;
        result[col] = matrix3_determinant(k);
    }
    double4_copy(plane, result);
}

void plane_through_three_points(double plane[4], const Point& a, const Point& b, const Point& c) {
    Matrix3 m;
    const Point* rows[3] = {&a, &b, &c};
    for (int i = 0; i < 3; i++) {
        m[3 * i] = rows[i]->x;
        m[3 * i + 1] = rows[i]->y;
        m[3 * i + 2] = rows[i]->z;
    }
    plane_through_point_matrix(plane, m);
}

// Subtracting the sphere equation of p[0] from the other three removes the squared unknowns and
// leaves three linear equations. For the origin and the points at distance 2 on the axes, each
// right side is 2 and det is 8, which gives the centre (1, 1, 1) and radius sqrt(3).
double circumsphere_of_four_points(Point& centre, double& radius, const Point p[4]) {
    // The centre c satisfies (p_k - p_0) . c = (|p_k|^2 - |p_0|^2) / 2 for k = 1..3.
    Point e[3];
    double rhs[3];
    const double q0 = point_length_squared(p[0]);
    for (int k = 0; k < 3; k++) {
        point_subtract(e[k], p[k + 1], p[0]);
        rhs[k] = (point_length_squared(p[k + 1]) - q0) / 2;
    }
    // Cramer's rule with the cofactors e1 x e2, e2 x e0, e0 x e1.
    Point c12, c20, c01;
    point_cross(c12, e[1], e[2]);
    point_cross(c20, e[2], e[0]);
    point_cross(c01, e[0], e[1]);
    const double det = point_dot(e[0], c12);
    // Coplanar (or coincident) points: the volume is negligible against the edge
    // lengths, and any centre would be noise.
    const double scale = point_length(e[0]) * point_length(e[1]) * point_length(e[2]);
    // Both sides scale with the cube of the size, so the test depends on shape alone. Written as a
    // negation it also catches a NaN determinant. On this path centre is left unchanged and both
    // radius and the result are -1.
    if (!(std::fabs(det) > 1e-12 * scale)) {
        radius = -1;
        return -1;
    }
    Point c{(rhs[0] * c12.x + rhs[1] * c20.x + rhs[2] * c01.x) / det,
            (rhs[0] * c12.y + rhs[1] * c20.y + rhs[2] * c01.y) / det,
            (rhs[0] * c12.z + rhs[1] * c20.z + rhs[2] * c01.z) / det};
    const double r = point_distance(p[0], c);
    centre = c;
    radius = r;
    return r;
}

// Works in the xy-plane on the rectangle around a-b that reaches w to either side. Its border is
// half open, so neighbouring bands do not both claim a shared edge: for a = (0,0), b = (4,0) and w
// = 1 it accepts 0 < x <= 4 and -1 <= y < 1. The direction is normalised in three dimensions, so a
// z difference between a and b narrows the band.
bool point_in_segment_band(const Point& a, const Point& b, const Point& p, double w) {
    Point d;
    point_subtract(d, b, a);
    point_unit(d, d);
    const double nx = -d.y, ny = d.x;  // z x d
    auto cross2 = [](double ux, double uy, double vx, double vy) { return ux * vy - uy * vx; };
    const double amx = a.x - w * nx, amy = a.y - w * ny;  // a - w n
    const double apx = a.x + w * nx, apy = a.y + w * ny;  // a + w n
    const double bmx = b.x - w * nx, bmy = b.y - w * ny;  // b - w n
    return cross2(p.x - amx, p.y - amy, d.x, d.y) <= 0 && cross2(p.x - bmx, p.y - bmy, nx, ny) <= 0 &&
           cross2(p.x - apx, p.y - apy, d.x, d.y) > 0 && cross2(p.x - amx, p.y - amy, nx, ny) > 0;
}

// With c a unit vector perpendicular to a-b, the result has length x and leads from a to the point
// where a line from b touches the circle of radius x around a. For a distance of 2 and x = 1,
// theta is 120 degrees: 0.5 towards b plus 0.866 along c. x must not exceed the distance, or acos
// yields NaN.
void tangent_offset_vector(Point& out, const Point& a, const Point& b, const Point& c, double x) {
    Point ab;
    point_subtract(ab, a, b);
    const double len = point_length(ab);
    const double theta = kPi - std::acos(x / len);
    const double ct = std::cos(theta) / len, st = std::sin(theta);
    out = Point{x * (ct * ab.x + st * c.x), x * (ct * ab.y + st * c.y), x * (ct * ab.z + st * c.z)};
}

// ---------------------------------------------------------------------------
// Lines in the xy-plane

bool line_slope_intercept_2d(Point& out, double x1, double y1, double x2, double y2) {
    // Near-vertical lines are refused and out stays unchanged. Otherwise out.x is the negated
    // slope, so the line reads out.x * x + y = out.y: (0,1) and (1,3) give -2 and 1, which is y =
    // 2x + 1.
    if (std::fabs(x1 - x2) < 1e-7) return false;
    const double m = (y2 - y1) / (x1 - x2);
    out = Point{m, m * x1 + y1, 0};
    return true;
}

void line_coefficients_2d(Point& out, const Point& p, const Point& q) {
    double a, b;
    // Dividing by the larger difference keeps both coefficients within -1 to 1 and copes with
    // vertical lines. For (0,1) and (2,2) it gives -0.5x + y - 1 = 0. The points must differ in x
    // or y, since equal ones lead to 0/0.
    if (std::fabs(p.x - q.x) > std::fabs(p.y - q.y)) {
        b = 1;
        a = (q.y - p.y) / (p.x - q.x);
    } else {
        a = 1;
        b = (q.x - p.x) / (p.y - q.y);
    }
    out = Point{a, b, -a * p.x - b * p.y};
}

bool intersect_lines_2d(Point& out, const Point& p1, const Point& p2, const Point& q1, const Point& q2) {
    Point lp, lq;
    line_coefficients_2d(lp, p1, p2);
    line_coefficients_2d(lq, q1, q2);
    // Cramer's rule on the two line equations. The lines are unbounded, so the crossing may lie
    // outside both pairs of points. Nearly parallel lines return false with out unchanged.
    const double det = lp.x * lq.y - lq.x * lp.y;
    if (std::fabs(det) < 1e-7) return false;
    out = Point{(lp.y * lq.z - lq.y * lp.z) / det, (lq.x * lp.z - lp.x * lq.z) / det, 0};
    return true;
}

// Solves p + t d = a + s (b - a), accepting both ends of the segment and the start of the ray.
// From (0,0) along (1,0) to the segment (2,-1)-(2,1), h is 2, s is 0.5 and t is 2. h grows with
// the lengths of d and of the segment, so very short ones also count as parallel.
bool ray_crosses_segment_2d(const Point& p, const Point& d, const Point& a, const Point& b) {
    const double h = (b.y - a.y) * d.x - (b.x - a.x) * d.y;
    if (std::fabs(h) < 1e-5) return false;
    const double s = (d.x * (p.y - a.y) - d.y * (p.x - a.x)) / h;
    if (s < 0 || s > 1) return false;
    const double t = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / h;
    return t >= 0;
}

// ---------------------------------------------------------------------------
// Bead positions

bool bead_point_at_parameter(Point& out, double t) {
    // The whole part of t picks a bead and the fraction a place on the edge to its successor: 3.25
    // is a quarter of the way from bead 3 to bead_next[3]. The negated range test also refuses
    // NaN.
    const double whole = std::floor(t);
    if (!(whole >= 0 && whole < bead_count)) {
        // Converting a double beyond the int range is undefined, so the reported number is clamped
        // first, and NaN is shown as -1.
        int shown = whole != whole ? -1 : whole < INT_MIN ? INT_MIN : whole > INT_MAX ? INT_MAX : (int)whole;
        report_printf("!bad bead number of %d", shown);
        return false;
    }
    const int i = (int)whole;
    point_lerp(out, bead_positions[i], bead_positions[bead_next[i]], t - whole);
    return true;
}

// ---------------------------------------------------------------------------
// Printing

void print_labelled_point(const char* label, const Point& p) {
    print_printf("%s%.5f, %.5f, %.5f", label, p.x, p.y, p.z);
}

void print_point_line(const Point& p) { print_printf("%f %f %f\n", p.x, p.y, p.z); }

void print_point_parenthesised(const Point& p) { print_printf("(%f, %f, %f)", p.x, p.y, p.z); }

void print_point_with_length(const Point& p) {
    print_point_parenthesised(p);
    print_printf(", len = %f", point_length(p));
}

void write_point_to_file(FILE* file, const Point& p) { std::fprintf(file, " %f %f %f ", p.x, p.y, p.z); }

void print_labelled_quad(const char* label, double a, double b, double c, double d) {
    print_printf("%s: %f %f %f %f\n", label, a, b, c, d);
}

// For an orthonormal frame all three lengths and all three cross-product magnitudes print as 1.
// Handedness does not show, because only magnitudes are printed.
void print_frame_check(const Point& u, const Point& v, const Point& w) {
    print_printf("u = (%f, %f, %f) of length %f\n", u.x, u.y, u.z, point_length(u));
    print_printf("v = (%f, %f, %f) of length %f\n", v.x, v.y, v.z, point_length(v));
    print_printf("w = (%f, %f, %f) of length %f\n", w.x, w.y, w.z, point_length(w));
    Point uv, vw, wu;
    point_cross(uv, u, v);
    point_cross(vw, v, w);
    point_cross(wu, w, u);
    print_printf("mag (u X v) = %f, mag (v X w) = %f, mag (w X u) = %f\n", point_length(uv), point_length(vw),
                 point_length(wu));
}

void print_velocity_debug(double x, double v) {
    print_to_stdout("v %f ", v);
    print_to_stdout("mv %f %f", x * v, v);
}

// ---------------------------------------------------------------------------
// Developer checks

namespace {

// Stops after the newline or at the end of the file, so a short file cannot make it loop forever.
void skip_line(FILE* f) {
    int c;
    while ((c = std::fgetc(f)) != EOF && c != '\n') {
    }
}

}  // namespace

// Draws one ray from two data files as a coloured line, by running commands as text. If either
// file cannot be opened it returns before touching the current link.
void show_rays_from_triad_file() {
    FILE* triad_file = nullptr;
    FILE* ray_file = nullptr;
    if (!open_file_on_path_quietly("rtriad.k", "r", &triad_file)) return;
    if (!open_file_on_path_quietly("rays.dat", "r", &ray_file)) {
        std::fclose(triad_file);
        return;
    }
    double rows[3][3] = {};
    // Each row of numbers is preceded by one line that is skipped; the second skip drops the rest
    // of the row's own line. A row that cannot be read ends the loop, and later rows stay zero.
    for (auto& row : rows) {
        skip_line(triad_file);
        if (std::fscanf(triad_file, "%lf%lf%lf", &row[0], &row[1], &row[2]) != 3) break;
        skip_line(triad_file);
    }
    std::fclose(triad_file);
    print_printf("rotated triad: (%f, %f, %f), (%f, %f, %f), (%f, %f, %f)\n", rows[0][0], rows[0][1],
                 rows[0][2], rows[1][0], rows[1][1], rows[1][2], rows[2][0], rows[2][1], rows[2][2]);
    char kind = 0;
    double px = 0, py = 0, pz = 0;
    // Only the first record is used, and its letter must be the very first character, as %c does
    // not skip blanks. An incomplete record clears kind, which leads to the error message below,
    // though the line is still drawn.
    const int got = std::fscanf(ray_file, "%c%lf%lf%lf", &kind, &px, &py, &pz);
    std::fclose(ray_file);
    if (got != 4) kind = 0;
    // the segment R (P -+ 1.08 z) with R the matrix of the rows read
    Point ends[2];
    for (int e = 0; e < 2; e++) {
        const double q[3] = {px, py, pz + (e == 0 ? -1.08 : 1.08)};
        double r[3];
        for (int i = 0; i < 3; i++) r[i] = rows[i][0] * q[0] + rows[i][1] * q[1] + rows[i][2] * q[2];
        ends[e] = Point{r[0], r[1], r[2]};
    }
    // Clears the link first, so the new line becomes component 0, the one the mcyl commands name.
    execute_command_string("delete all");
    char line[kFormatBufferSize];
    std::snprintf(line, sizeof line, "line %f %f %f %f %f %f", ends[0].x, ends[0].y, ends[0].z, ends[1].x,
                  ends[1].y, ends[1].z);
    execute_command_string(line);
    if (kind == 'i') {
        print_output_text("isolated clasp\n");
        execute_command_string("colour all red");
        execute_command_string("mcyl 0 .07");
    } else if (kind == 'n') {
        print_output_text("normal crossing\n");
        execute_command_string("colour all green");
        execute_command_string("mcyl 0 .07");
    } else {
        report_message("error!!!");
    }
}

namespace {

// The 20 vertices of a regular dodecahedron on the unit sphere (ten antipodal
// pairs, neighbours at dot product sqrt(5)/3), turned so that the first one is
// (-0.785028, -0.563652, -0.256960).
void dodecahedron_directions(Point out[20]) {
    // The vertices are the eight cube corners plus the cyclic permutations of (0, +-1/phi, +-phi).
    // As 1/phi^2 + phi^2 = 3, all lie at distance sqrt(3), so normalising keeps the shape.
    const double phi = (1 + std::sqrt(5.0)) / 2, iphi = 1 / phi;
    Point base[20];
    int n = 0;
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2)
            for (int sz = -1; sz <= 1; sz += 2) base[n++] = Point{(double)sx, (double)sy, (double)sz};
    for (int s1 = -1; s1 <= 1; s1 += 2)
        for (int s2 = -1; s2 <= 1; s2 += 2) {
            base[n++] = Point{0, s1 * iphi, s2 * phi};
            base[n++] = Point{s1 * iphi, s2 * phi, 0};
            base[n++] = Point{s1 * phi, 0, s2 * iphi};
        }
    for (Point& p : base) point_unit(p, p);
    // the rotation carrying base[0] onto the target, about their common normal
    Point target{-0.785028, -0.563652, -0.256960};
    point_unit(target, target);
    Point axis;
    point_cross(axis, base[0], target);
    // The length has to be read before the axis is normalised: it is the sine of the turning
    // angle, and atan2 takes it with the cosine to get the full angle.
    const double s = point_length(axis), c = point_dot(base[0], target);
    point_unit(axis, axis);
    Matrix4 rot;
    matrix4_rotation_degrees(rot, std::atan2(s, c) * kDegreesPerRadian, axis);
    for (int i = 0; i < 20; i++) {
        Point q = base[i];
        matrix4_transform_point(out[i], rot, q);
    }
}

}  // namespace

// Checks by eye that point_random_unit is even: every sample goes to the nearest dodecahedron
// vertex, and the regions around the vertices are equal in area. The default of 1000 samples
// should put about 50 in each bin.
void test_random_unit_vector_bins(int n, int given) {
    if (given < 1) n = 1000;
    Point directions[20];
    dodecahedron_directions(directions);
    int bins[20] = {};
    int total = 0;
    for (int k = 0; k < n; k++) {
        Point p;
        point_random_unit(p);
        int best = 0;
        double best_dot = point_dot(p, directions[0]);
        for (int i = 1; i < 20; i++) {
            const double d = point_dot(p, directions[i]);
            // The vertices are unit vectors, so the largest dot product marks the nearest one; on
            // a tie the lower index wins.
            if (d > best_dot) {
                best_dot = d;
                best = i;
            }
        }
        bins[best]++;
        total++;
    }
    for (int i = 0; i < 20; i++) print_printf("%2d: %d\n", i, bins[i]);
    print_printf("   ----------\n   %d\n", total);
}
