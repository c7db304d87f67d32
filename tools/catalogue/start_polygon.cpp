/*
 * Turns a PD code into closed polygons of beads in space. The code is first checked and split into
 * components, directions, signs and faces; a linear system then places crossings and edge points
 * in the plane; finally smooth closed curves are laid through those points, lifted at the
 * crossings, scaled to a target length and divided into beads. entry_start_polygon runs these
 * steps in that order, since each relies on what the one before has established, and stops at the
 * first that returns false with a message. An entry without a code skips them all and gets plain
 * circles.
 */
#include "start_polygon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace {

// The following label along the component of `label`.
int next_label(const DiagramComponent& c, int label) {
    // Labels wrap within their component: with labels 3..6, 4 is followed by 5 and 6 by 3.
    return label == c.last_edge ? c.first_edge : label + 1;
}

// Finds the components as runs of contiguous labels joined by the passages of the crossings.
bool find_components(const std::vector<PdCrossing>& pd, int edges, Diagram& d, std::string& error) {
    // Every passage {x, y} joins two labels; along a component consecutive labels are joined.
    std::vector<std::vector<int>> joined(edges + 1);
    // Slots 0 and 2 are the under strand, 1 and 3 the over strand. Both directions are stored
    // because the orientation isn't settled yet.
    for (const PdCrossing& x : pd) {
        joined[x[0]].push_back(x[2]);
        joined[x[2]].push_back(x[0]);
        joined[x[1]].push_back(x[3]);
        joined[x[3]].push_back(x[1]);
    }
    d.edge_component.assign(edges + 1, -1);
    const auto is_joined = [&joined](int p, int q) {
        return std::find(joined[p].begin(), joined[p].end(), q) != joined[p].end();
    };
    // The scan depends on each component owning one unbroken run of labels. The trefoil {1,5,2,4},
    // {3,1,4,6}, {5,3,6,2} joins 1-2, 2-3 and so on up to 5-6, and 6-1 closes the run, giving one
    // component 1..6. In {4,1,3,2}, {2,3,1,4} the run stops at 2, as 2 and 3 share no passage, so
    // the components are 1..2 and 3..4.
    int label = 1;
    while (label <= edges) {
        // Along a component consecutive labels share a passage; the last one joins the first.
        int last = label;
        while (last < edges && is_joined(last, last + 1)) ++last;
        // A run of a single label is refused as well, so every component that gets through has at
        // least two edges.
        if (last == label || !is_joined(last, label)) {
            error = "the labels of the component from edge " + std::to_string(label) + " do not close up";
            return false;
        }
        DiagramComponent c;
        c.first_edge = label;
        c.last_edge = last;
        for (int e = label; e <= last; ++e) d.edge_component[e] = static_cast<int>(d.components.size());
        d.components.push_back(c);
        label = last + 1;
    }
    return true;
}

}  // namespace

