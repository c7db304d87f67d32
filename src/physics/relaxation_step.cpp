// One relaxation step: forces, integrators, the collision test, walls and the
// bookkeeping that follows every step.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/exhibit.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "model/store_edit.h"
#include "physics/collision_index.h"
#include "physics/collision_step.h"
#include "physics/force_commands.h"
#include "physics/forces.h"
#include "physics/relaxation.h"
#include "physics/relaxation_display.h"
#include "physics/relaxation_state.h"
#include "physics/step_hooks.h"
#include "physics/utility_sphere.h"

using namespace physics;

namespace physics {
// While this is 0, relaxation_step returns before doing anything. Besides the two functions here
// that clear it, the step itself clears it once prm::iteration reaches prm::ittarget, so a caller
// that loops on it ends by itself.
int relaxation_running = 0;
}  // namespace physics

void stop_relaxation() { relaxation_running = 0; }
namespace physics {
double relax_mech = 0.05;
double relax_elec = 1.5;
double relax_elec_exponent = 3.0;
double relax_dt = 0.75;
// Rewritten by choose_move_function in each full step for dynamics modes 1, 2 and 64; under
// another mode the last pointer stays in force.
RelaxMoveFunction relax_move_function = damped_step_move;
int dynamics_mode = 2;
// Mode 1 moves beads without a collision test, 2 and 4 both run the tested procedure, and with
// another value move_beads moves nothing.
unsigned collision_mode = 4;
// Indexed by component number modulo 6, so components 0 and 6 share a slot. A zero drops only the
// test of a component against itself; its edges are still tested against other components.
int self_avoid_slots[6] = {1, 1, 1, 1, 1, 1};
int rmass_enabled = 0;
void (*relax_step_hook)() = nullptr;
// Called twice per full step: with 0 before the forces are cleared and summed, and with 1 after
// the moves and walls.
void (*lua_relax_hook)(int) = nullptr;
}  // namespace physics

// Runs at the start of each step, so a value written directly to these four variables lasts only
// until then; change the prm parameters instead. With the defaults hooke 1, charge 15, power 5 and
// tinc 15 it gives 0.05, 1.5, 3.0 and 0.75, the same numbers as the initialisers above.
void derive_force_coefficients() {
    relax_mech = prm::hooke * 0.05;
    relax_elec = prm::charge * 0.1;
    relax_elec_exponent = (prm::power + 1.0) * 0.5;
    relax_dt = prm::tinc * 0.05;
}

// ---------------------------------------------------------------------------
// Integrators

namespace {

// out := position(b) + d, with d scaled to length max-dr when longer. A displacement
// that is not finite (a force that overflowed) moves nothing, so no NaN or infinity
// reaches the positions.
inline void displace_clamped(int b, Point d, Point& out) {
    const double max_dr = prm::max_dr;
    const double len2 = point_dot(d, d);
    // Written as a negated <= so that NaN, which fails every comparison, also enters this branch.
    // With max_dr 0.5, a displacement of length 2 is scaled by 0.25. A finite displacement so long
    // that its square overflows counts as not finite and moves nothing.
    if (!(len2 <= max_dr * max_dr)) {
        if (std::isfinite(len2)) {
            point_scale(d, d, max_dr / std::sqrt(len2));
        } else {
            d = Point{};
        }
    }
    point_add(out, model::bead_positions[b], d);
}

}  // namespace

// The displacement is force times relax_dt, with no use of the stored velocity: a force of 2 at
// relax_dt 0.75 asks for 1.5 before the clamp.
void damped_step_move(int b, Point& out) {
    Point d;
    point_scale(d, model::bead_forces[b], relax_dt);
    displace_clamped(b, d, out);
}

// bead_rmass multiplies the force, so a bead whose value is 0 stays where it is.
void damped_step_move_rmass(int b, Point& out) {
    Point d;
    point_scale(d, model::bead_forces[b], relax_dt * model::bead_rmass[b]);
    displace_clamped(b, d, out);
}

