/*
 * Computes energies that score the shape of a link from its edge lengths, angles, lattice offsets
 * and the gaps between its edges. The energies read the link from the model's bead tables, and an
 * edge is named by the bead it starts at. current_energy_function holds the chosen one, md_energy
 * at start. Some calls change shared state: find_closest_nonadjacent_segments stores the pair it
 * found, and turn_energy sets prm::bangle.
 */
#include "physics/energy.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_angles.h"
#include "model/bead_store.h"
#include "model/segment.h"
#include "physics/forces.h"
#include "physics/geometry.h"
#include "physics/link_extent.h"
#include "physics/writhe.h"

using namespace physics;

namespace physics {
EnergyFunction current_energy_function = md_energy;
char* energy_format = nullptr;
// Weights for the square of the angle or length energy, the square of the MD energy, and then the
// two unsquared. At zero, angle_md_energy and length_md_energy give 0.
double energy_coefficients[4] = {0, 0, 0, 0};
// The starting beads of the last closest pair found; a search that finds no pair leaves both as
// they were.
int closest_segment_first = 0;
int closest_segment_second = 0;
}  // namespace physics

namespace {

const Point& position(int b) { return model::bead_positions[b]; }
const Point& next_position(int b) { return model::bead_positions[model::bead_next[b]]; }

// Distance of the segments starting at beads i and j.
double segment_distance(int i, int j) {
    return segment_segment_distance(position(i), next_position(i), position(j), next_position(j));
}

double segment_length(int b) { return point_distance(position(b), next_position(b)); }

// Segments (i, next(i)) and (j, next(j)) share a bead.
bool segments_adjacent(int i, int j) { return j == model::bead_next[i] || i == model::bead_next[j]; }

// The MD term of the edges starting at beads j and k.
double md_term(int j, int k) {
    const Point &a0 = position(j), &a1 = next_position(j), &b0 = position(k), &b1 = next_position(k);
    const double d = segment_segment_distance(a0, a1, b0, b1);
    return point_distance(a0, a1) * point_distance(b0, b1) / (d * d);
}

// MDnorm's references for the regular polygons of 4 to 18 beads.
constexpr double kRegularPolygonEnergy[15] = {2,        5,         7,         9.155849,  11.029436,
                                              12.9518,  14.750776, 16.570953, 18.325663, 20.091496,
                                              21.81831, 23.548096, 25.259939, 26.968111, 28.667725};

// Round half away from zero.
double round_to_nearest(double v) { return std::round(v); }

}  // namespace

double md_energy() {
    // The edge lengths once per call, not once per pair; the buffer is kept for the next.
    static std::vector<double> lengths;
    // Resized on each call because the bead count may have changed; entry b is the edge starting
    // at bead b.
    lengths.resize(model::bead_count);
    for (int b = 0; b < model::bead_count; b++) lengths[b] = segment_length(b);
    double sum = 0;
    for_each_edge_pair([&](int j, int, int k, int) {
        const double d = segment_distance(j, k);
        sum += lengths[j] * lengths[k] / (d * d);
    });
    return sum;
}

double md_reference_energy(int n) {
    // With fewer than four beads in one ring all edges are neighbours, so there is nothing to sum.
    // The table starts at n = 4 with the unit square: two pairs of opposite sides at distance 1
    // give 1 + 1 = 2.
    if (n < 4) return 0;
    if (n <= 18) return kRegularPolygonEnergy[n - 4];
    const double x = n;
    if (n <= 200)
        return -5.88831e-9 * x * x * x * x + 3.00773e-6 * x * x * x - 5.56206e-4 * x * x + 1.69009 * x -
               1.54393;
    // A straight line takes over above 200 beads, close to the quartic there: at n = 200 the two
    // give about 328.91 and 328.87.
    return 1.6450707307 * x - 0.10798721548;
}

double md_normalised_energy() { return md_energy() - md_reference_energy(model::bead_count); }

