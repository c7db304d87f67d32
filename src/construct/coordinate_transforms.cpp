/*
 * Moves the beads of the whole link in place under one of seven transforms. The command handler
 * collects the numbers, and transform_link_coordinates matches the option, checks the numbers and
 * dispatches. Five options hand a point function to map_every_bead, two of them through
 * map_cylindrical. The Legendrian lift writes z itself because it needs a bead's neighbours, and
 * stellation rebuilds the link through a separate Knot.
 */
#include "construct/coordinate_transforms.h"

#include <cmath>
#include <complex>
#include <vector>

#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/conversions.h"
#include "model/knot.h"
#include "model/knot_ops.h"
#include "model/snapshots.h"
#include "render/sphere_subdivision.h"

namespace {

bool finite_point(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Replaces each bead by map(bead) where the map gives a finite point; other beads stay.
template <class F>
void map_every_bead(F&& map) {
    // Each image depends on its own bead alone, so positions can be overwritten during the walk.
    for (int b = 0; b < model::bead_count; b++) {
        const Point p = map(model::bead_positions[b]);
        if (finite_point(p)) model::bead_positions[b] = p;
    }
    prm::locdirty = 1;
    prm::dirty = 1;
}

// In cylindrical coordinates: (rho, theta, z) -> map's new (rho, theta), z kept.
template <class F>
void map_cylindrical(F&& map) {
    map_every_bead([&](const Point& p) {
        // theta lies between -pi and pi, and a bead on the axis has rho 0. A map that returns a
        // negative rho puts the bead on the opposite side of the axis.
        double rho = std::hypot(p.x, p.y), theta = std::atan2(p.y, p.x);
        map(rho, theta);
        return Point{rho * std::cos(theta), rho * std::sin(theta), p.z};
    });
}

// The Legendrian lift: z of each bead of a closed component is k times the slope of
// the chord between its neighbours. Stops at the first open component.
void legendre_lift(double k) {
    // Set before the loop because the early return can come after some components have already
    // been lifted.
    prm::dirty = 1;
    for (int c = 0; c < model::component_count; c++) {
        if (!model::component_table[c].closed) {
            report_message("doesn't work for open components");
            return;
        }
        // Only z is written while the slopes read x and y, so the order of the beads does not
        // matter. With k 2 and neighbours at (0, 0) and (4, 1), z becomes 0.5.
        for (int b = model::component_table[c].first_bead; b <= model::component_table[c].last_bead; b++) {
            Point prev = model::bead_positions[model::bead_prev[b]],
                  next = model::bead_positions[model::bead_next[b]];
            if (prev.x > next.x) std::swap(prev, next);
            // neighbours of equal x have no slope: the bead stays as it was
            if (next.x == prev.x) continue;
            const double z = k * (next.y - prev.y) / (next.x - prev.x);
            if (std::isfinite(z)) model::bead_positions[b].z = z;
        }
    }
}

void place_on_icosahedron_face(int face, double size) {
    Point f[3];
    for (int k = 0; k < 3; k++) point_scale(f[k], icosahedron_vertices[icosahedron_faces[face][k]], size);
    // The link's origin lands on this centroid. Its z axis turns to w, the direction from the
    // icosahedron's centre through the centroid, its y axis to v, towards the face's first corner,
    // and its x axis to u, perpendicular to both.
    Point c{(f[0].x + f[1].x + f[2].x) / 3, (f[0].y + f[1].y + f[2].y) / 3, (f[0].z + f[1].z + f[2].z) / 3};
    Point u, v, w;
    point_unit(w, c);
    point_subtract(v, f[0], c);
    point_unit(v, v);
    point_cross(u, v, w);
    map_every_bead([&](const Point& p) {
        return Point{c.x + p.x * u.x + p.y * v.x + p.z * w.x, c.y + p.x * u.y + p.y * v.y + p.z * w.y,
                     c.z + p.x * u.z + p.y * v.z + p.z * w.z};
    });
}

void stellate_components() {
    if (model::component_count < 1) return;
    Knot knot;
    scene_to_knot(knot);
    if (!corner_filaments_in_knot(knot)) return;
    // Taken only once the corners have worked out, and before knot_to_scene overwrites the link,
    // so a refused stellation leaves no needless snapshot.
    take_undo_snapshot();
    if (!knot_to_scene(knot)) return;
    reset_after_edit();
    prm::locdirty = 1;
    prm::dirty = 1;
}

}  // namespace

void square_to_disc_map(double a, double b, double& x, double& y) {
    using Complex = std::complex<double>;
    const double K = 1.854074677, r = 0.707106781186548;
    // Turns the point by 45 degrees and scales it by K. Only the square of z is used afterwards,
    // so (a, b) and (-a, -b) share one image.
    const Complex z = K * Complex((a - b) * r, (a + b) * r);
    const Complex w = z * z;
    const double c1 = 0.00158367705168545, c2 = 3.880791916685714e-05, c3 = 8.360110013450399e-07,
                 c4 = 1.6761603002240615e-08;
    const Complex p = 1.0 / w + c1 * w + c2 * w * w + c3 * w * w * w + c4 * w * w * w * w;
    const Complex q = 1.0 / p;
    // A square root taken by halving the angle: atan2 stays within -pi and pi, so the half angle
    // has a cosine that is not negative, and neither is x.
    const double angle = std::atan2(q.imag(), q.real()), magnitude = std::sqrt(std::abs(q));
    x = 0.5 * magnitude * std::cos(angle / 2);
    y = 0.5 * magnitude * std::sin(angle / 2);
}

void transform_link_coordinates(const char* option, int face, std::span<const double> values) {
    const size_t given = values.size();
    const double k[3] = {given >= 1 ? values[0] : 0, given >= 2 ? values[1] : 0, given >= 3 ? values[2] : 0};
    enum { kRadcyl, kToroidal, kLegendre, kIcosahedron, kThetastretch, kConformal, kStellate };
    const int which = match_option(
        option, {"radcyl", "toroidal", "legendre", "icosahedron", "thetastretch", "conformal", "stellate"});
    // Asked only for a known option, so that an unknown word reaches its own message in the
    // switch.
    if (which >= 0 && (!std::isfinite(k[0]) || !std::isfinite(k[1]) || !std::isfinite(k[2]))) {
        report_message("!bad value for parameter");
        return;
    }
    switch (which) {
        case kRadcyl:
            if (given < 1) {
                report_message("!needs more arguments");
                return;
            }
            // Coefficients not given are 0. With 0, 1 and 0.1 a bead at rho 2 moves to 0 + 2 + 0.4
            // = 2.4.
            map_cylindrical([&](double& rho, double&) { rho = k[0] + k[1] * rho + k[2] * rho * rho; });
            break;
        case kToroidal: {
            const double a = given >= 1 ? k[0] : prm::R_torus;
            map_every_bead([&](const Point& p) {
                // (sigma, phi, tau) = (x, y, z); cosh tau = cos sigma has no image
                const double denominator = std::cosh(p.z) - std::cos(p.x);
                if (denominator == 0) return p;
                // With a 1, the bead (pi/2, 0, 1) goes to about (0.76, 0, 0.65).
                const double q = a / denominator;
                return Point{q * std::sinh(p.z) * std::cos(p.y), q * std::sinh(p.z) * std::sin(p.y),
                             q * std::sin(p.x)};
            });
            break;
        }
        case kLegendre: legendre_lift(given >= 1 ? k[0] : 1); break;
        case kIcosahedron:
            if (face < 0 || face > 19) {
                report_formatted_int("!bad value `%d' for parameter", face);
                return;
            }
            // Word 2 is both the face and values[0], so the size is the second value, word 3.
            place_on_icosahedron_face(face, given >= 2 ? k[1] : 5);
            break;
        case kThetastretch: map_cylindrical([&](double&, double& theta) { theta *= k[0]; }); break;
        case kConformal: {
            const double s = given >= 1 ? k[0] : 20;
            map_every_bead([&](const Point& p) {
                double x, y;
                square_to_disc_map(p.x / s, p.y / s, x, y);
                // For s 0 the quotient times s is not a finite number, so map_every_bead leaves
                // every bead where it was.
                return Point{x * s, y * s, p.z / s * s};
            });
            break;
        }
        case kStellate: stellate_components(); break;
        default: report_formatted("!unknown option `%s'", option); break;
    }
}

COMMAND_HANDLER(trform_command) {
    // the numbers of words 2 on
    std::vector<double> values;
    for (int k = 2; k <= args.count(); k++) values.push_back(args.real(k));
    transform_link_coordinates(args.word(1), args.integer(2), values);
}
