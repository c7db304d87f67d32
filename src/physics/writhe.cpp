/*
 * Computes the average crossing number and writhe of the current link by summing a contribution
 * from pairs of edges. Each computation clears the two shared sums, adds its pairs and divides by
 * 2 pi, so the sums hold the result of the latest one only. The exact rule copies the edges into
 * flat arrays and hands them row by row to gauss_exact_row; the other rules walk the bead store
 * through the edge-pair iterators. The `acn` command picks a rule, then reads the writhe from the
 * shared sum, so it must do so before another computation starts.
 */
#include "physics/writhe.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "core/commands.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "model/bead_store.h"
#include "physics/crossings.h"
#include "physics/data.h"
#include "physics/relaxation.h"

using namespace physics;

namespace physics {
double writhe_sum = 0;
double gauss_abs_sum = 0;
}  // namespace physics

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kFourPi = 4 * std::numbers::pi;

// The pairwise table of one computation: [row][col] sums the signed solid angles of
// pairs whose first edge lies in component row and second in component col.
std::vector<double> gauss_pair_table;

// The edges of the link for the fast kernel, reused between calls: coordinates of the
// start and end of each edge, and per edge its component's first and last edge index
// and whether the component is closed.
struct KernelEdges {
    std::vector<double> x1, y1, z1, x2, y2, z2;
    std::vector<int> first, last;
    std::vector<char> closed;
    int count = 0;
};
KernelEdges kernel_edges;

void fill_kernel_edges() {
    KernelEdges& e = kernel_edges;
    int n = 0;
    for (int c = 0; c < model::component_count; c++)
        n += last_edge_start(c) - model::component_table[c].first_bead + 1;
    // Sized before the filling loop, which writes by index; the vectors keep their capacity, so a
    // later call for a link of no more edges allocates nothing.
    for (auto* v : {&e.x1, &e.y1, &e.z1, &e.x2, &e.y2, &e.z2}) v->resize(n);
    e.first.resize(n);
    e.last.resize(n);
    e.closed.resize(n);
    int k = 0;
    for (int c = 0; c < model::component_count; c++) {
        const int f = model::component_table[c].first_bead, l = last_edge_start(c);
        // These are positions in the packed arrays, not bead numbers: with k = 9, f = 10 and l =
        // 13 the component takes edges 9 to 12.
        const int first = k, last = k + (l - f);
        for (int j = f; j <= l; j++, k++) {
            const Point &a = model::bead_positions[j], &b = model::bead_positions[model::bead_next[j]];
            e.x1[k] = a.x, e.y1[k] = a.y, e.z1[k] = a.z;
            e.x2[k] = b.x, e.y2[k] = b.y, e.z2[k] = b.z;
            e.first[k] = first, e.last[k] = last;
            e.closed[k] = model::component_table[c].closed != 0;
        }
    }
    e.count = n;
}

// The exact rule over every pair of non-adjacent edges, into the two sums (not divided).
void sum_exact_pairs() {
    fill_kernel_edges();
    const KernelEdges& e = kernel_edges;
    // The pointers are taken after the fill, since resizing the vectors may move their storage.
    const GaussEdgeArrays arrays{e.x1.data(), e.y1.data(), e.z1.data(),
                                 e.x2.data(), e.y2.data(), e.z2.data()};
    const int n = e.count;
    for (int i = 0; i < n; i++) {
        // the next edge of the component shares a bead; so does the last edge with the
        // first one of a closed component
        const int last = e.last[i];
        // Rows begin after i, so each unordered pair is met once. For the last edge of a
        // component, i + 1 already belongs to the next component and must not be skipped.
        const int start = i < last ? i + 2 : i + 1;
        // The end of a row is exclusive, so the two calls leave out edge `last`. In a closed
        // component of edges 0 to 4 with n = 8, edge 0 meets 2, 3 and then 5, 6, 7. With only two
        // edges `start` is already past `last`, and the plain row below is right.
        if (e.closed[i] && i == e.first[i] && last >= start) {
            gauss_exact_row(arrays, i, start, last, &gauss_abs_sum, &writhe_sum);
            gauss_exact_row(arrays, i, last + 1, n, &gauss_abs_sum, &writhe_sum);
        } else {
            gauss_exact_row(arrays, i, start, n, &gauss_abs_sum, &writhe_sum);
        }
    }
}