bool analyse_pd_code(const std::vector<PdCrossing>& pd, Diagram& d, std::string& error) {
    d = Diagram{};
    const int n = static_cast<int>(pd.size());
    d.crossings = n;
    d.pd = pd;
    if (n == 0) {
        error = "a diagram without crossings";
        return false;
    }
    // Each crossing has four slots and each edge fills two, so n crossings have 2n edges. The
    // range check must come before the count, which uses the label as an index.
    const int edges = 2 * n;
    std::vector<int> uses(edges + 1, 0);
    for (const PdCrossing& x : pd)
        for (int label : x) {
            if (label < 1 || label > edges) {
                error = "label " + std::to_string(label) + " outside 1.." + std::to_string(edges);
                return false;
            }
            ++uses[label];
        }
    for (int e = 1; e <= edges; ++e)
        if (uses[e] != 2) {
            error = "label " + std::to_string(e) + " is not used twice";
            return false;
        }
    // With loop edges refused, the two uses of a label lie at different crossings, so a label
    // names a single slot at any crossing it touches.
    for (int i = 0; i < n; ++i)
        for (int s = 0; s < 4; ++s)
            for (int t = s + 1; t < 4; ++t)
                if (pd[i][s] == pd[i][t]) {
                    error = "loop edge " + std::to_string(pd[i][s]) + " at crossing " + std::to_string(i + 1);
                    return false;
                }
    if (!find_components(pd, edges, d, error)) return false;

    // Directions: the under strand runs a to c; the over strand d to b when b follows d, else b to
    // d. On a two-edge component both labels follow each other: its under passage decides.
    d.edge_tail.assign(edges + 1, -1);
    d.edge_head.assign(edges + 1, -1);
    d.sign.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        const PdCrossing& x = pd[i];
        const DiagramComponent& cu = d.components[d.edge_component[x[0]]];
        if (d.edge_component[x[2]] != d.edge_component[x[0]] || next_label(cu, x[0]) != x[2]) {
            error = "the under strand of crossing " + std::to_string(i + 1) + " does not run a to c";
            return false;
        }
        // The under strands are entered first; the over strands can then be tested against them
        // for an edge that would enter or leave twice.
        d.edge_head[x[0]] = i;
        d.edge_tail[x[2]] = i;
    }
    for (int i = 0; i < n; ++i) {
        const PdCrossing& x = pd[i];
        const int b = x[1], dd = x[3];
        if (d.edge_component[b] != d.edge_component[dd]) {
            error = "the over strand of crossing " + std::to_string(i + 1) + " changes component";
            return false;
        }
        const DiagramComponent& c = d.components[d.edge_component[b]];
        bool d_to_b;
        // With two edges, next_label leads from b to d and from d to b alike, so the label order
        // can't decide.
        if (c.last_edge - c.first_edge + 1 == 2) {
            // The other passage of the component is its under passage: the edge it leaves by
            // enters here.
            int under_out = -1;
            // In {4,1,3,2}, {2,3,1,4} the first crossing has b = 1 and d = 2. That component
            // passes under at the second crossing from 2 to 1, so edge 1 enters here and the over
            // strand runs b to d.
            for (int j = 0; j < n; ++j)
                if (j != i && d.edge_component[pd[j][0]] == d.edge_component[b]) under_out = pd[j][2];
            if (under_out < 0) {
                error = "a two-edge component that never passes under";
                return false;
            }
            d_to_b = under_out == dd;
        } else if (next_label(c, dd) == b) {
            d_to_b = true;
        } else if (next_label(c, b) == dd) {
            d_to_b = false;
        } else {
            error =
                "the over strand of crossing " + std::to_string(i + 1) + " joins labels that do not follow";
            return false;
        }
        const int in = d_to_b ? dd : b, out = d_to_b ? b : dd;
        // An edge has one head and one tail. A value already set means two passages claim the same
        // end, so the code has no consistent orientation.
        if (d.edge_head[in] >= 0 || d.edge_tail[out] >= 0) {
            error = "edge directions disagree at crossing " + std::to_string(i + 1);
            return false;
        }
        d.edge_head[in] = i;
        d.edge_tail[out] = i;
        // In the trefoil crossing {1,5,2,4}, 5 follows 4, so the over strand runs d to b and the
        // sign is +1.
        d.sign[i] = d_to_b ? 1 : -1;
    }
    // Needs edge_head from both loops above. An edge that enters on the under strand sits in slot
    // 0 of its crossing; in any other slot it enters on the over strand.
    for (DiagramComponent& c : d.components)
        for (int e = c.first_edge; e <= c.last_edge; ++e) {
            const int x = d.edge_head[e];
            const bool over = pd[x][0] != e;
            c.passages.push_back({x, e, next_label(c, e), over});
        }

    // Faces: leave a crossing along the edge at a slot, arrive at the edge's other end and leave
    // that crossing by the next slot counter-clockwise.
    std::vector<std::vector<std::array<int, 2>>> slots(edges + 1);
    // slots[e] gets the two places, as crossing and slot, where edge e is attached; the walk below
    // uses it to jump from one end to the other.
    for (int i = 0; i < n; ++i)
        for (int s = 0; s < 4; ++s) slots[pd[i][s]].push_back({i, s});
    std::vector<std::array<bool, 4>> used(n, {false, false, false, false});
    // Every pair of crossing and slot belongs to exactly one face, so `used` both ends a walk and
    // keeps a face from being found again. In the trefoil, crossing 0 slot 0 is edge 1, whose
    // other end is crossing 1 slot 1; the walk leaves there by slot 2, edge 4, arrives at crossing
    // 0 slot 3 and is back at slot 0: a face with two corners.
    for (int i = 0; i < n; ++i)
        for (int s = 0; s < 4; ++s) {
            if (used[i][s]) continue;
            std::vector<FaceCorner> face;
            int x = i, slot = s;
            while (!used[x][slot]) {
                used[x][slot] = true;
                const int e = pd[x][slot];
                face.push_back({x, slot, e});
                const auto& two = slots[e];
                const auto& other = (two[0][0] == x && two[0][1] == slot) ? two[1] : two[0];
                x = other[0];
                slot = (other[1] + 1) % 4;
            }
            // The drawing joins a face centre to its corners through sets, where two corners at
            // the same crossing would merge into one and spoil the triangulation.
            std::set<int> met;
            for (const FaceCorner& corner : face)
                if (!met.insert(corner.crossing).second) {
                    error = "a face meets crossing " + std::to_string(corner.crossing + 1) + " twice";
                    return false;
                }
            d.faces.push_back(face);
        }
    // Euler's formula V - E + F = 2 with n vertices and 2n edges gives n + 2 faces, 5 for the
    // trefoil. Separate pieces each bring their own 2: two trefoils side by side have 10 faces
    // where 8 are required.
    if (static_cast<int>(d.faces.size()) != n + 2) {
        error = "the map has " + std::to_string(d.faces.size()) + " faces, not " + std::to_string(n + 2) +
                ": the diagram is not connected and planar";
        return false;
    }
    return true;
}

