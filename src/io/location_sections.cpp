#include "io/location_sections.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/output.h"

namespace {

// A point that a location section gives back farther than this from where it was has
// moved significantly.
constexpr double kMovedSignificantly = 0.01;

void put_be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(v >> shift));
}
void put_be32(std::string& out, long long v) {
    put_be32(out, static_cast<uint32_t>(static_cast<int32_t>(v)));
}
void put_be16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}
void put_float_be(std::string& out, double v) {
    const float f = static_cast<float>(v);
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    put_be32(out, bits);
}
void put_double_be(std::string& out, double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<char>(bits >> shift));
}
void put_point_float_be(std::string& out, const Point& p) {
    put_float_be(out, p.x);
    put_float_be(out, p.y);
    put_float_be(out, p.z);
}

double distance_to(const Point& p, double x, double y, double z) {
    const double dx = x - p.x, dy = y - p.y, dz = z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// LOCS: 16-bit offsets over the chain's box, in steps of the largest extent / 64000.
// A chain of no extent has the step 0 and all offsets 0.
int append_locs(std::string& out, const Point* points, int n) {
    Point hi{-1e300, -1e300, -1e300}, lo{1e300, 1e300, 1e300};
    for (int i = 0; i < n; i++) {
        const Point& p = points[i];
        hi.x = std::fmax(hi.x, p.x), lo.x = std::fmin(lo.x, p.x);
        hi.y = std::fmax(hi.y, p.y), lo.y = std::fmin(lo.y, p.y);
        hi.z = std::fmax(hi.z, p.z), lo.z = std::fmin(lo.z, p.z);
    }
    const double extent = std::fmax(hi.x - lo.x, std::fmax(hi.y - lo.y, hi.z - lo.z));
    const double s = extent / 64000.0;
    const double inverse = s > 0 ? 1.0 / s : 0.0;
    put_float_be(out, s);
    put_point_float_be(out, lo);
    auto offset = [inverse](double v, double corner) {
        const double q = std::trunc((v - corner) * inverse + 0.5);
        // a degenerate chain (an extent so small that the step's inverse is infinite, or
        // coordinates at infinity) has no offset to give: 0, as for a chain of no extent
        if (!(std::fabs(q) < 9.0e18)) return uint16_t{0};
        return static_cast<uint16_t>(static_cast<long long>(q) & 0xffff);
    };
    // A reader gets corner + offset * step in single-precision corner and step: far from
    // the origin the corner alone moves the points.
    const double read_step = static_cast<float>(s);
    const Point read_corner{static_cast<float>(lo.x), static_cast<float>(lo.y), static_cast<float>(lo.z)};
    int moved = 0;
    for (int i = 0; i < n; i++) {
        const Point& p = points[i];
        const uint16_t u[3] = {offset(p.x, lo.x), offset(p.y, lo.y), offset(p.z, lo.z)};
        for (uint16_t q : u) put_be16(out, q);
        if (distance_to(p, u[0] * read_step + read_corner.x, u[1] * read_step + read_corner.y,
                        u[2] * read_step + read_corner.z) > kMovedSignificantly)
            moved++;
    }
    return moved;
}

// LOCC's step per axis maps the largest difference between neighbours (the closing one
// included for a closed chain) to 125.
Point locc_step(const Point* points, int n, bool closed) {
    Point largest{0, 0, 0};
    auto widen = [&largest](const Point& a, const Point& b) {
        largest.x = std::fmax(largest.x, std::fabs(b.x - a.x));
        largest.y = std::fmax(largest.y, std::fabs(b.y - a.y));
        largest.z = std::fmax(largest.z, std::fabs(b.z - a.z));
    };
    for (int i = 0; i + 1 < n; i++) widen(points[i], points[i + 1]);
    if (closed && n > 0) widen(points[n - 1], points[0]);
    return Point{0.008 * largest.x, 0.008 * largest.y, 0.008 * largest.z};
}

// LOCC: the step, the first point, then per point its difference to the one before in
// bytes of the step (rounded, halves away from zero).
void append_locc(std::string& out, const Point* points, int n, bool closed) {
    const Point step = locc_step(points, n, closed);
    const Point inverse{step.x != 0 ? 1.0 / step.x : 1.0, step.y != 0 ? 1.0 / step.y : 1.0,
                        step.z != 0 ? 1.0 / step.z : 1.0};
    put_point_float_be(out, step);
    put_point_float_be(out, n > 0 ? points[0] : Point{0, 0, 0});
    for (int i = 1; i < n; i++) {
        const Point& p = points[i];
        const Point& q = points[i - 1];
        out.push_back(static_cast<char>(static_cast<int>(std::round((p.x - q.x) * inverse.x))));
        out.push_back(static_cast<char>(static_cast<int>(std::round((p.y - q.y) * inverse.y))));
        out.push_back(static_cast<char>(static_cast<int>(std::round((p.z - q.z) * inverse.z))));
    }
}

int32_t lattice_coordinate(double v) {
    const double r = std::round(v);
    if (r >= static_cast<double>(INT32_MAX)) return INT32_MAX;
    if (r <= static_cast<double>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(r);
}

// LOCI: every coordinate rounded to the nearest integer.
int append_loci(std::string& out, const Point* points, int n) {
    int moved = 0;
    for (int i = 0; i < n; i++) {
        const Point& p = points[i];
        const int32_t v[3] = {lattice_coordinate(p.x), lattice_coordinate(p.y), lattice_coordinate(p.z)};
        for (int32_t x : v) put_be32(out, static_cast<uint32_t>(x));
        if (distance_to(p, v[0], v[1], v[2]) > kMovedSignificantly) moved++;
    }
    return moved;
}

long long payload_length(LocationLayout layout, long long n) {
    switch (layout) {
        case LocationLayout::kLocs: return 6 * n + 16;
        case LocationLayout::kLocc: return 3 * n + 21;
        case LocationLayout::kLocd: return 24 * n;
        default: return 12 * n;
    }
}

}  // namespace

const char* location_tag(LocationLayout layout) {
    switch (layout) {
        case LocationLayout::kLocs: return "LOCS";
        case LocationLayout::kLocc: return "LOCC";
        case LocationLayout::kLoci: return "LOCI";
        case LocationLayout::kLocd: return "LOCD";
        default: return "LOCF";
    }
}

int append_location_section(std::string& out, LocationLayout layout, const Point* points, int n,
                            bool closed) {
    out.append(location_tag(layout), 4);
    put_be32(out, payload_length(layout, n));
    out.reserve(out.size() + static_cast<size_t>(payload_length(layout, n)));
    switch (layout) {
        case LocationLayout::kLocs: return append_locs(out, points, n);
        case LocationLayout::kLocc: append_locc(out, points, n, closed); return 0;
        case LocationLayout::kLoci: return append_loci(out, points, n);
        case LocationLayout::kLocd:
            for (int i = 0; i < n; i++) {
                put_double_be(out, points[i].x);
                put_double_be(out, points[i].y);
                put_double_be(out, points[i].z);
            }
            return 0;
        default:
            for (int i = 0; i < n; i++) put_point_float_be(out, points[i]);
            return 0;
    }
}

bool location_layout_holds(LocationLayout layout, const Point* points, int n, bool closed,
                           bool read_in_single_precision) {
    if (layout == LocationLayout::kLoci || layout == LocationLayout::kLocd) return true;
    // offsets and steps added up in single precision stay finite within a quarter of the
    // float range
    const double limit = read_in_single_precision && layout != LocationLayout::kLocf
                             ? std::numeric_limits<float>::max() / 4.0
                             : std::numeric_limits<float>::max();
    auto fits = [limit](double v) { return std::isfinite(static_cast<float>(v)) && std::fabs(v) <= limit; };
    for (int i = 0; i < n; i++)
        if (!fits(points[i].x) || !fits(points[i].y) || !fits(points[i].z)) return false;
    if (layout != LocationLayout::kLocc) return true;
    auto step_fits = [](double v) { return v == 0 || std::isnormal(static_cast<float>(v)); };
    const Point step = locc_step(points, n, closed);
    return step_fits(step.x) && step_fits(step.y) && step_fits(step.z);
}

void report_moved_vertices(int moved) {
    if (moved != 0) report_formatted_int("!some vertices (%d) had locations moved significantly", moved);
}
