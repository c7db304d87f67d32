/*
 * Samples a coordinate function at equal steps over one full turn and stores the points as a
 * closed component. Both constructors check the bead count, format a name and pass a lambda to the
 * shared builder, which keeps the points in a local vector until the whole curve has proved
 * finite. The command handlers pick the arguments and the default bead count.
 */
#include "construct/lissajous.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "construct/construction_room.h"
#include "construct/torus.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/current_link.h"
#include "model/store_edit.h"

using namespace construct;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The standard sequence of one closed curve: room, deletion when new is 1, the
// printed and stored name, then bead i from the coordinate function of t = 2 pi i / n.
template <class F>
void build_closed_curve(int nbeads, const char* name, F&& bead_at) {
    if (!reserve_construction_space(nbeads, 1, prm::new_ != 0)) return;
    std::vector<Point> beads((size_t)nbeads);
    // Dividing by nbeads leaves the start out at the far end: 10 beads step by 0.2 pi and the last
    // lies at 1.8 pi, so the closing edge has length.
    const double step = 2 * kPi / nbeads;
    double t = 0;
    for (int i = 0; i < nbeads; i++, t += step) {
        beads[i] = bead_at(t);
        // A bad coordinate gives up the whole curve here, before the deletion below, so the link
        // keeps its components.
        if (!std::isfinite(beads[i].x) || !std::isfinite(beads[i].y) || !std::isfinite(beads[i].z)) {
            report_message("!bead coordinates must stay finite numbers");
            return;
        }
    }
    if (prm::new_) delete_all_components();
    if (prm::verbose >= 1) print_output_text("Constructing ");
    replace_heap_string(&model::knot_name, name);
    if (prm::verbose >= 1) print_printf("%s\n", name);
    // bead_count is read after the deletion, so the beads land behind whatever components remain.
    std::copy(beads.begin(), beads.end(), model::bead_positions + model::bead_count);
    add_component_from_new_beads(nbeads, 1);
}

}  // namespace

void construct_lissajous_knot(int nx, int ny, int nz, int nbeads, double phi_x, double phi_y) {
    // Checked first, so the builder never divides by a zero bead count.
    if (nbeads < 10) {
        report_message("!too few beads");
        return;
    }
    char name[300];
    std::snprintf(name, sizeof name, "Lissajous knot of type (%d, %d, %d) with \nphi_x = %.4f, phi_y = %.4f",
                  nx, ny, nz, phi_x, phi_y);
    const double R = prm::R_torus;
    build_closed_curve(nbeads, name, [&](double t) {
        return Point{R * profile_cos(nx * t + phi_x), R * profile_cos(ny * t + phi_y),
                     R * profile_cos(nz * t)};
    });
}

void construct_2mode_lissajous_knot(int nx, int ny, int nz, int m, int nbeads, double phi_x, double phi_y,
                                    double phi_z) {
    if (nbeads < 3) {
        report_message("!too few beads");
        return;
    }
    char name[300];
    std::snprintf(
        name, sizeof name,
        "2-mode Lissajous knot of type (%d, %d, %d, %d) with \nphi_x = %.4f, phi_y = %.4f, phi_z = %.4f", nx,
        ny, nz, m, phi_x, phi_y, phi_z);
    const double R = prm::R_torus;
    build_closed_curve(nbeads, name, [&](double t) {
        // Halving R weights both z terms equally: with R = 4 and both cosines 1, z is 2 * 2 = 4,
        // as x would be.
        return Point{R * profile_cos(nx * t + phi_x), R * profile_cos(ny * t + phi_y),
                     R / 2 * (profile_cos(nz * t + phi_z) + profile_cos(m * t))};
    });
}

COMMAND_HANDLER(lissajous_command) {
    if (!args.require(3, "!needs at least 3 arguments")) return;
    // N counts only as the sixth argument, so both phases must be written before it.
    construct_lissajous_knot(args.integer(1), args.integer(2), args.integer(3),
                             args.count() >= 6 ? args.integer(6) : prm::N_torus, args.real(4), args.real(5));
}

COMMAND_HANDLER(two_mode_lissajous_command) {
    if (!args.require(4, "!needs at least 4 arguments")) return;
    construct_2mode_lissajous_knot(args.integer(1), args.integer(2), args.integer(3), args.integer(4),
                                   args.count() >= 8 ? args.integer(8) : prm::N_torus, args.real(5),
                                   args.real(6), args.real(7));
}