namespace {

// Solves the dense system a x = b (size m, row-major) by elimination with partial pivoting.
bool solve_dense(std::vector<double>& a, std::vector<double>& b1, std::vector<double>& b2, int m) {
    // Both right-hand sides, x and y, go through one elimination. The matrix is destroyed, and the
    // solutions replace b1 and b2.
    for (int col = 0; col < m; ++col) {
        // Taking the largest entry of the column as pivot keeps the factors f at most 1 in size,
        // which limits rounding errors.
        int pivot = col;
        for (int r = col + 1; r < m; ++r)
            if (std::fabs(a[r * m + col]) > std::fabs(a[pivot * m + col])) pivot = r;
        if (std::fabs(a[pivot * m + col]) < 1e-12) return false;
        if (pivot != col) {
            for (int k = 0; k < m; ++k) std::swap(a[col * m + k], a[pivot * m + k]);
            std::swap(b1[col], b1[pivot]);
            std::swap(b2[col], b2[pivot]);
        }
        for (int r = col + 1; r < m; ++r) {
            const double f = a[r * m + col] / a[col * m + col];
            if (f == 0) continue;
            for (int k = col; k < m; ++k) a[r * m + k] -= f * a[col * m + k];
            b1[r] -= f * b1[col];
            b2[r] -= f * b2[col];
        }
    }
    // Back substitution runs upwards because row r needs the unknowns after it, which b1[k] and
    // b2[k] already hold by then.
    for (int r = m - 1; r >= 0; --r) {
        double s1 = b1[r], s2 = b2[r];
        for (int k = r + 1; k < m; ++k) {
            s1 -= a[r * m + k] * b1[k];
            s2 -= a[r * m + k] * b2[k];
        }
        b1[r] = s1 / a[r * m + r];
        b2[r] = s2 / a[r * m + r];
    }
    return true;
}

// Whether the edge points of a crossing's four slots lie counter-clockwise around it: the turns
// from one to the next, each taken counter-clockwise, then add up to one full turn.
bool slots_counter_clockwise(const TutteDrawing& t, const PdCrossing& x, int crossing, int crossings) {
    // Each turn is brought into the range above 0 up to 2 pi. Four directions at 0, 90, 180 and
    // 270 degrees give four turns of 90, together 360; the same directions listed clockwise give
    // four turns of 270, together 1080, and fail the test.
    double total = 0;
    for (int s = 0; s < 4; ++s) {
        const int p = crossings + x[s] - 1, q = crossings + x[(s + 1) % 4] - 1;
        double turn = std::atan2(t.y[q] - t.y[crossing], t.x[q] - t.x[crossing]) -
                      std::atan2(t.y[p] - t.y[crossing], t.x[p] - t.x[crossing]);
        while (turn <= 0) turn += 2 * M_PI;
        while (turn > 2 * M_PI) turn -= 2 * M_PI;
        total += turn;
    }
    return std::fabs(total - 2 * M_PI) < 1e-6;
}

}  // namespace

