/*
 * Gives the beads of the current link new positions: heights that alternate along each strand, a
 * bend or an inversion about the utility sphere, or an even spread on a circle. The bend and the
 * inversion share the sphere's centre, and the inversion also uses its radius. The first three
 * take their own undo snapshot, whereas embed_beads_on_circle does not. Lattice embedding is
 * reached through a pointer that set_lattice_embedder fills and embed_command tests before use.
 */
#include "construct/reshaping.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/commands.h"
#include "core/output.h"
#include "core/parameters.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "model/snapshots.h"
#include "model/vector.h"
#include "physics/utility_sphere.h"

using namespace construct;

namespace construct {

void (*lattice_embedder)() = nullptr;

}  // namespace construct

void set_lattice_embedder(void (*embedder)()) { lattice_embedder = embedder; }

bool make_link_alternating(const std::string& sequence) {
    if (model::component_count == 0) {
        report_message("!nothing to make alternating!");
        return false;
    }
    take_undo_snapshot();
    // Flattening leaves x and y alone, so the crossings seen along z stay the same and unmarked
    // stretches rest at height 0.
    for (int b = 0; b < model::bead_count; b++) model::bead_positions[b].z = 0;
    // An edge is known by its first bead. One that crosses several others is still marked once and
    // takes one letter of the sequence.
    std::vector<char> marked(model::bead_count, 0);
    for_each_edge_pair([&](int j, int, int k, int) {
        if (segments_intersect_2d(model::bead_positions[j], model::bead_positions[model::bead_next[j]],
                                  model::bead_positions[k], model::bead_positions[model::bead_next[k]],
                                  nullptr, nullptr, nullptr)) {
            marked[j] = 1;
            marked[k] = 1;
        }
    });
    if (prm::verbose > 1) print_printf("sequence length is %d\n", static_cast<int>(sequence.size()));
    size_t i = 0;
    // With an empty sequence the first marked edge therefore gets +1, the next -1, and so on.
    double previous = -1;
    for (int c = 0; c < model::component_count; c++) {
        const Component& comp = model::component_table[c];
        // The last bead of an open component starts no edge.
        const int last = comp.closed ? comp.last_bead : comp.last_bead - 1;
        for (int b = comp.first_bead; b <= last; b++) {
            if (!marked[b]) continue;
            // 'o' means up and any other letter down. Once the sequence is used up the heights
            // alternate from the last one: "oou" gives 1, 1, -1 and then 1, -1. Position and
            // height carry over from one component to the next.
            const double h = i < sequence.size() ? (sequence[i] == 'o' ? 1.0 : -1.0) : -previous;
            model::bead_positions[b].z = h;
            model::bead_positions[model::bead_next[b]].z = h;
            previous = h;
            i++;
        }
    }
    prm::dirty = 1;
    return true;
}

void bend_link(double factor) {
    Point c = utility_sphere_centre;
    // The bend axis runs from the sphere's centre to the origin, so a centre at the origin would
    // give no direction to normalise.
    if (std::fabs(c.x) <= 1e-5 && std::fabs(c.y) <= 1e-5 && std::fabs(c.z) <= 1e-5) {
        c = Point{0, 0, 15};
        move_utility_sphere(c);
        print_output_text("Utility sphere moved away from origin to 0,0,15\n");
    }
    Point w{-c.x, -c.y, -c.z}, u, v;
    point_unit(w, w);
    // the frame comes from the one helper that picks a non-parallel axis (the literal
    // choice gives a zero vector for centres on the z axis)
    complete_orthogonal_frame(u, v, w);
    take_undo_snapshot();
    for (int b = 0; b < model::bead_count; b++) {
        const Point d{model::bead_positions[b].x - c.x, model::bead_positions[b].y - c.y,
                      model::bead_positions[b].z - c.z};
        const Point local{d.x * u.x + d.y * u.y + d.z * u.z, d.x * v.x + d.y * v.y + d.z * v.z,
                          d.x * w.x + d.y * w.y + d.z * w.z};
        double r, theta, phi;
        point_to_spherical(local, r, theta, phi);
        // theta is the angle at the sphere's centre away from that axis. Scaling it keeps each
        // bead's distance from the centre and leaves beads on the axis facing the origin in place;
        // factor 1.1 takes 90 degrees to 99.
        theta *= factor;
        // An angle past the far pole is folded back on the other side: 190 degrees becomes 170
        // with phi turned by half a circle.
        if (theta > M_PI) {
            theta = 2 * M_PI - theta;
            phi += M_PI;
        }
        Point q;
        point_from_spherical(q, r, theta, phi);
        // Turns the local coordinates back into space along u, v and w and adds the centre again.
        model::bead_positions[b] =
            Point{c.x + q.x * u.x + q.y * v.x + q.z * w.x, c.y + q.x * u.y + q.y * v.y + q.z * w.y,
                  c.z + q.x * u.z + q.y * v.z + q.z * w.z};
    }
    prm::locdirty = prm::dirty = 1;
}

