// Three-dimensional points, vectors, frames and 4x4 transforms.
//
// Conventions of every helper here:
// - the output comes first, then the inputs; numeric results are returned;
// - every helper may be called in place: the output may be one of the inputs
//   (p := p + q, c := c x d); results are computed before anything is written;
// - 1e-5 is the tolerance of the tests for zero, parallel, nearly equal and of
//   box overlap; a unit vector has a length in [0.99999, 1.00001];
// - normalising a zero vector leaves the output as it was (never zero, never
//   NaN); helpers that normalise an intermediate keep it unnormalised when its
//   length is 0.
// The inline helpers allocate nothing and check nothing beyond what is stated.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "core/random.h"  // Matrix3, round_to_int

struct Point {
    double x = 0, y = 0, z = 0;
};

// Lattice and grid sites.
struct IntPoint {
    int32_t x = 0, y = 0, z = 0;
};

// File and OpenGL exchange.
struct FloatPoint {
    float x = 0, y = 0, z = 0;
};

// A frame of three axes.
struct Triad {
    Point u, v, w;
};

// Sixteen doubles in OpenGL column-major order: element (row i, column j) is at
// index 4 * j + i; columns 0..2 hold the axes, column 3 the translation.
struct Matrix4 {
    double m[16] = {};
    double& operator[](int i) { return m[i]; }
    const double& operator[](int i) const { return m[i]; }
    double* data() { return m; }
    const double* data() const { return m; }
};

// A plane A x + B y + C z + D = 0 is four doubles {A, B, C, D} (the layout
// glClipPlane takes).

inline constexpr Point x_axis{1, 0, 0};
inline constexpr Point y_axis{0, 1, 0};
inline constexpr Point z_axis{0, 0, 1};
inline constexpr Point default_triad_u{1, 0, 0};
inline constexpr Point default_triad_v{0, 1, 0};
inline constexpr Point default_triad_w{0, 0, 1};

inline constexpr double kVectorTolerance = 1e-5;

// ---------------------------------------------------------------------------
// Construction, copying and conversion

inline void point_set(Point& p, double x, double y, double z) {
    p.x = x;
    p.y = y;
    p.z = z;
}
inline void point_zero(Point& p) {
    p.x = 0;
    p.y = 0;
    p.z = 0;
}
inline void point_copy(Point& dst, const Point& src) { dst = src; }
inline void point_copy(double dst[3], const Point& src) {
    dst[0] = src.x;
    dst[1] = src.y;
    dst[2] = src.z;
}
inline void int_point_set(IntPoint& p, int32_t x, int32_t y, int32_t z) {
    p.x = x;
    p.y = y;
    p.z = z;
}
inline void int_point_copy(IntPoint& dst, const IntPoint& src) { dst = src; }
inline void float_point_set(FloatPoint& f, double x, double y, double z) {
    f.x = (float)x;
    f.y = (float)y;
    f.z = (float)z;
}
inline void point_from_floats(Point& p, const float f[3]) {
    p.x = f[0];
    p.y = f[1];
    p.z = f[2];
}
inline void point_from_floats(Point& p, const FloatPoint& f) {
    p.x = f.x;
    p.y = f.y;
    p.z = f.z;
}
inline void point_to_floats(FloatPoint& f, const Point& p) {
    f.x = (float)p.x;
    f.y = (float)p.y;
    f.z = (float)p.z;
}
inline void point_to_floats(float f[3], const Point& p) {
    f[0] = (float)p.x;
    f[1] = (float)p.y;
    f[2] = (float)p.z;
}
inline void point_from_int_point(Point& p, const IntPoint& q) {
    p.x = q.x;
    p.y = q.y;
    p.z = q.z;
}
// Each coordinate rounded half away from zero.
inline void int_point_round(IntPoint& q, const Point& p) {
    q.x = round_to_int(p.x);
    q.y = round_to_int(p.y);
    q.z = round_to_int(p.z);
}
// dst_i := round(src_i * s), halves away from zero.
inline void int_point_scale_round(IntPoint& dst, const IntPoint& src, double s) {
    dst.x = round_to_int(src.x * s);
    dst.y = round_to_int(src.y * s);
    dst.z = round_to_int(src.z * s);
}
inline void int4_set(int32_t dst[4], int32_t a, int32_t b, int32_t c, int32_t d) {
    dst[0] = a;
    dst[1] = b;
    dst[2] = c;
    dst[3] = d;
}
inline void int4_copy(int32_t dst[4], const int32_t src[4]) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = src[3];
}
inline void int2_set(int32_t dst[2], int32_t a, int32_t b) {
    dst[0] = a;
    dst[1] = b;
}
// Four doubles (planes, colours with alpha).
inline void double4_copy(double dst[4], const double src[4]) {
    dst[0] = src[0];
    dst[1] = src[1];
    dst[2] = src[2];
    dst[3] = src[3];
}
// Nine doubles: a Matrix3 or a Triad.
inline void matrix3_copy(Matrix3& dst, const Matrix3& src) { dst = src; }
inline void matrix3_copy(Triad& dst, const Triad& src) { dst = src; }
inline void matrix4_copy(Matrix4& dst, const Matrix4& src) { dst = src; }
inline void matrix4_copy(double dst[16], const double src[16]) {
    for (int i = 0; i < 16; i++) dst[i] = src[i];
}
inline void set_standard_triad(Point& u, Point& v, Point& w) {
    u = default_triad_u;
    v = default_triad_v;
    w = default_triad_w;
}
inline void set_standard_triad(Triad& t) { set_standard_triad(t.u, t.v, t.w); }
// Copies the standard frame into t and writes "u [0] is %f\n" with u.x to
// standard output.
void init_triad_and_print(Triad& t);
// Prints "X Y Z" ("%f %f %f", no newline) through the print routine; the buffer is unused.
void print_point(char* unused_buffer, const Point& p);