// Puts the largest face outside, fills every other face with triangles around a centre, pins a
// ring of points on the unit circle and solves for the rest. Needs a diagram that analyse_pd_code
// has accepted, with its faces, heads and tails.
bool tutte_drawing(const Diagram& d, TutteDrawing& t, std::string& error) {
    t = TutteDrawing{};
    const int n = d.crossings, faces = static_cast<int>(d.faces.size());
    // Among faces of equal size the first found is taken, so the result is the same on each run.
    int outer = 0;
    for (int f = 1; f < faces; ++f)
        if (d.faces[f].size() > d.faces[outer].size()) outer = f;
    t.outer_face = outer;
    const auto edge_point = [n](int label) { return n + label - 1; };
    // Centres are numbered from 3n on, after the crossings and the edge points. The outer face
    // keeps -1, which is no valid index, so later loops must skip it.
    std::vector<int> centre(faces, -1);
    int count = 3 * n;
    for (int f = 0; f < faces; ++f)
        if (f != outer) centre[f] = count++;
    // The outer boundary alternates crossings and edge points; each boundary point gets a ring
    // point, and joins its own ring point and the next one.
    const std::vector<FaceCorner>& boundary = d.faces[outer];
    std::vector<int> cycle;
    for (const FaceCorner& corner : boundary) {
        cycle.push_back(corner.crossing);
        cycle.push_back(edge_point(corner.edge));
    }
    // For the trefoil with a three-cornered outer face, the cycle has 6 points. There are 9
    // crossings and edge points and 4 centres, so the ring starts at 13 and the total is 19.
    const int ring = static_cast<int>(cycle.size()), first_ring = count;
    count += ring;
    // Sets keep a neighbour that is joined from two faces from counting twice in the mean.
    std::vector<std::set<int>> adjacent(count);
    const auto join = [&adjacent](int p, int q) {
        adjacent[p].insert(q);
        adjacent[q].insert(p);
    };
    // Every edge is split at its own point. Two edges between the same pair of crossings, such as
    // 1 and 4 in the trefoil, would otherwise be drawn as the same straight segment.
    for (int e = 1; e <= 2 * n; ++e) {
        join(edge_point(e), d.edge_tail[e]);
        join(edge_point(e), d.edge_head[e]);
    }
    for (int f = 0; f < faces; ++f) {
        if (f == outer) continue;
        for (const FaceCorner& corner : d.faces[f]) {
            join(centre[f], corner.crossing);
            join(centre[f], edge_point(corner.edge));
        }
    }
    t.x.assign(count, 0);
    t.y.assign(count, 0);
    t.fixed.assign(count, false);
    for (int i = 0; i < ring; ++i) {
        const int r = first_ring + i;
        const double angle = 2 * M_PI * (i + 0.5) / ring;
        t.x[r] = std::cos(angle);
        t.y[r] = std::sin(angle);
        t.fixed[r] = true;
        join(r, first_ring + (i + 1) % ring);
        join(cycle[i], r);
        join(cycle[i], first_ring + (i + 1) % ring);
    }
    t.neighbours.resize(count);
    for (int p = 0; p < count; ++p) t.neighbours[p].assign(adjacent[p].begin(), adjacent[p].end());

    // Every free point is the mean of its neighbours.
    const int m = first_ring;
    std::vector<double> a(static_cast<std::size_t>(m) * m, 0), bx(m, 0), by(m, 0);
    for (int p = 0; p < m; ++p) {
        // Row p reads: neighbour count times p, minus the free neighbours, equals the sum of the
        // fixed neighbours. The ring points enter only through the right-hand side.
        a[p * m + p] = static_cast<double>(t.neighbours[p].size());
        for (int q : t.neighbours[p]) {
            if (t.fixed[q]) {
                bx[p] += t.x[q];
                by[p] += t.y[q];
            } else {
                a[p * m + q] -= 1;
            }
        }
    }
    if (!solve_dense(a, bx, by, m)) {
        error = "singular drawing system";
        return false;
    }
    for (int p = 0; p < m; ++p) {
        t.x[p] = bx[p];
        t.y[p] = by[p];
    }
    // The code lists a crossing's edges counter-clockwise: mirror the drawing when they come out
    // clockwise (the ring's sense is free).
    if (!slots_counter_clockwise(t, d.pd[0], 0, n))
        for (double& x : t.x) x = -x;
    // The mirror was decided by crossing 0 alone; this checks all of them, since a mirrored
    // drawing turns every crossing over together and can't repair a single one.
    for (int i = 0; i < n; ++i)
        if (!slots_counter_clockwise(t, d.pd[i], i, n)) {
            error = "the drawing turns crossing " + std::to_string(i + 1) + " over";
            return false;
        }
    return true;
}