// Taking j above i counts a pair once, whether its edges lie in one component or in two.
double md_energy_over_beads() {
    double sum = 0;
    for (int i = 0; i < model::bead_count; i++)
        for (int j = i + 1; j < model::bead_count; j++)
            if (!segments_adjacent(i, j)) sum += md_term(i, j);
    return sum;
}

// Pairs within one component are left out, so a link of one component gives 0.
double md_energy_between_components() {
    double sum = 0;
    for (int c1 = 0; c1 < model::component_count; c1++)
        for (int c2 = c1 + 1; c2 < model::component_count; c2++)
            for_each_edge_pair_between(c1, c2, [&](int j, int, int k, int) { sum += md_term(j, k); });
    return sum;
}

// Gives 100 when the smallest gap equals prm::close and 200 at half that gap. The search also
// updates the stored closest pair.
double shortest_distance_energy() { return prm::close / find_closest_nonadjacent_segments() * 100; }

double bounding_box_diagonal() {
    Point max_corner, min_corner;
    compute_link_bounding_box(max_corner, min_corner);
    return point_distance(max_corner, min_corner);
}

namespace {

// Adds the value for both orders of a pair, adjacent edges included. The two forces are required
// outputs that are not used here.
double symmetry_sum(bool traced) {
    double sum = 0;
    Point force0, force1;
    for (int i = 0; i < model::bead_count; i++)
        for (int j = 0; j < model::bead_count; j++) {
            if (i == j) continue;
            const bool shown = traced && ((i == 5 && j == 0) || (i == 0 && j == 5));
            if (shown) {
                print_output_text(i == 5 ? "\n5 0:" : "\n\n0 5:");
                // Debug is raised for this one call and is 0 afterwards.
                prm::Debug = 1001;
            }
            const double v = symmetry_pair_force(position(i), next_position(i), position(j), next_position(j),
                                                 force0, force1, true);
            if (shown) {
                prm::Debug = 0;
                print_printf("value is %f\n", v);
            }
            sum += v;
        }
    return sum;
}

// The largest distance from a segment of component c to the nearest segment of
// component o.
double farthest_nearest_segment(int c, int o) {
    const Component &from = model::component_table[c], &to = model::component_table[o];
    double largest = 0;
    for (int i = from.first_bead; i <= from.last_bead; i++) {
        double nearest = 1e18;
        for (int j = to.first_bead; j <= to.last_bead; j++)
            nearest = std::min(nearest, segment_distance(i, j));
        largest = std::max(largest, nearest);
    }
    return largest;
}

// The angle in radians between the directions from bead b to its two neighbours.
double bead_angle_radians(int b) {
    Point u, v;
    point_subtract(u, next_position(b), position(b));
    point_subtract(v, model::bead_positions[model::bead_prev[b]], position(b));
    point_unit(u, u);
    point_unit(v, v);
    // Rounding can push the product of two unit vectors just past 1, where acos would return NaN;
    // hence the clamp. A straight chain gives pi, a full fold 0.
    return std::acos(std::clamp(point_dot(u, v), -1.0, 1.0));
}

bool turn_announced = false;

}  // namespace

double symmetry_energy() { return symmetry_sum(false); }
double symmetry_energy_traced() { return symmetry_sum(true); }

double maxmin_energy() {
    if (model::component_count != 2) return 0;
    return std::max(farthest_nearest_segment(0, 1), farthest_nearest_segment(1, 0));
}

double angle_energy() {
    double sum = 0;
    for_each_edge([&](int j, int) { sum += std::fabs(bead_edge_angle(model::bead_next[j]) - prm::bangle); });
    return sum;
}

double turn_energy() {
    // Has to come before angle_energy, which reads it, and it stays at 180 for later callers. Four
    // beads with a bead_edge_angle of 90 give 4 * 90 / 90 = 4.
    prm::bangle = 180;
    if (!turn_announced) print_output_text("setting parameter `bangle' to 180.0\n");
    turn_announced = true;
    return round_to_nearest(angle_energy() / 90);
}