// ---------------------------------------------------------------------------
// Arithmetic

inline void point_add(Point& out, const Point& a, const Point& b) {
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    out.z = a.z + b.z;
}
inline void point_add_xyz(Point& p, double dx, double dy, double dz) {
    p.x += dx;
    p.y += dy;
    p.z += dz;
}
inline void point_subtract(Point& out, const Point& a, const Point& b) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
}
inline void point_scale(Point& out, const Point& p, double s) {
    out.x = s * p.x;
    out.y = s * p.y;
    out.z = s * p.z;
}
inline void point_negate(Point& out, const Point& p) {
    out.x = -p.x;
    out.y = -p.y;
    out.z = -p.z;
}
// Sign bits flipped: 0 becomes -0.
inline void point_negate_in_place(Point& p) {
    p.x = -p.x;
    p.y = -p.y;
    p.z = -p.z;
}
inline void float_point_negate(FloatPoint& out, const FloatPoint& p) {
    out.x = -p.x;
    out.y = -p.y;
    out.z = -p.z;
}
inline void float_point_negate_in_place(FloatPoint& p) {
    p.x = -p.x;
    p.y = -p.y;
    p.z = -p.z;
}
inline void point_midpoint(Point& out, const Point& a, const Point& b) {
    out.x = (a.x + b.x) * 0.5;
    out.y = (a.y + b.y) * 0.5;
    out.z = (a.z + b.z) * 0.5;
}
// (1 - t) a + t b.
inline void point_lerp(Point& out, const Point& a, const Point& b, double t) {
    const double s = 1 - t;
    out.x = s * a.x + t * b.x;
    out.y = s * a.y + t * b.y;
    out.z = s * a.z + t * b.z;
}
inline double lerp_scalar(double a, double b, double t) { return a * (1 - t) + b * t; }
inline void point_multiply_in_place(Point& p, const Point& q) {
    p.x *= q.x;
    p.y *= q.y;
    p.z *= q.z;
}
inline void point_abs(Point& out, const Point& p) {
    out.x = std::fabs(p.x);
    out.y = std::fabs(p.y);
    out.z = std::fabs(p.z);
}
inline void point_max(Point& out, const Point& a, const Point& b) {
    out.x = a.x > b.x ? a.x : b.x;
    out.y = a.y > b.y ? a.y : b.y;
    out.z = a.z > b.z ? a.z : b.z;
}
inline void point_min(Point& out, const Point& a, const Point& b) {
    out.x = a.x < b.x ? a.x : b.x;
    out.y = a.y < b.y ? a.y : b.y;
    out.z = a.z < b.z ? a.z : b.z;
}
inline void int_point_add(IntPoint& out, const IntPoint& a, const IntPoint& b) {
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    out.z = a.z + b.z;
}
inline void int_point_subtract(IntPoint& out, const IntPoint& a, const IntPoint& b) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
}
inline void int_point_negate(IntPoint& out, const IntPoint& p) {
    out.x = -p.x;
    out.y = -p.y;
    out.z = -p.z;
}
inline void int_point_scale(IntPoint& out, const IntPoint& p, int32_t k) {
    out.x = k * p.x;
    out.y = k * p.y;
    out.z = k * p.z;
}
// Each (a_i + b_i) / 2 rounded half away from zero.
inline void int_point_midpoint(IntPoint& out, const IntPoint& a, const IntPoint& b) {
    out.x = round_to_int((a.x + (double)b.x) * 0.5);
    out.y = round_to_int((a.y + (double)b.y) * 0.5);
    out.z = round_to_int((a.z + (double)b.z) * 0.5);
}
inline void int_point_max(IntPoint& out, const IntPoint& a, const IntPoint& b) {
    out.x = a.x > b.x ? a.x : b.x;
    out.y = a.y > b.y ? a.y : b.y;
    out.z = a.z > b.z ? a.z : b.z;
}
inline void int_point_min(IntPoint& out, const IntPoint& a, const IntPoint& b) {
    out.x = a.x < b.x ? a.x : b.x;
    out.y = a.y < b.y ? a.y : b.y;
    out.z = a.z < b.z ? a.z : b.z;
}
inline void point_midpoint_of_int_points(Point& out, const IntPoint& a, const IntPoint& b) {
    out.x = ((double)a.x + b.x) * 0.5;
    out.y = ((double)a.y + b.y) * 0.5;
    out.z = ((double)a.z + b.z) * 0.5;
}
inline void point_subtract_int_point(Point& out, const Point& p, const IntPoint& q) {
    out.x = p.x - q.x;
    out.y = p.y - q.y;
    out.z = p.z - q.z;
}