namespace {

double distance(const Vec3& p, const Vec3& q) {
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
}

Vec3 lerp(const Vec3& p, const Vec3& q, double t0, double t1, double t) {
    // Values of t outside t0..t1 extrapolate, which the curve construction below relies on. An
    // empty interval returns p, so coinciding control points cause no division by zero.
    const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 0;
    return {p.x + f * (q.x - p.x), p.y + f * (q.y - p.y), p.z + f * (q.z - p.z)};
}

// A closed centripetal Catmull-Rom curve through control points, sampled finely by arc length.
struct SampledCurve {
    std::vector<Vec3> points;    // samples; segment j covers samples j*kSteps .. (j+1)*kSteps
    std::vector<double> length;  // arc length at each sample
    static constexpr int kSteps = 24;

    Vec3 at_length(double s) const {
        const double total = length.back();
        // The length is taken round the loop, so a negative value counts back from the end: on a
        // curve of length 90, -2 means 88.
        s = std::fmod(s, total);
        if (s < 0) s += total;
        // Finds the first sample beyond s and interpolates from the one before it. The limits on k
        // keep both k - 1 and k inside the arrays, even when rounding puts s at the full length.
        const auto it = std::upper_bound(length.begin(), length.end(), s);
        std::size_t k = static_cast<std::size_t>(it - length.begin());
        if (k == 0) k = 1;
        if (k >= length.size()) k = length.size() - 1;
        return lerp(points[k - 1], points[k], length[k - 1], length[k], s);
    }
    // Valid for j from 0 up to the number of control points; that last value gives the full length
    // of the loop.
    double length_at_control(int j) const { return length[static_cast<std::size_t>(j) * kSteps]; }
};

SampledCurve sample_closed_curve(const std::vector<Vec3>& control) {
    SampledCurve curve;
    const int m = static_cast<int>(control.size());
    for (int j = 0; j < m; ++j) {
        const Vec3& p0 = control[(j + m - 1) % m];
        const Vec3& p1 = control[j];
        const Vec3& p2 = control[(j + 1) % m];
        const Vec3& p3 = control[(j + 2) % m];
        // Parameter steps are the square roots of the distances between control points, which
        // makes the curve centripetal and keeps it from forming cusps or small loops where points
        // are unevenly spaced.
        const double t0 = 0, t1 = t0 + std::sqrt(distance(p0, p1)), t2 = t1 + std::sqrt(distance(p1, p2)),
                     t3 = t2 + std::sqrt(distance(p2, p3));
        // At k = 0 the nested interpolations give p1 itself, so every multiple of kSteps is
        // exactly a control point; length_at_control depends on this.
        for (int k = 0; k < SampledCurve::kSteps; ++k) {
            const double t = t1 + (t2 - t1) * k / SampledCurve::kSteps;
            const Vec3 a1 = lerp(p0, p1, t0, t1, t), a2 = lerp(p1, p2, t1, t2, t),
                       a3 = lerp(p2, p3, t2, t3, t);
            const Vec3 b1 = lerp(a1, a2, t0, t2, t), b2 = lerp(a2, a3, t1, t3, t);
            curve.points.push_back(lerp(b1, b2, t1, t2, t));
        }
    }
    // The first point is repeated as the last sample, so the final length covers the whole closed
    // loop.
    curve.points.push_back(control[0]);
    curve.length.assign(curve.points.size(), 0);
    for (std::size_t k = 1; k < curve.points.size(); ++k)
        curve.length[k] = curve.length[k - 1] + distance(curve.points[k - 1], curve.points[k]);
    return curve;
}

// Shares `total` beads by the weights, at least `minimum` each, by largest remainders.
std::vector<int> share_beads(const std::vector<double>& weights, int total, int minimum) {
    double sum = 0;
    for (double w : weights) sum += w;
    const int parts = static_cast<int>(weights.size());
    std::vector<double> ideal(parts);
    std::vector<int> count(parts);
    int given = 0;
    for (int i = 0; i < parts; ++i) {
        // With weights 1, 1, 8, a total of 20 and a minimum of 3, the ideals are 2, 2, 16 and the
        // counts start as 3, 3, 16. That is 2 too many, and the last loop takes both from the
        // third part: 3, 3, 14.
        ideal[i] = total * weights[i] / sum;
        count[i] = std::max(minimum, static_cast<int>(std::floor(ideal[i])));
        given += count[i];
    }
    // Beads lost to rounding down go to the part furthest below its ideal, the first one on a tie:
    // 10 beads over three equal weights become 4, 3, 3.
    while (given < total) {
        int best = 0;
        for (int i = 1; i < parts; ++i)
            if (ideal[i] - count[i] > ideal[best] - count[best]) best = i;
        ++count[best];
        ++given;
    }
    while (given > total) {
        int best = -1;
        for (int i = 0; i < parts; ++i)
            if (count[i] > minimum && (best < 0 || ideal[i] - count[i] < ideal[best] - count[best])) best = i;
        // Once every part is at the minimum nothing more can be taken, and the sum stays above
        // `total`.
        if (best < 0) break;
        --count[best];
        --given;
    }
    return count;
}

}  // namespace

