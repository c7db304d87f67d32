// Graph mode's relaxation, drawing and vertex listing.
#include <cmath>
#include <cstdio>

#include "construct/graph.h"
#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "model/graph_store.h"
#include "physics/forces.h"
#include "physics/relaxation.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "render/primitives.h"

using namespace construct;

namespace {

constexpr double kSpringFloor = 0.01;     // squared distance below which a spring pulls nothing
constexpr double kRepulsionFloor = 0.01;  // squared distance the repulsion never goes below
// A hue below this marks a vertex that has no colour yet; draw_graph_edges gives it one when it
// reaches the vertex along an edge.
constexpr double kUnassignedHue = -102.2;
constexpr int kCylinderMaterial = 7, kBeadMaterial = 1;

// The relaxation's two pair laws (physics/forces.h), inlined for the all-pairs loop of
// the matrix representation, with the repulsion's power chosen once per step.
enum class Power { p1, p1_5, p2, p3, general };

// Gives r2 to the power e. For the fixed powers e is ignored and the call to pow disappears from
// the inner loop: r2 = 4 under p1_5 gives 4 * 2 = 8.
template <Power P>
inline double power_of(double r2, double e) {
    if constexpr (P == Power::p1) return r2;
    if constexpr (P == Power::p1_5) return r2 * std::sqrt(r2);
    if constexpr (P == Power::p2) return r2 * r2;
    if constexpr (P == Power::p3) return r2 * r2 * r2;
    return std::pow(r2, e);
}

// Visits each pair once, with a < b, and gives both ends opposite forces, added to what
// model::bead_forces already holds. An edge pulls with mech times the cube of the distance; a pair
// without one repels. At distance 2, r2 is 4, so the pull is 8 * mech, and with exponent 1 the
// push is elec / 2.
template <Power P>
void matrix_pair_forces(int n) {
    const double mech = physics::relax_mech, elec = physics::relax_elec, e = physics::relax_elec_exponent;
    const std::span<const uint16_t> pairs = graph_matrix_pairs();
    const int m = model::graph_matrix_vertices;
    Point* pos = model::bead_positions;
    Point* force = model::bead_forces;
    for (int a = 0; a < n; a++) {
        const Point pa = pos[a];
        Point fa{};
        // The row starts at the pair (a, a + 1), hence the index b - a - 1 below. A vertex beyond
        // the triangle gets a null row and a row_end of a + 1; as b starts there, the test on b
        // fails first and the null row is not read.
        const uint16_t* row = a < m ? pairs.data() + graph_pair_index(a, a + 1, m) : nullptr;
        const int row_end = a < m ? m : a + 1;  // edges only among the triangle's vertices
        for (int b = a + 1; b < n; b++) {
            const double dx = pos[b].x - pa.x, dy = pos[b].y - pa.y, dz = pos[b].z - pa.z;
            const double r2 = dx * dx + dy * dy + dz * dz;
            double s;
            if (b < row_end && row[b - a - 1]) {
                s = r2 < kSpringFloor ? 0.0 : mech * r2;  // spring towards b
            } else {
                // The floor keeps the divisor away from zero when two vertices nearly coincide.
                const double floored = r2 < kRepulsionFloor ? kRepulsionFloor : r2;
                s = -elec / power_of<P>(floored, e);  // repulsion away from b
            }
            const double fx = dx * s, fy = dy * s, fz = dz * s;
            fa.x += fx, fa.y += fy, fa.z += fz;
            force[b].x -= fx, force[b].y -= fy, force[b].z -= fz;
        }
        force[a].x += fa.x, force[a].y += fa.y, force[a].z += fa.z;
    }
}

void add_matrix_forces(int n) {
    // Exact comparison is enough here: an exponent close to 2 but not equal simply takes the
    // general path, which evaluates the same law through pow.
    const double e = physics::relax_elec_exponent;
    if (e == 1.0) return matrix_pair_forces<Power::p1>(n);
    if (e == 1.5) return matrix_pair_forces<Power::p1_5>(n);
    if (e == 2.0) return matrix_pair_forces<Power::p2>(n);
    if (e == 3.0) return matrix_pair_forces<Power::p3>(n);
    matrix_pair_forces<Power::general>(n);
}

// In the list representation forces act along edges only; vertices without a common edge do not
// repel each other here.
void add_list_forces(int n) {
    for (int a = 0; a < n; a++)
        for (uint16_t entry : graph_list_of(a)) {
            if (entry == kGraphListEnd) break;
            const int b = entry & 0x0fff;
            // An edge is handled from its lower end, so one listed at both ends counts once. One
            // listed only at its higher end has no effect.
            if (b <= a || b >= n) continue;
            Point f;
            anharmonic_spring_force(a, b, f);
            // Entries with a nonzero kind in the top four bits have their force scaled by
            // prm::spstr.
            if (entry >> 12) point_scale(f, f, prm::spstr);
            point_add(model::bead_forces[a], model::bead_forces[a], f);
            point_subtract(model::bead_forces[b], model::bead_forces[b], f);
        }
}

void set_hue_material(double hue) {
    double r, g, b;
    render::colour_function(&r, &g, &b, hue, prm::saturation, prm::value);
    set_material_rgb("c", r, g, b);
}

}  // namespace