// The subdivided rule for one pair of edges.
void add_subdivided_pair(int j, int k, int n) {
    const Point &p1 = model::bead_positions[j], &p2 = model::bead_positions[model::bead_next[j]];
    const Point &p3 = model::bead_positions[k], &p4 = model::bead_positions[model::bead_next[k]];
    const double s = 1.0 / n;
    Point u1, u2, a;
    point_subtract(u1, p2, p1);
    point_scale(u1, u1, s);
    point_subtract(u2, p4, p3);
    point_scale(u2, u2, s);
    // The pieces of a straight edge are all parallel and equally long, so one cross product of the
    // scaled steps serves all n * n pairs of pieces.
    point_cross(a, u1, u2);
    Point c1;
    // Starts at the middle of the first piece and then moves by whole pieces: n = 4 gives the
    // fractions 1/8, 3/8, 5/8 and 7/8 of the edge.
    point_lerp(c1, p1, p2, s / 2);
    for (int m = 0; m < n; m++, point_add(c1, c1, u1)) {
        Point c2;
        point_lerp(c2, p3, p4, s / 2);
        for (int q = 0; q < n; q++, point_add(c2, c2, u2)) {
            Point r;
            point_subtract(r, c1, c2);
            const double d = point_length(r);
            // Coinciding midpoints would divide by zero, so they add nothing; the step of c2
            // stands in the loop header and still happens.
            if (d == 0) continue;
            const double f = point_dot(a, r) / (d * d * d);
            gauss_abs_sum += std::fabs(f);
            writhe_sum += f;
        }
    }
}

// The work per pair of edges grows with n squared, up to 256 evaluations at 16. Callers test this
// before clearing the sums, so a refused n leaves the previous results in place.
bool splits_are_good(int n) {
    if (n >= 1 && n <= 16) return true;
    report_message("!Bad value for number of splits.");
    return false;
}

}  // namespace

// The four difference vectors between the edges' ends span a cone, and the arcsines of the dot
// products of its neighbouring unit face normals add up to its solid angle. Four dot products of
// 0.5, for example, give 4 * pi / 6, about 2.094, which the callers' division by 2 pi turns into
// 1/3 of a crossing.
bool gauss_pair_solid_angle(const Point& p1, const Point& p2, const Point& p3, const Point& p4, double& omega,
                            int& sign) {
    Point r13, r14, r24, r23;
    point_subtract(r13, p3, p1);
    point_subtract(r14, p4, p1);
    point_subtract(r24, p4, p2);
    point_subtract(r23, p3, p2);
    Point m1, m2, m3, m4;
    point_cross(m1, r13, r14);
    point_cross(m2, r14, r24);
    point_cross(m3, r24, r23);
    point_cross(m4, r23, r13);
    point_unit(m1, m1);
    point_unit(m2, m2);
    point_unit(m3, m3);
    point_unit(m4, m4);
    omega = std::asin(point_dot(m1, m2)) + std::asin(point_dot(m2, m3)) + std::asin(point_dot(m3, m4)) +
            std::asin(point_dot(m4, m1));
    // An arcsine outside [-1, 1], which rounding can cause, is not a number and carries through
    // the sum, so one test covers all four terms. `sign` is not set on this path; callers must
    // look at the return value first.
    if (std::isnan(omega)) return false;
    Point t1, t2, n;
    point_subtract(t1, p2, p1);
    point_subtract(t2, p4, p3);
    point_cross(n, t2, t1);
    const double s = point_dot(n, r13);
    sign = s > 0 ? 1 : s < 0 ? -1 : 0;
    return true;
}

void compute_acn_and_writhe(double& acn, double& writhe) {
    // sum_exact_pairs only adds, so without this the previous computation would be counted in.
    writhe_sum = gauss_abs_sum = 0;
    sum_exact_pairs();
    // The Gauss integral has the factor 1 / (4 pi) and meets every pair of edges in both orders;
    // here a pair is summed once, which leaves 2 pi.
    gauss_abs_sum /= kTwoPi;
    writhe_sum /= kTwoPi;
    acn = gauss_abs_sum;
    writhe = writhe_sum;
}