bool build_start_polygon(const Diagram& d, const TutteDrawing& t, StartPolygon& out, std::string& error) {
    out = StartPolygon{};
    const int n = d.crossings;
    // Builds the curves for a given scale of the plane. Each passage adds two control points, the
    // edge point at height 0 and then the crossing at +1 or -1, so the strands keep their distance
    // of 2 at a crossing whatever the scale.
    const auto controls = [&](double scale) {
        std::vector<SampledCurve> curves;
        for (const DiagramComponent& c : d.components) {
            std::vector<Vec3> control;
            for (const Passage& p : c.passages) {
                const int e = n + p.in_edge - 1;
                control.push_back({scale * t.x[e], scale * t.y[e], 0});
                control.push_back({scale * t.x[p.crossing], scale * t.y[p.crossing], p.over ? 1.0 : -1.0});
            }
            curves.push_back(sample_closed_curve(control));
        }
        return curves;
    };
    // Three crossings give 40 + 36 = 76 beads and a target length of 1.2 * 76 = 91.2.
    const int beads = catalogue_bead_count(n);
    const double target = kBeadSpacing * beads;
    // The total length grows with the scale of the plane almost linearly (z stays): secant steps
    // from the planar guess find the scale of the target length.
    const auto total_length = [](const std::vector<SampledCurve>& cs) {
        double total = 0;
        for (const SampledCurve& c : cs) total += c.length.back();
        return total;
    };
    double s0 = 1, l0 = total_length(controls(s0));
    double scale = s0 * target / l0;
    std::vector<SampledCurve> curves = controls(scale);
    double l1 = total_length(curves);
    // Ends within a relative error of 1e-9 or after 30 steps. Equal lengths must end it too,
    // because the secant step divides by their difference.
    for (int iteration = 0; iteration < 30 && std::fabs(l1 - target) > 1e-9 * target && l1 != l0;
         ++iteration) {
        const double next = scale + (target - l1) * (scale - s0) / (l1 - l0);
        s0 = scale;
        l0 = l1;
        scale = next;
        curves = controls(scale);
        l1 = total_length(curves);
    }
    out.spacing = kBeadSpacing;
    for (int i = 0; i < n; ++i) out.crossing_points.push_back({scale * t.x[i], scale * t.y[i], 0});

    std::vector<double> lengths;
    for (const SampledCurve& c : curves) lengths.push_back(c.length.back());
    // Beads are shared by length so that the spacing comes out nearly equal among the components.
    const std::vector<int> per_component = share_beads(lengths, beads, kMinimumComponentBeads);
    for (std::size_t ci = 0; ci < curves.size(); ++ci) {
        const SampledCurve& curve = curves[ci];
        const int k = static_cast<int>(d.components[ci].passages.size());
        // Section j is edge first_edge + j, from the crossing before its edge point (control
        // 2j - 1) to the one after it (control 2j + 1).
        std::vector<double> start(k), section(k);
        for (int j = 0; j < k; ++j) {
            // Edge 0 begins at the last crossing of the loop, control 2k - 1. Its position is
            // taken one full length back, which makes start[0] negative and section[0] positive;
            // at_length wraps it round again.
            const double s0 = j == 0 ? curve.length_at_control(2 * k - 1) - curve.length.back()
                                     : curve.length_at_control(2 * j - 1);
            const double s1 = curve.length_at_control(2 * j + 1);
            start[j] = s0;
            section[j] = s1 - s0;
        }
        // At least one bead per section keeps every edge represented between its two crossings.
        std::vector<int> counts = share_beads(section, per_component[ci], 1);
        // Bead 0 sits in the middle of the first edge: that section needs an odd count.
        if (counts[0] % 2 == 0) {
            // Either section 0 takes a bead from the section whose spacing grows least, or it
            // gives one to the section with the widest spacing, whichever suits its own spacing.
            int take = -1, give = -1;
            for (int j = 1; j < k; ++j) {
                // Only a section with more than one bead can give one up, and it is judged by the
                // spacing it would have afterwards.
                if (counts[j] > 1 &&
                    (take < 0 || section[j] / (counts[j] - 1) < section[take] / (counts[take] - 1)))
                    take = j;
                if (give < 0 || section[j] / counts[j] > section[give] / counts[give]) give = j;
            }
            // Section 0 counts as sparse when its own spacing is wider than the component's
            // average; then it gains a bead, otherwise it loses one. An even count is at least 2,
            // so losing one still leaves it a bead, and either exchange keeps the component's
            // total.
            const bool sparse = section[0] / counts[0] > curve.length.back() / per_component[ci];
            if (take >= 0 && (sparse || give < 0)) {
                ++counts[0];
                --counts[take];
            } else if (give >= 0) {
                --counts[0];
                ++counts[give];
            } else {
                error = "no odd bead count for the first edge";
                return false;
            }
        }
        // Beads sit half a step in from the ends of their section, so none falls exactly on a
        // crossing. With 3 beads they are at 1/6, 1/2 and 5/6 of the section; the rotation by 3 /
        // 2 = 1 brings the middle one to the front. An even count would have no bead at 1/2.
        std::vector<Vec3> polygon;
        for (int j = 0; j < k; ++j)
            for (int b = 0; b < counts[j]; ++b)
                polygon.push_back(curve.at_length(start[j] + section[j] * (b + 0.5) / counts[j]));
        // Start at the middle bead of the first section.
        std::rotate(polygon.begin(), polygon.begin() + counts[0] / 2, polygon.end());
        out.components.push_back(polygon);
    }
    return true;
}

