/*
 * Builds closed bead components from formulas and adds them to the scene's bead store. The command
 * handlers at the end read the arguments and call the construct functions, which check values and
 * ask for room before they delete or write beads. New beads go into model::bead_positions from
 * bead_count on, where add_component_from_new_beads makes a component of them; construct_ring
 * writes its own record instead and leaves recolouring and the reset to the chain builder.
 */
#include "construct/hopf_chains.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "construct/construction_room.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "model/scene_meta.h"
#include "model/snapshots.h"
#include "model/store_edit.h"
#include "render/component_colours.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;

bool finite_point(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Polar angle and azimuth of a point (theta 0 for the zero vector).
void spherical_angles(const Point& p, double& theta, double& phi) {
    const double r = point_length(p);
    // The length drops out: (0, 0, -5) gives theta = pi. The clamp keeps a quotient that rounding
    // pushed past 1 from making acos return NaN.
    theta = r > 0 ? std::acos(std::clamp(p.z / r, -1.0, 1.0)) : 0;
    phi = std::atan2(p.y, p.x);
}

// Set once the warning about non-integral half-twists was shown.
bool half_twist_warning_shown = false;

}  // namespace

bool hopf_circle_beads(double theta, double phi, int nbeads, std::vector<Point>& out) {
    // Half the polar angle sets the shape: for theta = pi, s = 1 and c = 0, so m stays 2 and the
    // beads lie on a circle of radius 2 in the plane z = 0. As theta nears 0, c nears 1 and the
    // largest m grows without bound.
    const double s = std::sin(theta / 2), c = std::cos(theta / 2);
    // The fibre of the pole is the z axis, a circle through infinity.
    if (std::fabs(s) < 1e-12) {
        report_message("!the Hopf circle of the sphere's pole passes through infinity");
        return false;
    }
    std::vector<Point> beads((size_t)nbeads);
    const double step = 2 * kPi / nbeads;
    double t = 0;
    for (int i = 0; i < nbeads; i++, t += step) {
        const double m = 2 / (1 - std::sin(t) * c);
        point_set(beads[i], m * s * std::cos(phi + t), m * s * std::sin(phi + t), m * c * std::cos(t));
        if (!finite_point(beads[i])) {
            report_message("!bead coordinates must stay finite numbers");
            return false;
        }
    }
    out.insert(out.end(), beads.begin(), beads.end());
    return true;
}

void construct_hopf_circle(HopfForm form, double a, double b, double c) {
    const int n = prm::N_torus;
    if (n < 3) {
        report_message("!bad value for parameter");
        return;
    }
    if (form == HopfForm::every_bead) {
        // one circle per bead of the link, replacing it whatever new says
        const int count = model::bead_count;
        if (!reserve_construction_space_wide((long long)count * n, count, true) || count == 0) return;
        std::vector<Point> circles;
        circles.reserve((size_t)count * n);
        // The circles are worked out before the deletion because the old beads are their input. A
        // single bead at the origin or on the positive z axis gives theta = 0 and refuses the
        // command with the link untouched.
        for (int k = 0; k < count; k++) {
            double theta, phi;
            spherical_angles(model::bead_positions[k], theta, phi);
            if (!hopf_circle_beads(theta, phi, n, circles)) return;
        }
        take_undo_snapshot();
        delete_all_components();
        for (int k = 0; k < count; k++) {
            // The copy starts at the current bead_count, so the component must be added before the
            // next circle is copied.
            std::copy(circles.begin() + (long)k * n, circles.begin() + (long)(k + 1) * n,
                      model::bead_positions + model::bead_count);
            add_component_from_new_beads(n, 1);
        }
        return;
    }
    double theta, phi;
    if (form == HopfForm::point) {
        spherical_angles(Point{a, b, c}, theta, phi);
    } else {
        theta = a * kDegree;
        phi = b * kDegree;
    }
    std::vector<Point> circle;
    if (!std::isfinite(theta) || !std::isfinite(phi)) {
        report_message("!bead coordinates must stay finite numbers");
        return;
    }
    if (!hopf_circle_beads(theta, phi, n, circle)) return;
    if (!reserve_construction_space(n, 1, prm::new_ != 0)) return;
    take_undo_snapshot();
    if (prm::new_) delete_all_components();
    std::copy(circle.begin(), circle.end(), model::bead_positions + model::bead_count);
    add_component_from_new_beads(n, 1);
}

void construct_ring(const Point& centre, const Point& normal, int n, double radius) {
    Point u, v;
    // u and v become perpendicular vectors of length radius in the ring's plane, so bead i is
    // centre + cos(t) u + sin(t) v and bead 0 is centre + u.
    point_perpendicular(u, normal);
    point_unit(u, u);
    point_cross(v, u, normal);
    point_unit(v, v);
    point_scale(u, u, radius);
    point_scale(v, v, radius);
    const int first = model::bead_count;
    Point* beads = model::bead_positions + first;
    point_add(beads[0], centre, u);
    for (int i = 1; i < n; i++) {
        const double t = 2 * kPi * i / n;
        point_set(beads[i], centre.x + std::cos(t) * u.x + std::sin(t) * v.x,
                  centre.y + std::cos(t) * u.y + std::sin(t) * v.y,
                  centre.z + std::cos(t) * u.z + std::sin(t) * v.z);
    }
    for (int i = 1; i < n; i++)
        if (points_equal(beads[i - 1], beads[i])) {
            report_message("zero length cylinder in `construct_ring'!!!");
            break;
        }
    model::bead_count += n;
    const int c = model::component_count++;
    Component& record = model::component_table[c];
    record.first_bead = first;
    record.last_bead = model::bead_count - 1;
    record.closed = 1;
    record.name[0] = 0;
    rebuild_component_neighbours(c);
    prm::locdirty = 1;
    prm::dirty = 1;
}