double compute_acn_exact() {
    double acn, writhe;
    compute_acn_and_writhe(acn, writhe);
    return acn;
}

double compute_writhe_exact() {
    double acn, writhe;
    compute_acn_and_writhe(acn, writhe);
    return writhe;
}

void compute_acn_and_writhe_by_pairs(double& acn, double& writhe) {
    writhe_sum = gauss_abs_sum = 0;
    // A non-empty table is the signal from compute_pairwise_writhe_table that the sums per pair of
    // components are wanted too.
    const bool table = !gauss_pair_table.empty();
    for_each_edge_pair([&](int j, int c1, int k, int c2) {
        double omega;
        int sign;
        if (!gauss_pair_solid_angle(model::bead_positions[j], model::bead_positions[model::bead_next[j]],
                                    model::bead_positions[k], model::bead_positions[model::bead_next[k]],
                                    omega, sign))
            return;
        gauss_abs_sum += omega;
        // Orientation enters through `sign` alone, so a pair of sign 0 leaves the writhe
        // unchanged.
        writhe_sum += sign * omega;
        if (table && c1 != c2) gauss_pair_table[(size_t)c1 * model::component_count + c2] += sign * omega;
    });
    gauss_abs_sum /= kTwoPi;
    writhe_sum /= kTwoPi;
    acn = gauss_abs_sum;
    writhe = writhe_sum;
}

double compute_writhe_midpoint() {
    writhe_sum = gauss_abs_sum = 0;
    for_each_edge_pair([&](int j, int, int k, int) {
        const Point &p1 = model::bead_positions[j], &p2 = model::bead_positions[model::bead_next[j]];
        const Point &p3 = model::bead_positions[k], &p4 = model::bead_positions[model::bead_next[k]];
        Point t1, t2, m1, m2, b, n;
        point_subtract(t1, p2, p1);
        point_subtract(t2, p4, p3);
        point_midpoint(m1, p1, p2);
        point_midpoint(m2, p3, p4);
        point_subtract(b, m1, m2);
        const double d = point_length(b);
        // Leaves only the lambda: this pair is skipped and the iteration goes on.
        if (d == 0) return;
        // Both factors are reversed against gauss_pair_solid_angle, t1 x t2 for t2 x t1 and first
        // minus second for second minus first, so the signs of the two rules agree.
        point_cross(n, t1, t2);
        const double f = point_dot(n, b) / (d * d * d);
        gauss_abs_sum += std::fabs(f);
        writhe_sum += f;
    });
    gauss_abs_sum /= kTwoPi;
    writhe_sum /= kTwoPi;
    return gauss_abs_sum;
}

double compute_writhe_subdivided(int n) {
    if (!splits_are_good(n)) return 0;
    writhe_sum = gauss_abs_sum = 0;
    for_each_edge_pair([&](int j, int, int k, int) { add_subdivided_pair(j, k, n); });
    gauss_abs_sum /= kTwoPi;
    writhe_sum /= kTwoPi;
    return gauss_abs_sum;
}

double compute_writhe_subdivided_pairs(int n) {
    if (!splits_are_good(n)) return 0;
    writhe_sum = gauss_abs_sum = 0;
    // c2 starts above c1, so each pair of components is taken once; a link of one component sums
    // nothing and gives 0.
    for (int c1 = 0; c1 < model::component_count; c1++)
        for (int c2 = c1 + 1; c2 < model::component_count; c2++)
            for_each_edge_pair_between(c1, c2, [&](int j, int, int k, int) { add_subdivided_pair(j, k, n); });
    gauss_abs_sum /= kTwoPi;
    writhe_sum /= kTwoPi;
    return gauss_abs_sum;
}