StartPolygon unlink_polygon(int components) {
    StartPolygon out;
    // The arc between neighbouring beads, about 0.648, instead of the spacing used for diagrams.
    // crossing_points stays empty, as there are no crossings.
    out.spacing = 2 * M_PI * 8.25 / 80;
    for (int c = 0; c < components; ++c) {
        // Centres the row on the origin: two circles lie at -10 and 10, three at -20, 0 and 20.
        // With radius 8.25 a gap of 3.5 is left between neighbours.
        const double cx = 20.0 * c - 10.0 * (components - 1);
        std::vector<Vec3> circle;
        for (int i = 0; i < 80; ++i) {
            const double angle = i * (2 * M_PI / 80);
            circle.push_back({cx + 8.25 * std::cos(angle), 8.25 * std::sin(angle), 0});
        }
        out.components.push_back(circle);
    }
    return out;
}

bool entry_start_polygon(const CatalogueEntry& entry, StartPolygon& out, std::string& error) {
    if (entry.pd.empty()) {
        // A component count below 1 still gives one circle.
        out = unlink_polygon(std::max(1, entry.components));
        return true;
    }
    Diagram d;
    TutteDrawing t;
    // The chain stops at the first step that fails, so `error` holds that step's message and no
    // later step sees an incomplete result.
    if (!analyse_pd_code(entry.pd, d, error) || !tutte_drawing(d, t, error) ||
        !build_start_polygon(d, t, out, error))
        return false;
    // Compares the components found in the code with the table's own count, which catches a code
    // entered under the wrong entry when the two differ.
    if (static_cast<int>(d.components.size()) != entry.components) {
        error = "the code has " + std::to_string(d.components.size()) + " components, the table " +
                std::to_string(entry.components);
        return false;
    }
    return true;
}

std::string plain_coordinates(const StartPolygon& polygon) {
    std::string text;
    char line[128];
    for (std::size_t c = 0; c < polygon.components.size(); ++c) {
        // The empty line is what separates components, so it goes before each one but the first
        // and the text doesn't end with one.
        if (c > 0) text += "\n";
        for (const Vec3& p : polygon.components[c]) {
            // Fifteen significant digits take little over 20 characters with sign and exponent, so
            // three numbers fit well within the buffer.
            std::snprintf(line, sizeof line, "%.15g %.15g %.15g\n", p.x, p.y, p.z);
            text += line;
        }
    }
    return text;
}