// The velocity is updated first and the new value gives the displacement. The stored velocity is
// not limited by max-dr and changes even if the caller then refuses the move, so each extra call
// in a step accelerates the bead again.
void undamped_step_move(int b, Point& out) {
    Point& v = model::bead_velocities[b];
    const Point& f = model::bead_forces[b];
    v.x += relax_dt * f.x, v.y += relax_dt * f.y, v.z += relax_dt * f.z;
    Point d;
    point_scale(d, v, relax_dt);
    displace_clamped(b, d, out);
}

void undamped_step_move_rmass(int b, Point& out) {
    Point& v = model::bead_velocities[b];
    const Point& f = model::bead_forces[b];
    // The factor scales only the change of velocity. A bead with bead_rmass 0 feels no force but
    // still drifts with the velocity it already has.
    const double k = relax_dt * model::bead_rmass[b];
    v.x += k * f.x, v.y += k * f.y, v.z += k * f.z;
    Point d;
    point_scale(d, v, relax_dt);
    displace_clamped(b, d, out);
}

void z_only_step_move(int b, Point& out) {
    Point d;
    point_scale(d, model::bead_forces[b], relax_dt);
    // The result goes through a temporary because out may be the bead's own stored position, as in
    // collision mode 1; writing there directly would lose the old x and y. The clamp acts on the
    // whole displacement, so large x and y forces also shorten the z step.
    Point moved;
    displace_clamped(b, d, moved);
    out.x = model::bead_positions[b].x, out.y = model::bead_positions[b].y, out.z = moved.z;
}

// ---------------------------------------------------------------------------
// Collision test: the full scan