void construct_ring_chain(int nrings, int nbeads, double h, double angle) {
    if (nrings < 4) {
        report_formatted_int("!can't make a chain with %d components", nrings);
        return;
    }
    if (nbeads < 4) {
        report_formatted_int("!can't make chains with %d beads in each ring", nbeads);
        return;
    }
    double alpha = kPi / 2;
    alpha += angle * kDegree;
    const double D = prm::D_chain, d = prm::d_chain;
    if (!std::isfinite(alpha) || !std::isfinite(h) || !std::isfinite(D) || !std::isfinite(d)) {
        report_message("!bead coordinates must stay finite numbers");
        return;
    }
    // This test comes before the half is added below; otherwise a whole h with an odd ring count
    // would set off the warning.
    if (h != std::floor(h) && !half_twist_warning_shown) {
        half_twist_warning_shown = true;
        print_output_text("non-integral number of half-twists may cause weirdness!\n");
    }
    // Going round the necklace, the normal turns by h pi + nrings pi / 2, a quarter turn per ring
    // plus the twist. That must be a multiple of pi for the tilt to close up. Five rings with h =
    // 0 turn 5 pi / 2; the added half makes it 3 pi.
    if (nrings % 2 != 0) h += 0.5;
    if (!reserve_construction_space_wide((long long)nrings * nbeads, nrings, prm::new_ != 0)) return;
    if (prm::new_) delete_all_components();
    const double tilt_step = h * kPi / nrings + kPi / 2;
    // 2 D sin(pi / nrings) is the distance between neighbouring centres, about 0.518 for 12 rings
    // with D = 1; d is the ring radius as a fraction of it.
    const double radius = 2 * d * D * std::sin(kPi / nrings);
    for (int j = 0; j < nrings; j++) {
        const double a = 2 * kPi * j / nrings;
        const Point c{std::cos(a), std::sin(a), 0};
        const Point centre{D * c.x, D * c.y, 0};
        // The normal tilts in the plane through the z axis and the ring's centre; at alpha = pi /
        // 2 it points along z and the ring lies flat.
        const Point normal{std::cos(alpha) * c.x, std::cos(alpha) * c.y, std::sin(alpha)};
        construct_ring(centre, normal, nbeads, radius);
        alpha += tilt_step;
    }
    if (prm::auto_colour) spread_component_hues();
    reset_after_edit();
    meta_clear(model::scene_meta);
}

void hedgehog_walk(Point* out, int npairs, double length) {
    std::vector<std::pair<double, Point>> steps;
    steps.reserve((size_t)npairs * 2);
    for (int k = 0; k < npairs; k++) {
        Point u;
        point_random_unit(u);
        point_scale(u, u, length);
        // A direction and its opposite get separate random keys, and sorting on the keys shuffles
        // the steps. The steps cancel in pairs, so their sum is zero in any order and the polygon
        // closes.
        steps.emplace_back(random_next_uniform(), u);
        Point back;
        point_negate(back, u);
        steps.emplace_back(random_next_uniform(), back);
    }
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // steps[0] is left out of the sums: it is the edge from the last vertex back to the origin.
    point_zero(out[0]);
    for (int i = 1; i < 2 * npairs; i++) point_add(out[i], out[i - 1], steps[i].second);
}

void construct_hedgehog(int n, double length) {
    if (n <= 5) {
        report_formatted_int("alarming number (%d) of vertices requested", n);
        return;
    }
    if (!std::isfinite(length)) {
        report_message("!bead coordinates must stay finite numbers");
        return;
    }
    // Steps come in pairs, so an odd n loses one vertex: 7 gives 6.
    const int beads = n / 2 * 2;
    if (!reserve_construction_space(beads, 1, prm::new_ != 0)) return;
    if (prm::new_) delete_all_components();
    hedgehog_walk(model::bead_positions + model::bead_count, beads / 2, length);
    add_component_from_new_beads(beads, 1);
}

COMMAND_HANDLER(hopf_command) {
    const int n = args.count();
    // The argument count alone picks the form: 0 or 1 takes the link's beads, 3 a point, and 2 or
    // more than 3 the angles.
    const HopfForm form = n <= 1 ? HopfForm::every_bead : n == 3 ? HopfForm::point : HopfForm::angles;
    construct_hopf_circle(form, args.real(1), args.real(2), args.real(3));
}

COMMAND_HANDLER(chain_command) {
    const int n = args.count();
    construct_ring_chain(n >= 1 ? args.integer(1) : 12, n >= 2 ? args.integer(2) : 9, args.real(3),
                         args.real(4));
}

COMMAND_HANDLER(hedgehog_command) {
    const int n = args.count();
    if (prm::Debug) print_printf("hh: %d %f %d\n", args.integer(1), args.real(2), n);
    construct_hedgehog(n >= 1 ? args.integer(1) : prm::N_torus, n >= 2 ? args.real(2) : 1);
}