double length_energy() {
    double sum = 0;
    for (int b = 0; b < model::bead_count; b++) sum += std::fabs(segment_length(b) - prm::spring_length);
    return sum;
}

double length_over_thickness() { return total_link_length() / compute_absolute_thickness(); }

double eek_energy() {
    double longest = -102.2, shortest = 1e9, widest = -102.2, narrowest = 1e9;
    for (int b = 0; b < model::bead_count; b++) {
        const double l = segment_length(b), a = bead_angle_radians(b);
        longest = std::max(longest, l);
        shortest = std::min(shortest, l);
        widest = std::max(widest, a);
        narrowest = std::min(narrowest, a);
    }
    // Zero when all lengths agree and all angles agree. Equal angles with a longest edge 1.1 times
    // the shortest give (1.1 - 1) * 1000 = 100.
    return ((widest / narrowest) * (longest / shortest) - 1) * 1000;
}

double average_crossing_energy() { return compute_acn_exact(); }

double cubic_energy() {
    double sum = 0;
    for (int b = 0; b < model::bead_count; b++) {
        const Point& p = position(b);
        const double dx = p.x - round_to_nearest(p.x), dy = p.y - round_to_nearest(p.y),
                     dz = p.z - round_to_nearest(p.z);
        const double l = segment_length(b);
        // An edge shorter than 0.5 would round to length 0, and a collapsed one would cost
        // nothing, so it is charged a fixed 3 * 1 * 1. A length of 1.2 costs 3 * 0.2 * 0.2 = 0.12.
        const double t = l < 0.5 ? 1 : l - round_to_nearest(l);
        sum += dx * dx + dy * dy + dz * dz + 3 * t * t;
    }
    return sum;
}

double angle_md_energy() {
    const double a = angle_energy(), md = md_energy();
    const double* k = energy_coefficients;
    return k[0] * a * a + k[1] * md * md + k[2] * a + k[3] * md;
}

double length_md_energy() {
    const double l = length_energy(), md = md_energy();
    const double* k = energy_coefficients;
    return k[0] * l * l + k[1] * md * md + k[2] * l + k[3] * md;
}

double find_closest_nonadjacent_segments() {
    // The search starts at the first non-adjacent pair of the loop, so it never measures
    // a segment that is not in the link.
    double best = 1e18;
    bool found = false;
    int first = 0, second = 0;
    for (int i = 0; i < model::bead_count; i++)
        for (int j = i + 1; j < model::bead_count; j++) {
            if (segments_adjacent(i, j)) continue;
            const double d = segment_distance(i, j);
            // On equal distances the pair met first is kept. Without any pair, as in a triangle,
            // the result stays 1e18.
            if (!found || d < best) {
                best = d;
                first = i;
                second = j;
                found = true;
            }
        }
    if (found) {
        closest_segment_first = first;
        closest_segment_second = second;
    }
    return best;
}

// Accepts a printf format that takes exactly one double: `%8.3f` and `100%% %g` pass, while `%d`,
// `%123f` and `%f %f` fail.
bool energy_format_is_valid(const char* text) {
    if (!text) return false;
    // Moves j past the whole run of digits and allows at most two of them; none at all is fine.
    auto digits = [&](size_t& j) {
        size_t n = 0;
        while (text[j] >= '0' && text[j] <= '9') j++, n++;
        return n <= 2;
    };
    int conversions = 0;
    for (size_t i = 0; text[i]; i++) {
        if (text[i] != '%') continue;
        if (text[i + 1] == '%') {
            i++;
            continue;
        }
        size_t j = i + 1;
        while (text[j] && std::strchr("-+ #0", text[j])) j++;
        if (!digits(j)) return false;
        if (text[j] == '.') {
            j++;
            if (!digits(j)) return false;
        }
        // The end of the text is tested first because strchr also finds the terminating zero.
        if (!text[j] || !std::strchr("feg", text[j])) return false;
        conversions++;
        // Continues from the conversion letter, which the loop's own step then passes.
        i = j;
    }
    return conversions == 1;
}