bool collision_check_move(const Point& p, int b, int n, int c) {
    const Point& q = model::bead_positions[n];
    const double close = prm::close;
    Point pa, pb;
    if (self_avoid_slots[c % 6] != 0) {
        const int first = model::component_table[c].first_bead, last = last_edge_start(c);
        for (int i = first; i <= last; i++) {
            const int ni = model::bead_next[i];
            // Edges that share b or n are skipped: those at n touch the tested segment at distance
            // 0 and would refuse every move, and those at b still show its old position.
            if (i == b || i == n || ni == b || ni == n) continue;
            if (segment_distance_if_boxes_near(p, q, model::bead_positions[i], model::bead_positions[ni], pa,
                                               pb) < close)
                return false;
        }
    }
    for (int k = 0; k < model::component_count; k++) {
        if (k == c) continue;
        const int first = model::component_table[k].first_bead, last = last_edge_start(k);
        for (int i = first; i <= last; i++) {
            if (segment_distance_if_boxes_near(p, q, model::bead_positions[i],
                                               model::bead_positions[model::bead_next[i]], pa, pb) < close)
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Collision test: the pruned index

void CollisionIndex::Boxes::resize(size_t n) {
    // The arrays only grow, so after a larger model they hold stale entries past the end; loops
    // must stop at beads_, not at the array size.
    for (auto* v : {&lox, &loy, &loz, &hix, &hiy, &hiz})
        if (v->size() < n) v->resize(n);
}

void CollisionIndex::Boxes::set_empty(size_t k) {
    // An inverted infinite box is the neutral start for grow, as min and max with it return the
    // other box, and it lies farther than any finite limit from everything in move_is_clear.
    constexpr double inf = std::numeric_limits<double>::infinity();
    lox[k] = loy[k] = loz[k] = inf;
    hix[k] = hiy[k] = hiz[k] = -inf;
}

void CollisionIndex::Boxes::set_edge(size_t k, const Point& a, const Point& b) {
    lox[k] = std::min(a.x, b.x), hix[k] = std::max(a.x, b.x);
    loy[k] = std::min(a.y, b.y), hiy[k] = std::max(a.y, b.y);
    loz[k] = std::min(a.z, b.z), hiz[k] = std::max(a.z, b.z);
}

void CollisionIndex::Boxes::grow(size_t k, size_t from, const Boxes& o) {
    lox[k] = std::min(lox[k], o.lox[from]), hix[k] = std::max(hix[k], o.hix[from]);
    loy[k] = std::min(loy[k], o.loy[from]), hiy[k] = std::max(hiy[k], o.hiy[from]);
    loz[k] = std::min(loz[k], o.loz[from]), hiz[k] = std::max(hiz[k], o.hiz[from]);
}

void CollisionIndex::box_edge(int j) {
    // A bead that starts no edge keeps an empty box, so box number and bead number stay equal.
    if (has_edge_[j])
        edges_.set_edge(j, model::bead_positions[j], model::bead_positions[model::bead_next[j]]);
    else
        edges_.set_empty(j);
}

void CollisionIndex::build() {
    beads_ = model::bead_count;
    // Rounded up so that a partly filled last block counts: 33 beads in blocks of 16 would need 3.
    const int blocks = (beads_ + kBlock - 1) / kBlock;
    edges_.resize(beads_);
    blocks_.resize(blocks);
    if ((int)component_.size() < beads_) component_.resize(beads_), has_edge_.resize(beads_);
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int last = last_edge_start(c);
        for (int j = k.first_bead; j <= k.last_bead; j++) component_[j] = c, has_edge_[j] = j <= last;
    }
    // The edge boxes must be complete before the loop below merges them into block boxes.
    for (int j = 0; j < beads_; j++) box_edge(j);
    for (int k = 0; k < blocks; k++) {
        blocks_.set_empty(k);
        const int end = std::min(beads_, (k + 1) * kBlock);
        for (int j = k * kBlock; j < end; j++) blocks_.grow(k, j, edges_);
    }
}

// Moving b changes the edge that starts at b and the one that starts at its predecessor. Their own
// boxes are rebuilt exactly, but block boxes are only widened: they may let through extra
// candidates, yet never lose an edge. The next build tightens them again.
void CollisionIndex::bead_moved(int b) {
    for (int j : {b, (int)model::bead_prev[b]}) {
        if (!has_edge_[j]) continue;
        box_edge(j);
        blocks_.grow(j / kBlock, j, edges_);
    }
}

// Gives the verdict for both segments at b in one pass, narrowing from blocks to single edges to
// the exact distance. With n2 negative the second end repeats n1, so the joint box is simply that
// of the one segment.
bool CollisionIndex::move_is_clear(const Point& p, int b, int n1, int n2, int c) const {
    const double close = prm::close;
    const bool self_avoid = self_avoid_slots[c % 6] != 0;
    const Point& q1 = model::bead_positions[n1];
    const Point& q2 = model::bead_positions[n2 >= 0 ? n2 : n1];
    // each segment's own box, and the box holding both
    const double a_lox[2] = {std::min(p.x, q1.x), std::min(p.x, q2.x)};
    const double a_loy[2] = {std::min(p.y, q1.y), std::min(p.y, q2.y)};
    const double a_loz[2] = {std::min(p.z, q1.z), std::min(p.z, q2.z)};
    const double a_hix[2] = {std::max(p.x, q1.x), std::max(p.x, q2.x)};
    const double a_hiy[2] = {std::max(p.y, q1.y), std::max(p.y, q2.y)};
    const double a_hiz[2] = {std::max(p.z, q1.z), std::max(p.z, q2.z)};
    const double u_lox = std::min(a_lox[0], a_lox[1]), u_hix = std::max(a_hix[0], a_hix[1]);
    const double u_loy = std::min(a_loy[0], a_loy[1]), u_hiy = std::max(a_hiy[0], a_hiy[1]);
    const double u_loz = std::min(a_loz[0], a_loz[1]), u_hiz = std::max(a_hiz[0], a_hiz[1]);
    const Point* q[2] = {&q1, &q2};
    const int ends[2] = {n1, n2 >= 0 ? n2 : n1};
    const int segments = n2 >= 0 ? 2 : 1;

    // A gap wider than close on one axis already proves the distance is greater than close. With
    // close 1, boxes ending at x = 2 and starting at x = 3.5 are 1.5 apart and need no exact test.
    auto far = [close](double lox, double hix, double loy, double hiy, double loz, double hiz, const Boxes& e,
                       int k) {
        return lox - e.hix[k] > close || e.lox[k] - hix > close || loy - e.hiy[k] > close ||
               e.loy[k] - hiy > close || loz - e.hiz[k] > close || e.loz[k] - hiz > close;
    };
    const int blocks = (beads_ + kBlock - 1) / kBlock;
    Point pa, pb;
    for (int k = 0; k < blocks; k++) {
        if (far(u_lox, u_hix, u_loy, u_hiy, u_loz, u_hiz, blocks_, k)) continue;
        const int end = std::min(beads_, (k + 1) * kBlock);
        for (int j = k * kBlock; j < end; j++) {
            if (far(u_lox, u_hix, u_loy, u_hiy, u_loz, u_hiz, edges_, j)) continue;
            const bool own = component_[j] == c;
            if (own && !self_avoid) continue;
            const int nj = model::bead_next[j];
            for (int s = 0; s < segments; s++) {
                const int n = ends[s];
                // The exclusion is made per segment. Moving bead 5 between 4 and 6, edge 6-7 is
                // skipped for segment 5-6 but still tested against segment 5-4; edges 4-5 and 5-6
                // touch b and are skipped for both.
                if (own && (j == b || j == n || nj == b || nj == n)) continue;
                if (far(a_lox[s], a_hix[s], a_loy[s], a_hiy[s], a_loz[s], a_hiz[s], edges_, j)) continue;
                if (segment_segment_distance(p, *q[s], model::bead_positions[j], model::bead_positions[nj],
                                             pa, pb) < close)
                    return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Moving the beads

namespace {

// Kept between steps to reuse its arrays; its contents are valid only from the build in move_beads
// to the end of that pass.
CollisionIndex step_index;

// Moves the beads of every component in the order of the collision procedure: a
// closed component bead by bead; an open one first bead, last bead, then the beads
// between. clear(P, b, n1, n2, c) decides a move (n2 < 0: one segment only); accepted
// moves are written at once and reported to moved(b).
template <class Clear, class Moved>
void move_beads_with_collision_test(Clear&& clear, Moved&& moved) {
    auto try_move = [&](int b, int n1, int n2, int c) {
        // The move goes into a local point so that a refusal leaves the stored position untouched.
        // Beads move one at a time, and each later test sees the moves already accepted.
        Point p;
        relax_move_function(b, p);
        if (clear(p, b, n1, n2, c)) {
            model::bead_positions[b] = p;
            moved(b);
        } else {
            rejected_move_count++;
        }
    };
    for (int c = 0; c < model::component_count; c++) {
        const Component& k = model::component_table[c];
        const int first = k.first_bead, last = k.last_bead;
        if (last < first) continue;
        if (k.closed) {
            for (int i = first; i <= last; i++) try_move(i, model::bead_next[i], model::bead_prev[i], c);
            continue;
        }
        try_move(first, model::bead_next[first], -1, c);
        if (last == first) continue;  // one bead: it has moved once already
        try_move(last, model::bead_prev[last], -1, c);
        for (int i = model::bead_next[first]; i < last; i++)
            try_move(i, model::bead_next[i], model::bead_prev[i], c);
    }
}

void move_beads() {
    switch (collision_mode) {
        case 1:
            // The stored position is passed as the output too, so a move function must read the
            // old position before it writes.
            for (int i = 0; i < model::bead_count; i++) relax_move_function(i, model::bead_positions[i]);
            break;
        case 2:
        case 4:
            // the same procedure for both; the threaded form where the integrator allows
            if (move_beads_checking_collisions()) break;
            // Rebuilt for every pass, because the cluster pass, walls and edits change positions
            // without telling the index.
            step_index.build();
            move_beads_with_collision_test([](const Point& p, int b, int n1, int n2,
                                              int c) { return step_index.move_is_clear(p, b, n1, n2, c); },
                                           [](int b) { step_index.bead_moved(b); });
            break;
        default: break;
    }
}

void choose_move_function() {
    switch (dynamics_mode) {
        case 1:
            // Damping is added here, after the kBeforeMoves hooks, and only for the integrators
            // that carry velocity.
            if (prm::velforce) add_velocity_damping();
            relax_move_function = rmass_enabled ? undamped_step_move_rmass : undamped_step_move;
            break;
        case 2: relax_move_function = rmass_enabled ? damped_step_move_rmass : damped_step_move; break;
        case 64: relax_move_function = z_only_step_move; break;
        default: break;
    }
}

// The terms accumulate in bead_forces, which the step has just zeroed. Hooks at kExternalForces
// run before the end, tangent and symmetry terms; those at kLastForces run after the mouse pull.
void add_forces() {
    if (prm::anchor) add_anchor_forces();
    if (prm::mechforce) add_mech_forces();
    if (prm::amechforce) add_amech_forces();
    if (prm::thermalforce) add_thermal_forces();
    if (prm::elecforce) add_elec_forces();
    if (prm::aelecforce) add_aelec_forces();
    if (prm::gravity) add_gravity_forces();
    if (prm::bendforce) add_bend_forces();
    run_step_hooks(StepPoint::kExternalForces);
    if (prm::endforce) add_end_forces();
    if (prm::tanforce) add_tangent_forces();
    if (prm::symmforce) add_symmetry_forces();
    if (relax_mouse_drag_active) add_pull_force();
    run_step_hooks(StepPoint::kLastForces);
}

// Places bead b on its ray from the centre at the distance; a bead at the centre
// itself has no ray and stays where it is.
void place_on_sphere_ray(int b, const Point& centre, double distance) {
    Point d;
    point_subtract(d, model::bead_positions[b], centre);
    const double len = point_length(d);
    if (len == 0) return;
    point_scale(d, d, distance / len);
    point_add(model::bead_positions[b], centre, d);
}

void apply_plane_wall(int axis) {
    const double w = prm::walvalue;
    for (int i = 0; i < model::bead_count; i++) {
        double* p = axis == 0   ? &model::bead_positions[i].x
                    : axis == 1 ? &model::bead_positions[i].y
                                : &model::bead_positions[i].z;
        double* v = axis == 0   ? &model::bead_velocities[i].x
                    : axis == 1 ? &model::bead_velocities[i].y
                                : &model::bead_velocities[i].z;
        if (*p < w) {
            *p = 2 * w - *p;
            *v = -*v;
        }
    }
}

void apply_sphere_wall(int kind) {
    const Point& centre = utility_sphere_centre;
    const double r = utility_sphere_radius, r2 = r * r;
    for (int i = 0; i < model::bead_count; i++) {
        const double d2 = point_distance_squared(model::bead_positions[i], centre);
        switch (kind) {
            case 101:
                // Kind 101 keeps beads inside the sphere and 102 outside; both leave beads with
                // bead_rmass 0 alone. The 0.01 margin puts the bead clear of the surface, which
                // itself counts as a hit: with radius 10, a bead at 10.4 lands at 9.99.
                if (model::bead_rmass[i] != 0 && d2 >= r2) place_on_sphere_ray(i, centre, r - 0.01);
                break;
            case 102:
                if (model::bead_rmass[i] != 0 && d2 <= r2) place_on_sphere_ray(i, centre, r + 0.01);
                break;
            case 103:
                if (d2 >= r2) point_negate(model::bead_velocities[i], model::bead_velocities[i]);
                break;
            case 104:
                if (d2 > r2) {
                    Point u{};
                    point_unit(u, model::bead_positions[i]);
                    point_scale(model::bead_velocities[i], u, -prm::par0);
                }
                break;
            default: break;
        }
    }
}

void redraw_after_step() {
    if (!core::graphics_on) return;
    // Tested first, as it also keeps a zero dstep out of the modulo below. The count has not yet
    // advanced here, so dstep 10 shows iterations 0, 10, 20.
    const bool every_step = prm::dstep <= 0;
    if (!every_step && prm::iteration % prm::dstep != 0) return;
    if (prm::fredisplay)
        draw_view_now();
    else
        request_window_redisplay(kViewWindow);
    if (!every_step) run_step_hooks(StepPoint::kAfterShownFrame);
}

}  // namespace

void apply_wall() {
    // Kinds 0 to 2 are planes across x, y and z; negative kinds and 3 to 99 combine the
    // velocity-reversing sphere with the z plane; 101 to 104 are spheres. Kind 100 and those above
    // 104 do nothing.
    const int kind = prm::walindex;
    if (kind >= 0 && kind <= 2) {
        apply_plane_wall(kind);
    } else if (kind < 0 || (kind >= 3 && kind <= 99)) {
        apply_sphere_wall(103);
        apply_plane_wall(2);
    } else if (kind >= 101 && kind <= 104) {
        apply_sphere_wall(kind);
    }
}

void reverse_velocities_inside(bool (*inside)(const Point& p)) {
    for (int i = 0; i < model::bead_count; i++)
        if (inside(model::bead_positions[i]))
            point_negate(model::bead_velocities[i], model::bead_velocities[i]);
}

void relaxation_step() {
    if (!relaxation_running || !core::program_running) return;
    derive_force_coefficients();
    // In graph mode the hook replaces the whole step: no forces, no moves, and the iteration count
    // is not advanced here.
    if (core::graph_mode) {
        if (graph_step_hook) graph_step_hook(1);
        return;
    }
    if (relax_step_hook) relax_step_hook();
    rejected_move_count = 0;
    prm::locdirty = prm::dirty = 1;
    if (lua_relax_hook) lua_relax_hook(0);

    for (int i = 0; i < model::bead_count; i++) model::bead_forces[i] = Point{};
    add_forces();
    // Must follow the summing of forces, which it uses and then clears for the beads it moves.
    // Drag is added afterwards, so it acts only in the main move pass.
    run_cluster_pass();
    if (prm::drag)
        add_drag_force();
    else if (drag_select_mode_hook)
        drag_select_mode_hook(0);
    run_step_hooks(StepPoint::kBeforeMoves);

    // A changed dynamics_mode or rmass_enabled takes effect from here; the cluster pass above
    // still used the pointer left from before.
    choose_move_function();
    move_beads();

    if (prm::wall) apply_wall();
    run_step_hooks(StepPoint::kAfterWalls);
    if (lua_relax_hook) lua_relax_hook(1);
    // The check for a positive interval comes first, so the modulo never divides by zero.
    if (prm::stusplit > 0 && prm::iteration % prm::stusplit == 0) split_cylinders(SplitForm::stuck);
    run_step_hooks(StepPoint::kAfterSplitting);
    redraw_after_step();

    // The count stops at the largest int (a file may start it anywhere) instead of wrapping.
    if (prm::iteration < std::numeric_limits<int>::max()) ++prm::iteration;
    // Compared after the increment: from iteration 90 with target 100, ten steps run. If the
    // target is already passed, one step still runs before the flag is cleared.
    if (prm::iteration >= prm::ittarget) relaxation_running = 0;
    if (core::exhibit_mode) exhibit_mode_tick();
    if (proximity_map_window_open) compute_proximity_map();
}

// ---------------------------------------------------------------------------
// Module defaults

void reset_relaxation_defaults() {
    for (int& slot : self_avoid_slots) slot = 1;
    pulled_bead = -1;
    // Verbose is held at 0 while the defaults are set, including during the collision command, and
    // then put back. An early return added between the two would leave it off.
    const int verbose = prm::verbose;
    prm::verbose = 0;
    prm::power = 5.0;
    prm::charge = 15.0;
    prm::tinc = 15.0;
    prm::hooke = 1.0;
    dynamics_mode = 2;
    collision_command_worker("fast", true);
    relax_move_function = damped_step_move;
    prm::verbose = verbose;
    relax_bead_limit = 3000;
}

void reset_relaxation_running() { relaxation_running = 0; }