// Two different components meet in one order only in the linking integral, hence the division by 4
// pi here and not 2 pi. The table must be filled before the computation, which tests it for being
// empty, and cleared afterwards so that later calls do not add to it.
void compute_pairwise_writhe_table() {
    const int n = model::component_count;
    if (n < 2) return;
    gauss_pair_table.assign((size_t)n * n, 0.0);
    double acn, writhe;
    compute_acn_and_writhe_by_pairs(acn, writhe);
    for (int i = 0; i < n; i++)
        for (int j = i + 1; j < n; j++)
            print_printf("%d, %d: %f\n", i, j, gauss_pair_table[(size_t)i * n + j] / kFourPi);
    gauss_pair_table.clear();
}

void make_random_test_link() {
    // Asked for once, ahead of the loop, because each attempt overwrites the store from bead 0;
    // the two numbers must cover the largest draws below.
    if (!ensure_store_room(15, 3)) return;
    do {
        model::bead_count = 0;
        model::component_count = random_integer(1, 4);
        for (int c = 0; c < model::component_count; c++) {
            const int beads = random_integer(2, 6);
            Component& k = model::component_table[c];
            k.first_bead = model::bead_count;
            k.last_bead = model::bead_count + beads - 1;
            // A draw of 0.666 or more closes the component, but only with at least 3 beads; two
            // beads always stay open.
            k.closed = random_next_uniform() < 0.666 ? 0 : beads >= 3 ? 1 : 0;
            for (int b = 0; b < beads; b++) {
                Point& p = model::bead_positions[model::bead_count++];
                // Points of the cube outside the ball are drawn again, which keeps the beads
                // within distance 6 of the origin.
                do point_random_in_cube(p, 6);
                while (point_length(p) > 6);
            }
        }
        rebuild_neighbour_arrays();
        prm::locdirty = 1;
        prm::dirty = 1;
    } while (model::bead_count < 3 || !is_position_safe());
}

namespace {

COMMAND_HANDLER(acn_command) {
    // The order must match the option list below, since the matched position is used as the enum
    // value.
    enum { kExact, kBf, kGauss, kSgauss, kIsgauss, kCheck, kTest };
    const int option =
        nargs < 1 ? kExact
                  : match_option(words[1], {"exact", "bf", "gauss", "sgauss", "isgauss", "check", "test"});
    const char* deprecated = "!Option is deprecated, simply enter `acn'";
    double result = 0;
    switch (option) {
        case kExact:
            result = compute_acn_exact();
            print_printf("Average xing # = %f (exact), space writhe = %f\n", result, writhe_sum);
            break;
        case kBf:
            result = average_projection_crossings(nargs >= 2 && ints[1] > 0 ? ints[1] : 500, true);
            break;
        case kGauss:
            result = compute_writhe_midpoint();
            report_message(deprecated);
            print_printf("Average xing # (Gauss approx) = %f, space writhe = %f\n", result, writhe_sum);
            break;
        case kSgauss:
            result = compute_writhe_subdivided(ints[1]);
            report_message(deprecated);
            print_printf("Average xing # (Gauss approx, splitting) = %f, space writhe = %f\n", result,
                         writhe_sum);
            break;
        case kIsgauss:
            result = compute_writhe_subdivided_pairs(ints[1]);
            print_printf("Average xing # (Gauss approx, splitting) = %f, space writhe = %f, interdomainal\n",
                         result, writhe_sum);
            break;
        case kCheck: {
            const int n = nargs >= 2 && ints[1] >= 1 ? ints[1] : 7;
            const double b = compute_writhe_subdivided_pairs(n);
            // Saved because the next computation overwrites writhe_sum. The line printed is the
            // ACN over all pairs, the ACN between components, then the two writhes in the same
            // order.
            const double w1 = writhe_sum;
            const double a = compute_writhe_subdivided(n);
            print_printf("%f %f %f %f\n", a, b, writhe_sum, w1);
            result = a;
            break;
        }
        case kTest: make_random_test_link(); break;
        default:
            report_message(
                "!Unknown option (choose from: bf #-of-views | gauss | sgauss #-of-splits | abn).");
            break;
    }
    if (data_recording_on) {
        record_data_value('a', result);
        record_data_value('W', writhe_sum);
    }
}

COMMAND_HANDLER(clacn_command) { print_printf("clacn is being implemented...\n"); }

}  // namespace

void register_writhe_commands() {
    register_command("acn", acn_command);
    register_command("clacn", clacn_command);
}
