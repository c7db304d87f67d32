/*
 * Integrates the Lorenz equations and stores stretches of the orbit as open components.
 * integrate_orbit computes a stretch without touching the shared settings; commit_orbit then
 * writes the beads, feeds the ring buffer and moves the current point. An orbit that stops being
 * finite is therefore dropped before it changes the settings. Plain construction and the search
 * both use this pair, so each stretch continues the one before, unless the command handler sets
 * another start.
 */
#include "construct/lorenz.h"

#include <cmath>
#include <cstring>
#include <new>

#include "construct/construction_room.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/store_edit.h"

using namespace construct;

namespace construct {
LorenzSettings lorenz;
std::vector<Point> lorenz_buffer;
size_t lorenz_buffer_position = 0;
}  // namespace construct

namespace {

// Points the ring buffer may hold (about 1.6 GB).
constexpr int kLargestLorenzBuffer = 1 << 26;

bool finite_point(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// The raw orbit: n points from the current point, skip Euler steps apart, and the
// point after the last one. Nothing of the settings changes.
bool integrate_orbit(int n, std::vector<Point>& raw, Point& after) {
    raw.resize((size_t)n);
    Point p = lorenz.current;
    const double s = lorenz.sigma, r = lorenz.r, b = lorenz.b, dt = lorenz.dt;
    for (int k = 0; k < n; k++) {
        // The point is stored before stepping, so the first bead is the current point itself. With
        // n = 5 and skip = 20 the beads lie at steps 0, 20, 40, 60 and 80, and after lies at step
        // 100, so the next orbit repeats no bead.
        raw[k] = p;
        for (int step = 0; step < lorenz.skip; step++) {
            // All three coordinates come from the old p, so p must not be updated piecemeal. With
            // the default settings (1, 0, 0) goes to (0.99, 0.028, 0).
            const Point q{p.x + s * (p.y - p.x) * dt, p.y + ((r - p.z) * p.x - p.y) * dt,
                          p.z + (p.x * p.y - b * p.z) * dt};
            p = q;
        }
        if (!finite_point(p)) {
            report_message("!bead coordinates must stay finite numbers");
            return false;
        }
    }
    after = p;
    return true;
}

// The orbit's points into the ring buffer, its end as the current point, its beads
// (shifted by the offset) to out.
void commit_orbit(const std::vector<Point>& raw, const Point& after, Point* out) {
    for (size_t k = 0; k < raw.size(); k++) {
        // An empty buffer means none was requested; the test also keeps the remainder below from
        // dividing by zero.
        if (!lorenz_buffer.empty()) {
            lorenz_buffer[lorenz_buffer_position] = raw[k];
            lorenz_buffer_position = (lorenz_buffer_position + 1) % lorenz_buffer.size();
        }
        // The buffer keeps the unshifted point and only the bead gets the offset, so a setback
        // resumes on the true orbit.
        point_subtract(out[k], raw[k], lorenz.offset);
    }
    lorenz.current = after;
}

void print_lorenz_settings() {
    print_printf(
        "Lorenz attractor:\n             initial: (%f, %f, %f)\n             par: sigma = %f, b = %f, r = "
        "%f\n"
        "             iter: skip = %d, dt = %f\n             offset: (%f, %f, %f)\n",
        lorenz.current.x, lorenz.current.y, lorenz.current.z, lorenz.sigma, lorenz.b, lorenz.r, lorenz.skip,
        lorenz.dt, lorenz.offset.x, lorenz.offset.y, lorenz.offset.z);
}

void build_lorenz_orbit(int n) {
    // Smaller counts do nothing, without a message.
    if (n < 5) return;
    if (!reserve_construction_space(n, 1, prm::new_ != 0)) return;
    std::vector<Point> raw;
    Point after;
    if (!integrate_orbit(n, raw, after)) return;
    // Deletion waits until the orbit is complete, and comes before bead_count is read for the
    // write position.
    if (prm::new_) delete_all_components();
    commit_orbit(raw, after, model::bead_positions + model::bead_count);
    add_component_from_new_beads(n, 0);
}

}  // namespace

void search_closed_lorenz_orbit(int ntrials, int nbeads, double tol) {
    if (!reserve_construction_space(nbeads, 1, true)) return;
    // Zero asks for as many beads as the link has now, so this must be read before the deletion.
    if (nbeads == 0) nbeads = model::bead_count;
    if (ntrials < 1) return;
    if (nbeads < 2) {
        report_message("!too few beads");
        return;
    }
    delete_all_components();
    print_printf("ntrials = %d, nbeads = %d, tolerance = %f, skip = %d\n", ntrials, nbeads, tol, lorenz.skip);
    // Starting at infinity makes a search whose first orbit fails end in the failure branch.
    double gap = INFINITY;
    std::vector<Point> raw;
    Point after;
    for (int c = ntrials; c >= 1; c--) {
        if (!integrate_orbit(nbeads, raw, after)) break;
        // Each trial overwrites the same beads at the start of the store; they become a component
        // only after the loop. The current point moves on, so 100 beads with skip 20 start the
        // next trial 2000 Euler steps later.
        commit_orbit(raw, after, model::bead_positions);
        gap = point_distance(model::bead_positions[0], model::bead_positions[nbeads - 1]);
        // Progress counts down: at c = 20000 it prints 20, at 19000 a star.
        if (c % 1000 == 0) {
            if (c % 10000 == 0)
                print_printf("%d", c / 1000);
            else
                print_output_text("*\t");
        }
        lorenz.trials++;
        if (gap < tol) break;
    }
    print_output_text("\n");
    if (gap < tol) {
        add_component_from_new_beads(nbeads, 0);
    } else {
        print_printf("can't find a closed orbit after %d trials with tolerance %f\n", ntrials, tol);
        delete_all_components();
    }
}

// `nlorenz,nlor` [N | par [S B R] | initial X Y Z | offset X Y Z | iter SKIP DT |
// search NTRIALS NBEADS TOL | buffer SIZE | setback K | count [N]] (whole words)
COMMAND_HANDLER(nlorenz_command) {
    if (nargs == 0) {
        print_lorenz_settings();
        return;
    }
    const char* word = words[1];
    auto is = [word](const char* name) { return std::strcmp(word, name) == 0; };
    if (is("par")) {
        if (nargs >= 4) {
            lorenz.sigma = doubles[1];
            lorenz.b = doubles[2];
            lorenz.r = doubles[3];
        } else {
            print_printf("sigma = %f, b = %f, r = %f\n", lorenz.sigma, lorenz.b, lorenz.r);
        }
    } else if (is("initial")) {
        point_set(lorenz.current, doubles[1], doubles[2], doubles[3]);
    } else if (is("offset")) {
        point_set(lorenz.offset, doubles[1], doubles[2], doubles[3]);
    } else if (is("iter")) {
        // Both values must pass or neither is stored. A negative dt is accepted and follows the
        // orbit backwards.
        if (ints[1] > 0 && doubles[2] != 0) {
            lorenz.skip = ints[1];
            lorenz.dt = doubles[2];
        } else {
            report_message("!bad values for skip (must be > 0) or dt (must be != 0)");
        }
    } else if (is("search")) {
        search_closed_lorenz_orbit(ints[1], ints[2], doubles[3]);
    } else if (is("buffer")) {
        const int size = ints[1];
        if (size <= 1) {
            report_message("buffer size too small");
            return;
        }
        if (size > kLargestLorenzBuffer) {
            report_message("couldn't get memory for buffer");
            return;
        }
        try {
            // The new buffer is allocated before the swap, so a failure keeps the old one with its
            // position.
            std::vector<Point> fresh((size_t)size);
            lorenz_buffer.swap(fresh);
            lorenz_buffer_position = 0;
        } catch (const std::bad_alloc&) {
            report_message("couldn't get memory for buffer");
        }
    } else if (is("setback")) {
        if (lorenz_buffer.empty()) {
            report_message("!no buffer allocated");
            return;
        }
        const long long size = (long long)lorenz_buffer.size(), k = ints[1];
        if (k >= size) {
            report_message("!parameter too large");
            return;
        }
        // The position is the next slot to write, so k = 1 is the last stored point. With size
        // 100, position 3 and k = 5 the index is 98.
        long long index = (size + (long long)lorenz_buffer_position - k) % size;
        if (index < 0) index += size;
        lorenz.current = lorenz_buffer[(size_t)index];
    } else if (is("count")) {
        if (nargs == 2) lorenz.trials = ints[1];
        print_printf("%lld\n", lorenz.trials);
    } else {
        build_lorenz_orbit(ints[0]);
    }
}