// ---------------------------------------------------------------------------
// Products, lengths and tests

inline double point_dot(const Point& a, const Point& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// a x b, right-handed (x_axis x y_axis = z_axis).
inline void point_cross(Point& out, const Point& a, const Point& b) {
    const double x = a.y * b.z - a.z * b.y, y = a.z * b.x - a.x * b.z, z = a.x * b.y - a.y * b.x;
    out.x = x;
    out.y = y;
    out.z = z;
}
inline double point_length_squared(const Point& p) { return p.x * p.x + p.y * p.y + p.z * p.z; }
inline double point_length(const Point& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }
inline double point_distance_squared(const Point& a, const Point& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
inline double point_distance(const Point& a, const Point& b) {
    return std::sqrt(point_distance_squared(a, b));
}
inline double distance_between_points(const Point& a, const Point& b) { return point_distance(a, b); }
// dst := src / |src|; dst is left as it was when |src| = 0.
inline void point_unit(Point& dst, const Point& src) {
    const double len = point_length(src);
    if (len == 0) return;
    const double inv = 1.0 / len;
    dst.x = src.x * inv;
    dst.y = src.y * inv;
    dst.z = src.z * inv;
}
// point_unit with the caller's source line and file, kept for call sites that
// name themselves; they are not used.
inline void point_normalise(Point& dst, const Point& src, int /*line*/, const char* /*file*/) {
    point_unit(dst, src);
}
// from + d * unit(to - from); when to = from the zero difference is used, so out = from.
inline void point_step_towards(Point& out, const Point& from, const Point& to, double d) {
    Point diff;
    point_subtract(diff, to, from);
    point_unit(diff, diff);
    out.x = from.x + d * diff.x;
    out.y = from.y + d * diff.y;
    out.z = from.z + d * diff.z;
}
// Every |coordinate| <= 1e-5.
inline bool point_is_zero(const Point& p) {
    return std::fabs(p.x) <= kVectorTolerance && std::fabs(p.y) <= kVectorTolerance &&
           std::fabs(p.z) <= kVectorTolerance;
}
inline bool int_point_is_zero(const IntPoint& p) { return p.x == 0 && p.y == 0 && p.z == 0; }
inline bool length_is_unit(double len) { return len >= 0.99999 && len <= 1.00001; }
inline bool point_is_unit(const Point& p) { return length_is_unit(point_length(p)); }
// Exact equality of all three coordinates.
inline bool points_equal(const Point& a, const Point& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Every |a_i - b_i| <= 1e-5.
inline bool points_nearly_equal(const double a[3], const double b[3]) {
    return std::fabs(a[0] - b[0]) <= kVectorTolerance && std::fabs(a[1] - b[1]) <= kVectorTolerance &&
           std::fabs(a[2] - b[2]) <= kVectorTolerance;
}
inline bool points_nearly_equal(const Point& a, const Point& b) {
    return std::fabs(a.x - b.x) <= kVectorTolerance && std::fabs(a.y - b.y) <= kVectorTolerance &&
           std::fabs(a.z - b.z) <= kVectorTolerance;
}
inline bool int_points_equal(const IntPoint& a, const IntPoint& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
// |a x b| < 1e-5 (not scaled by the lengths: long vectors need a smaller angle).
inline bool vectors_parallel_xyz(double ax, double ay, double az, double bx, double by, double bz) {
    const double x = ay * bz - az * by, y = az * bx - ax * bz, z = ax * by - ay * bx;
    return std::sqrt(x * x + y * y + z * z) < kVectorTolerance;
}
inline bool points_parallel(const Point& a, const Point& b) {
    return vectors_parallel_xyz(a.x, a.y, a.z, b.x, b.y, b.z);
}
// On each axis min2 <= max1 + 1e-5 and min1 <= max2 + 1e-5.
inline bool boxes_overlap(const Point& min1, const Point& max1, const Point& min2, const Point& max2) {
    return min2.x <= max1.x + kVectorTolerance && min1.x <= max2.x + kVectorTolerance &&
           min2.y <= max1.y + kVectorTolerance && min1.y <= max2.y + kVectorTolerance &&
           min2.z <= max1.z + kVectorTolerance && min1.z <= max2.z + kVectorTolerance;
}
// |u|, |v|, |w|, |u x v|, |v x w| and |w x u| all within [0.99999, 1.00001].
inline bool frame_is_orthonormal(const Point& u, const Point& v, const Point& w) {
    Point uv, vw, wu;
    point_cross(uv, u, v);
    point_cross(vw, v, w);
    point_cross(wu, w, u);
    return length_is_unit(point_length(u)) && length_is_unit(point_length(v)) &&
           length_is_unit(point_length(w)) && length_is_unit(point_length(uv)) &&
           length_is_unit(point_length(vw)) && length_is_unit(point_length(wu));
}
inline bool frame_is_orthonormal(const Triad& t) { return frame_is_orthonormal(t.u, t.v, t.w); }
// (p - q) . n < 0: p lies behind the plane through q with normal n.
inline bool point_behind_plane(const Point& p, const Point& q, const Point& n) {
    return (p.x - q.x) * n.x + (p.y - q.y) * n.y + (p.z - q.z) * n.z < 0;
}
// A x + B y + C z + D > 0.
inline bool point_above_plane(const Point& p, const double plane[4]) {
    return plane[0] * p.x + plane[1] * p.y + plane[2] * p.z + plane[3] > 0;
}
// (a.x - b.x) d.y - (a.y - b.y) d.x > 0 (xy only).
inline bool point_left_of_line_2d(const Point& a, const Point& b, const Point& d) {
    return (a.x - b.x) * d.y - (a.y - b.y) * d.x > 0;
}
inline bool point_not_left_of_line_2d(const Point& a, const Point& b, const Point& d) {
    return !point_left_of_line_2d(a, b, d);
}

// ---------------------------------------------------------------------------
// Frames and rotations

// src x axis, not normalised; the axis is x when z^2 > x^2 + y^2, else z.
inline void point_perpendicular(Point& dst, const Point& src) {
    const bool use_x = src.z * src.z > src.x * src.x + src.y * src.y;
    point_cross(dst, src, use_x ? x_axis : z_axis);
}
// The same, with the x axis only when z^2 > 2000 (x^2 + y^2).
inline void point_perpendicular_strict(Point& dst, const Point& src) {
    const bool use_x = src.z * src.z > 2000 * (src.x * src.x + src.y * src.y);
    point_cross(dst, src, use_x ? x_axis : z_axis);
}
// u := unit(w x axis) (axis as in point_perpendicular; unnormalised when zero),
// v := w x u. For a unit w, (u, v, w) is right-handed and orthonormal.
inline void complete_orthogonal_frame(Point& u, Point& v, const Point& w) {
    Point p, q;
    point_perpendicular(p, w);
    point_unit(p, p);
    point_cross(q, w, p);
    u = p;
    v = q;
}
inline void complete_orthogonal_frame_strict(Point& u, Point& v, const Point& w) {
    Point p, q;
    point_perpendicular_strict(p, w);
    point_unit(p, p);
    point_cross(q, w, p);
    u = p;
    v = q;
}
inline void complete_triad(Triad& t) { complete_orthogonal_frame(t.u, t.v, t.w); }
inline void complete_triad_strict(Triad& t) { complete_orthogonal_frame_strict(t.u, t.v, t.w); }
// u := u cos a + v sin a, then v := w x u; w unchanged.
inline void rotate_triad_in_plane(Triad& t, double a) {
    const double c = std::cos(a), s = std::sin(a);
    Point u{t.u.x * c + t.v.x * s, t.u.y * c + t.v.y * s, t.u.z * c + t.v.z * s};
    t.u = u;
    point_cross(t.v, t.w, u);
}
// w := a random unit vector; u, v a frame around it rotated by a random angle
// in [0, 2 pi). Draws four or more numbers from the program's generator.
void random_orthonormal_triad(Point& u, Point& v, Point& w);
inline void random_orthonormal_triad(Triad& t) { random_orthonormal_triad(t.u, t.v, t.w); }
// l := unit(ref x axis) (unnormalised when zero); out := sin a l + cos a (axis x l):
// the vector perpendicular to axis at angle a in the fan around it.
inline void perpendicular_at_angle(Point& out, const Point& axis, const Point& ref, double a) {
    Point l, m;
    point_cross(l, ref, axis);
    point_unit(l, l);
    point_cross(m, axis, l);
    const double s = std::sin(a), c = std::cos(a);
    out.x = s * l.x + c * m.x;
    out.y = s * l.y + c * m.y;
    out.z = s * l.z + c * m.z;
}
// c.x u + c.y v + c.z w.
inline void point_from_frame_coords(Point& out, const Point& c, const Point& u, const Point& v,
                                    const Point& w) {
    const double x = c.x * u.x + c.y * v.x + c.z * w.x;
    const double y = c.x * u.y + c.y * v.y + c.z * w.y;
    const double z = c.x * u.z + c.y * v.z + c.z * w.z;
    out.x = x;
    out.y = y;
    out.z = z;
}
// (p.u, p.v, p.w).
inline void point_to_frame_coords(Point& out, const Point& p, const Point& u, const Point& v,
                                  const Point& w) {
    const double x = point_dot(p, u), y = point_dot(p, v), z = point_dot(p, w);
    out.x = x;
    out.y = y;
    out.z = z;
}
// (x cos a - y sin a, x sin a + y cos a).
inline void rotate_xy(double out[2], const Point& p, double a) {
    const double c = std::cos(a), s = std::sin(a);
    const double x = p.x * c - p.y * s, y = p.x * s + p.y * c;
    out[0] = x;
    out[1] = y;
}
// p := (p[k mod 3], p[(k+1) mod 3], p[(k+2) mod 3]); a negative k counts
// backwards (k = -1 is the same as k = 2).
inline void point_rotate_components(Point& p, int k) {
    const double c[3] = {p.x, p.y, p.z};
    int r = k % 3;
    if (r < 0) r += 3;
    p.x = c[r];
    p.y = c[(r + 1) % 3];
    p.z = c[(r + 2) % 3];
}
// out_i := m[i] x + m[4+i] y + m[8+i] z + m[12+i] (no division by w).
inline void matrix4_transform_point(Point& out, const Matrix4& m, const Point& p) {
    const double x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const double y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const double z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    out.x = x;
    out.y = y;
    out.z = z;
}
// Transposes the upper-left 3x3 block in place (the rotation of a rigid transform).
inline void matrix4_transpose_rotation(Matrix4& m) {
    std::swap(m[1], m[4]);
    std::swap(m[2], m[8]);
    std::swap(m[6], m[9]);
}
// out := a * b, column-major (the product OpenGL forms when a is loaded and
// multiplied by b). out may be a or b.
void matrix4_multiply(Matrix4& out, const Matrix4& a, const Matrix4& b);
// p := p * q, column-major; plain arithmetic, no OpenGL context needed.
void matrix4_multiply_gl(Matrix4& p, const Matrix4& q);
// The matrix glRotated(degrees, axis) builds (the axis is normalised; a zero axis
// gives the identity).
void matrix4_rotation_degrees(Matrix4& out, double degrees, const Point& axis);
// out := base * translate(translation) * rotate(rotation[0] degrees about x) * rotate(about
// y) * rotate(about z) * scale(scale): the product the GL matrix stack forms from these
// calls in this order. out may be base.
void matrix4_compose_transform(Matrix4& out, const Matrix4& base, const double translation[3],
                               const double rotation[3], const double scale[3]);
// Columns x, y, x cross y (fourth element 0) and (0, 0, 0, 1).
void matrix4_from_axes(double out[16], const Point& x, const Point& y);
// Columns a, b, c (c := unit(a x b), b := unit(c x a), a := b x c) interpolated
// between the first two columns of m0 and m1; zero translation, element 15 = 1.
void interpolate_frame_matrix(Matrix4& out, const Matrix4& m0, const Matrix4& m1, double t);
// The rotation by the fraction t of the relative rotation from m0 to m1, about
// its axis, applied to m0: t = 0 gives m0, t = 1 m1's rotation. Returns the
// relative angle in radians (0 when the frames were interpolated instead, for
// t < 1e-5 or an angle too small for a stable axis). out may be m0 or m1.
double interpolate_rotation_matrix(Matrix4& out, const Matrix4& m0, const Matrix4& m1, double t);
// Angles in degrees with m = Rz(az) Ry(ay) Rx(ax) (rotation part of m).
void rotation_matrix_to_euler_angles(double& ax, double& ay, double& az, const Matrix4& m);

// ---------------------------------------------------------------------------
// Spherical and cylindrical coordinates

// r (sin theta cos phi, sin theta sin phi, cos theta).
inline void point_from_spherical(Point& out, double r, double theta, double phi) {
    const double st = std::sin(theta);
    out.x = r * st * std::cos(phi);
    out.y = r * st * std::sin(phi);
    out.z = r * std::cos(theta);
}
inline void unit_from_spherical(Point& out, double theta, double phi) {
    const double st = std::sin(theta);
    out.x = st * std::cos(phi);
    out.y = st * std::sin(phi);
    out.z = std::cos(theta);
}
// r := |p|, phi := atan2(y, x), theta := acos(z / r) (0 when r = 0).
inline void point_to_spherical(const Point& p, double& r, double& theta, double& phi) {
    const double len = point_length(p);
    const double ph = std::atan2(p.y, p.x);
    const double th = len == 0 ? 0.0 : std::acos(p.z / len);
    r = len;
    theta = th;
    phi = ph;
}
inline void point_from_cylindrical(Point& out, double r, double a, double z) {
    out.x = r * std::cos(a);
    out.y = r * std::sin(a);
    out.z = z;
}
inline void point_to_cylindrical(const Point& p, double& r, double& a, double& z) {
    const double rr = std::sqrt(p.x * p.x + p.y * p.y), aa = std::atan2(p.y, p.x), zz = p.z;
    r = rr;
    a = aa;
    z = zz;
}

// ---------------------------------------------------------------------------
// Random vectors (the program's one generator, draws in the order stated)

// x, y, z := random_uniform(-1, 1) until inside the unit ball, then normalised
// (a zero draw stays zero).
void point_random_unit(Point& p);
// x, y, z := random_uniform(-h, h).
void point_random_in_cube(Point& p, double h);
// Uniform over the cap of half-angle aperture / 2 about +z.
void random_direction_in_cone(Point& out, double aperture);

// ---------------------------------------------------------------------------
// Triangles, planes and spheres

// unit((b - a) x (c - a)); the raw product when its length is 0.
void triangle_unit_normal(Point& out, const Point& a, const Point& b, const Point& c);
// The plane {A, B, C, D} through a, b, c from the determinants of the matrix of
// rows a, b, c (D := -det, A, B, C := det with one column replaced by ones).
void plane_through_three_points(double plane[4], const Point& a, const Point& b, const Point& c);
// The same with the three points as the rows of m.
void plane_through_point_matrix(double plane[4], const Matrix3& m);
// The sphere through p[0..3]: writes centre and radius (= |p[0] - centre|) and
// returns the radius. Coplanar (or coincident) points have no sphere: the result
// is -1, radius is set to -1 and centre is left as it was; nothing is printed.
double circumsphere_of_four_points(Point& centre, double& radius, const Point p[4]);
// Whether p lies in the band of half-width w around segment a-b (xy only; used
// for picking near a segment).
bool point_in_segment_band(const Point& a, const Point& b, const Point& p, double w);
// With L := |a - b| and theta := pi - acos(x / L): out := x (cos theta (a - b)/L + sin theta c).
void tangent_offset_vector(Point& out, const Point& a, const Point& b, const Point& c, double x);

// ---------------------------------------------------------------------------
// Lines in the xy-plane (z ignored)

// The line m x + y = k through (x1, y1), (x2, y2): out := (m, k, 0) and true when
// |x1 - x2| >= 1e-7; else false with out unwritten.
bool line_slope_intercept_2d(Point& out, double x1, double y1, double x2, double y2);
// out := (A, B, C) with A x + B y + C = 0 through p and q (B = 1 when the line is
// closer to horizontal, else A = 1).
void line_coefficients_2d(Point& out, const Point& p, const Point& q);
// Intersection (x, y, 0) of lines p1-p2 and q1-q2; false (out unwritten) when
// they are parallel (determinant below 1e-7).
bool intersect_lines_2d(Point& out, const Point& p1, const Point& p2, const Point& q1, const Point& q2);
// Whether the ray from p along d crosses segment a-b.
bool ray_crosses_segment_2d(const Point& p, const Point& d, const Point& a, const Point& b);

// ---------------------------------------------------------------------------
// Bead positions

// The point at fractional bead index t: i := floor(t), f := t - i, out := (1 - f)
// bead i + f bead_next[i]; true. For i outside 0 .. bead_count - 1 reports "!bad
// bead number of %d" and returns false with out unwritten.
bool bead_point_at_parameter(Point& out, double t);

// ---------------------------------------------------------------------------
// Printing (through the print routine unless stated)

// "%s%.5f, %.5f, %.5f"
void print_labelled_point(const char* label, const Point& p);
// "%f %f %f\n"
void print_point_line(const Point& p);
// "(%f, %f, %f)"
void print_point_parenthesised(const Point& p);
// "(%f, %f, %f), len = %f"
void print_point_with_length(const Point& p);
// " %f %f %f " to the open file.
void write_point_to_file(FILE* file, const Point& p);
// "%s: %f %f %f %f\n"
void print_labelled_quad(const char* label, double a, double b, double c, double d);
// Lengths of u, v, w and of their cross products.
void print_frame_check(const Point& u, const Point& v, const Point& w);
// "v %f " then "mv %f %f" with x v and v, to standard output.
void print_velocity_debug(double x, double v);
inline std::pair<double, double> return_first_two(double a, double b, double, double) { return {a, b}; }
inline void empty_geometry_hook_a() {}
inline void empty_geometry_hook_b() {}
// Developer checks of the test command.
void show_rays_from_triad_file();
void test_random_unit_vector_bins(int n, int given);