// Each round computes all forces from the same positions and only then moves the vertices. The
// rounds end early when core::program_running goes false.
void graph_relaxation_step(int steps) {
    graph_colouring_on = false;
    const int n = model::bead_count;
    for (int s = 0; s < steps && core::program_running; s++) {
        // This assigns rather than adds, which also clears the forces of the previous round, so it
        // must come before the other contributions.
        for (int i = 0; i < n; i++)
            point_scale(model::bead_forces[i], model::bead_positions[i], prm::cent_potential);
        if (prm::zforce > 0) {
            print_output_text("z ");
            for (int i = 0; i < n; i++) model::bead_forces[i].z += prm::zforce;
        }
        if (model::graph_representation == 2)
            add_list_forces(n);
        else
            add_matrix_forces(n);
        for (int i = 0; i < n; i++) {
            Point d;
            point_scale(d, model::bead_forces[i], physics::relax_dt);
            const double length = point_length(d);
            // Caps the move and keeps its direction: a length of 5 with max_dr = 0.5 is scaled by
            // 0.1.
            if (length > prm::max_dr) point_scale(d, d, prm::max_dr / length);
            point_add(model::bead_positions[i], model::bead_positions[i], d);
            // Vertices numbered above the limit are put back into the plane z = 0 after every
            // move, whatever force acted on them.
            if (i > graph_zfree_limit) model::bead_positions[i].z = 0;
        }
        // The first test also keeps a dstep of zero away from the remainder. With dstep = 10 a
        // redraw is asked for at iterations 0, 10, 20 and so on.
        if (prm::dstep < 1 || prm::iteration % prm::dstep == 0) request_window_redisplay(kViewWindow);
        prm::iteration++;
    }
}

void draw_graph_edges() {
    const unsigned int mode = render::knot_drawing_mode;
    const int n = model::bead_count;
    const Point* pos = model::bead_positions;
    if (mode & kDrawPlainCylinders) {
        call_display_list(kCylinderMaterial);
        if (model::graph_representation == 2) {
            // No kind can be -1, so the first edge sets its colour; after that the material
            // changes only when the kind does.
            int kind_in_force = -1;
            for (int a = 0; a < n; a++)
                for (uint16_t entry : graph_list_of(a)) {
                    if (entry == kGraphListEnd) break;
                    const int b = entry & 0x0fff, kind = entry >> 12;
                    // Draws an edge from its lower end only, and edges of a nonzero kind only when
                    // prm::drwksp is set.
                    if (b <= a || b >= n || (kind != 0 && !prm::drwksp)) continue;
                    if (kind != kind_in_force) {
                        set_hue_material(kind * prm::hincr + prm::hstart);
                        kind_in_force = kind;
                    }
                    draw_cylinder_between(pos[a], pos[b], prm::cyl_rad);
                }
        } else {
            // Without a hue for every vertex the edges keep the cylinder material chosen above.
            const bool colouring = graph_colouring_on && (int)graph_vertex_hues.size() >= n;
            for (int a = 0; a < n; a++)
                for (int b = a + 1; b < n; b++) {
                    if (!graph_matrix_edge(a, b)) continue;
                    if (colouring) {
                        set_hue_material(graph_vertex_hues[(size_t)a]);
                        // Drawing also spreads the colours: an uncoloured neighbour takes the hue
                        // of a plus one increment, so 0.1 with hincr = 0.05 passes on 0.15. A hue
                        // already given stays, so the result depends on the order of the vertices.
                        if (graph_vertex_hues[(size_t)b] < kUnassignedHue)
                            graph_vertex_hues[(size_t)b] = graph_vertex_hues[(size_t)a] + prm::hincr;
                    }
                    draw_cylinder_between(pos[a], pos[b], prm::cyl_rad);
                }
        }
    }
    if (mode & kDrawBeads) {
        call_display_list(kBeadMaterial);
        for (int v = 0; v < n; v++) draw_bead_sphere(pos[v], prm::bradius);
    }
    if (mode & kDrawForceArrows)
        for (int v = 0; v < n; v++)
            draw_arrow(pos[v], model::bead_forces[v], prm::nsegments, prm::fscale, 7.0, 22.0, 42.0, 12.0);
    prm::dirty = 0;
}

// Lists the vertices on the output, with neighbours in the list representation only. When a file
// is wanted it is opened first, so a failure to open returns 0 before anything is printed.
int print_graph_adjacency(const char* path, bool to_file) {
    FILE* f = nullptr;
    if (to_file && !open_whole_file(path, "w", &f)) return 0;
    const int n = model::bead_count;
    for (int v = 0; v < n; v++) {
        const Point& p = model::bead_positions[v];
        print_printf("%4d: %4g %4g %4g : ", v, p.x, p.y, p.z);
        if (model::graph_representation == 2) {
            for (uint16_t entry : graph_list_of(v)) {
                if (entry == kGraphListEnd) break;
                print_printf("%d ", entry & 0x0fff);
            }
        }
        // The coordinate lines, in either representation.
        if (f) std::fprintf(f, "%4g %4g %4g\n", p.x, p.y, p.z);
        print_output_text("\n");
    }
    if (f) {
        // The message about the file waits for the checked close; if that fails the result is 0,
        // although the listing has already been shown.
        if (!close_file_checked(f)) return 0;
        print_printf("Data written to file `%s'.\n", path);
    }
    return 1;
}