void invert_link_in_utility_sphere() {
    if (model::component_count == 0) return;
    take_undo_snapshot();
    const Point c = utility_sphere_centre;
    const double radius = utility_sphere_radius;
    for (int b = 0; b < model::bead_count; b++) {
        const Point d{model::bead_positions[b].x - c.x, model::bead_positions[b].y - c.y,
                      model::bead_positions[b].z - c.z};
        double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // For a bead exactly at the centre d is zero, so the tiny length only prevents a division
        // by zero and the bead stays there.
        if (l == 0) l = 1e-9;
        // The new distance is radius squared over l: radius 10 and distance 5 give s = 4 and
        // distance 20. Beads on the sphere do not move.
        const double s = (radius / l) * (radius / l);
        model::bead_positions[b] = Point{c.x + d.x * s, c.y + d.y * s, c.z + d.z * s};
    }
    reset_after_edit();
}

void embed_beads_on_circle(double radius) {
    // All beads share one circle in store order, whatever their component. Four beads at radius 10
    // land on (10, 0), (0, 10), (-10, 0) and (0, -10).
    const int m = model::bead_count;
    for (int i = 0; i < m; i++)
        model::bead_positions[i] =
            Point{radius * std::cos(2 * M_PI * i / m), radius * std::sin(2 * M_PI * i / m), 0};
    prm::locdirty = prm::dirty = 1;
}

namespace {

// `alternate` [SEQUENCE]
COMMAND_HANDLER(alternate_command) { make_link_alternating(args.count() >= 1 ? args.word(1) : ""); }

// `bend` [FACTOR]
COMMAND_HANDLER(bend_command) { bend_link(args.count() >= 1 ? args.real(1) : 1.1); }

// `moebius,moeb`
COMMAND_HANDLER(moebius_command) { invert_link_in_utility_sphere(); }

enum class EmbedForm { circle, lattice };
constexpr OptionRow<EmbedForm> kEmbedForms[] = {
    {"circle", EmbedForm::circle, OptionMatch::exact},
    {"clk", EmbedForm::lattice, OptionMatch::exact},
};

// `embed` circle [R] | clk
COMMAND_HANDLER(embed_command) {
    if (model::bead_count == 0) return;
    const std::optional<EmbedForm> form =
        args.option(1, kEmbedForms, "!unknown option, choose from: circle [radius]    clk");
    if (!form) return;
    if (*form == EmbedForm::circle) {
        embed_beads_on_circle(args.count() >= 2 ? args.real(2) : 10.0);
        return;
    }
    if (!lattice_embedder) {
        report_message("!lattice knots are not available yet");
        return;
    }
    lattice_embedder();
    prm::locdirty = prm::dirty = 1;
}

}  // namespace

void register_reshaping_commands() {
    register_command("alternate", alternate_command);
    register_command("bend", bend_command);
    register_command("moebius,moeb", moebius_command);
    register_command("embed", embed_command);
}
