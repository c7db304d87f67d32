// Crossings of projections in which beads or strands coincide: the decisions are those of
// the same link seen from a direction turned by a small but finite angle, where nothing
// coincides. The reference turns integer links by 2^-12 and decides in exact integers, a
// finder of its own over every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "physics/crossing_core.h"
#include "physics/exact_sign.h"

namespace {

// Integer coordinates let the reference scale a bead into Wide without rounding. Of two strands at
// a crossing, the one with the larger h is over.
struct Bead {
    int x, y, h;
};
using Polygons = std::vector<std::vector<Bead>>;

// Every component is closed: its last bead joins back to its first through the % n. Adding `first`
// turns a bead's place in its component into its index in the whole link; without it, later
// components would reuse the beads of component 0.
ProjectedLink projected(const Polygons& link) {
    ProjectedLink p;
    int c = 0;
    for (const std::vector<Bead>& component : link) {
        const int first = (int)p.x.size();
        for (const Bead& b : component) {
            p.x.push_back(b.x);
            p.y.push_back(b.y);
            p.depth.push_back(b.h);
        }
        const int n = (int)component.size();
        for (int k = 0; k < n; k++) p.add_edge(first + k, first + (k + 1) % n, c);
        c++;
    }
    return p;
}

// One crossing as the test compares it: the two edges, which is over, the sign, and the
// position along each edge as a rank among the crossings on that edge.
struct Seen {
    int a, b;
    bool a_over;
    int sign;
    int rank_a, rank_b;
    bool operator==(const Seen&) const = default;
};

// Ranks are compared instead of fractions because turning the view shifts each fraction slightly
// but must not change the order of crossings along an edge. Equal fractions are ordered by passage
// number, so the result then depends on the order of `seen`.
void rank_along_edges(std::vector<Seen>& seen, const std::vector<long double>& fa,
                      const std::vector<long double>& fb) {
    std::map<int, std::vector<std::pair<long double, int>>> along;  // edge -> (fraction, passage)
    for (int k = 0; k < (int)seen.size(); k++) {
        // A passage number packs the crossing and the side: 2k is edge a of crossing k, 2k + 1 is
        // its edge b. Passage 5 therefore unpacks below to crossing 2, rank_b.
        along[seen[k].a].push_back({fa[k], 2 * k});
        along[seen[k].b].push_back({fb[k], 2 * k + 1});
    }
    for (auto& [edge, list] : along) {
        std::sort(list.begin(), list.end());
        for (int r = 0; r < (int)list.size(); r++) {
            const int passage = list[r].second;
            (passage % 2 ? seen[passage / 2].rank_b : seen[passage / 2].rank_a) = r;
        }
    }
}

// Runs the code under test on the unturned projection and puts its hits in the form the reference
// produces. The order of the hits is kept, since the test compares entry by entry.
std::vector<Seen> found(const Polygons& link) {
    const ProjectedLink p = projected(link);
    std::vector<CrossingHit> hits;
    find_projected_crossings(p, hits);
    std::vector<Seen> seen;
    std::vector<long double> fa, fb;
    for (const CrossingHit& hit : hits) {
        const CrossingSense sense = crossing_sense(p, hit);
        seen.push_back({hit.a, hit.b, sense.a_over, sense.sign, 0, 0});
        fa.push_back(hit.fa);
        fb.push_back(hit.fb);
    }
    rank_along_edges(seen, fa, fb);
    // The counting function must agree with the number of hits listed, in the degenerate views
    // too.
    EXPECT_EQ(count_projected_crossings(p), (int)hits.size());
    return seen;
}

// The link turned: (x, y) + e (e^2 h, h) for e = 2^-12, in units of 2^-36.
using Wide = __int128;
// x and y are scaled, h is the bead's original depth. Case coordinates are single digits, so
// scaled differences stay below 2^40 and their products near 2^80: too large for 64 bits, well
// within 128.
struct Turned {
    Wide x, y;
    long h;
};
// Cross product of the directions a0-a1 and b0-b1, positive when b points counterclockwise of a.
// With a common start, as in cross(b0, b1, b0, a0), its sign tells on which side of line b the
// point a0 lies.
Wide cross(const Turned& a0, const Turned& a1, const Turned& b0, const Turned& b1) {
    return (a1.x - a0.x) * (b1.y - b0.y) - (a1.y - a0.y) * (b1.x - b0.x);
}

std::vector<Seen> reference(const Polygons& link) {
    const ProjectedLink p = projected(link);
    std::vector<Turned> t;
    for (int i = 0; i < (int)p.x.size(); i++) {
        const Wide h = (Wide)p.depth[i];
        // Multiplying by 2^36 makes e^3 h equal h and e h equal h * 2^24. A corner at (0, 0) with
        // h = 1 lands at x = 1, just past an edge on x = 0 with h = 0, and so crosses it twice;
        // with h = -1 it lands at x = -1 and misses.
        t.push_back({(Wide)p.x[i] * ((Wide)1 << 36) + h, (Wide)p.y[i] * ((Wide)1 << 36) + h * ((Wide)1 << 24),
                     (long)p.depth[i]});
    }
    std::vector<Seen> seen;
    std::vector<long double> fa, fb;
    const int n = p.edge_count();
    // Neighbouring edges share a bead, which would make one of the side tests below exactly zero
    // and trip the check for a general view.
    auto adjacent = [&](int a, int b) {
        return p.edge_component[a] == p.edge_component[b] &&
               (p.edge_end[a] == p.edge_start[b] || p.edge_end[b] == p.edge_start[a]);
    };
    for (int a = 0; a < n; a++)
        for (int b = a + 1; b < n; b++) {
            if (adjacent(a, b)) continue;
            const Turned &a0 = t[p.edge_start[a]], &a1 = t[p.edge_end[a]];
            const Turned &b0 = t[p.edge_start[b]], &b1 = t[p.edge_end[b]];
            const Wide s0 = cross(b0, b1, b0, a0), s1 = cross(b0, b1, b0, a1);
            const Wide s2 = cross(a0, a1, a0, b0), s3 = cross(a0, a1, a0, b1);
            EXPECT_TRUE(s0 && s1 && s2 && s3) << "the turned view is not general";
            // A crossing needs the ends of each edge strictly on opposite sides of the other. This
            // also rules out parallel edges, so d below is not zero.
            if ((s0 > 0) == (s1 > 0) || (s2 > 0) == (s3 > 0)) continue;
            const Wide d = cross(a0, a1, b0, b1);
            // Solves a0 + ta (a1 - a0) = b0 + tb (b1 - b0); the fractions then give each strand's
            // depth at the common image point.
            const long double ta = (long double)cross(a0, b0, b0, b1) / (long double)d;
            const long double tb = (long double)cross(a0, b0, a0, a1) / (long double)d;
            const long double ha = a0.h + ta * (a1.h - a0.h), hb = b0.h + tb * (b1.h - b0.h);
            const bool a_over = hb < ha;
            const Turned &o0 = a_over ? a0 : b0, &o1 = a_over ? a1 : b1;
            const Turned &u0 = a_over ? b0 : a0, &u1 = a_over ? b1 : a1;
            // The over strand goes first because swapping the arguments negates the product. Over
            // along +x with under along +y gives +1.
            seen.push_back({a, b, a_over, cross(o0, o1, u0, u1) > 0 ? 1 : -1, 0, 0});
            fa.push_back(ta);
            fb.push_back(tb);
        }
    // in pair order, as the finder reports them
    std::vector<int> order(seen.size());
    for (int k = 0; k < (int)order.size(); k++) order[k] = k;
    // The loops above run by edge a first, while this order puts the component pair first. With
    // three triangles, pair (1, 3) precedes (0, 6) here, although the loops meet (0, 6) earlier.
    std::sort(order.begin(), order.end(), [&](int i, int j) {
        const int ci = p.edge_component[seen[i].a], cj = p.edge_component[seen[j].a];
        const int di = p.edge_component[seen[i].b], dj = p.edge_component[seen[j].b];
        if (ci != cj) return ci < cj;
        if (di != dj) return di < dj;
        return seen[i].a != seen[j].a ? seen[i].a < seen[j].a : seen[i].b < seen[j].b;
    });
    std::vector<Seen> sorted;
    std::vector<long double> sfa, sfb;
    // The fractions move along with their crossings, since ranking matches them by index.
    for (int k : order) sorted.push_back(seen[k]), sfa.push_back(fa[k]), sfb.push_back(fb[k]);
    rank_along_edges(sorted, sfa, sfb);
    return sorted;
}

struct Case {
    const char* what;
    Polygons link;
    int crossings;  // in the turned view
};

TEST(DegenerateViews, verify_the_decisions_of_a_slightly_turned_view) {
    // In the first case the triangles touch only at x = 0. Turned, the one with h = 1 starts at x
    // = 1 and the one with h = -1 ends at x = -1, in units of 2^-36, so nothing crosses.
    const std::vector<Case> cases = {
        {"two beads on one image point",
         {{{0, 0, 1}, {2, 2, 1}, {2, -2, 1}}, {{0, 0, -1}, {-2, 2, -1}, {-2, -2, -1}}},
         0},
        {"wedges sharing an apex, one passing through the other",
         {{{0, 0, 1}, {2, 1, 1}, {-2, -3, 1}, {-3, 1, 0}}, {{0, 0, -1}, {1, 3, -1}, {-1, -3, 0}, {3, -2, 2}}},
         4},
        {"a corner touching an edge from above",
         {{{-1, -1, 1}, {0, 0, 1}, {-1, 1, 1}, {-2, 0, 1}}, {{0, -2, 0}, {0, 2, 0}, {3, 2, 0}, {3, -2, 0}}},
         2},
        {"a corner touching an edge from below",
         {{{-1, -1, -1}, {0, 0, -1}, {-1, 1, -1}, {-2, 0, -1}},
          {{0, -2, 0}, {0, 2, 0}, {3, 2, 0}, {3, -2, 0}}},
         0},
        {"a bead on an edge, the strand passing through",
         {{{-2, -1, 3}, {0, 0, 2}, {2, 1, 2}, {0, 3, 1}}, {{0, -2, 0}, {0, 2, 0}, {5, 2, 0}, {5, -2, 0}}},
         2},
        {"three edges through one point",
         {{{-2, 0, 3}, {2, 0, 3}, {2, 4, 3}},
          {{0, -2, 0}, {0, 2, 0}, {-3, 3, 0}},
          {{-2, -2, -2}, {2, 2, -2}, {4, -3, -2}}},
         8},
        {"images along one line",
         {{{-2, 0, 1}, {2, 0, 1}, {0, 2, 1}}, {{-1, 0, -1}, {3, 0, -1}, {1, -2, -1}}},
         0},
        {"images along one line, depths across",
         {{{-2, 0, -1}, {2, 0, 1}, {0, 2, 1}}, {{-1, 0, 1}, {3, 0, -1}, {1, -2, -1}}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Seen> ref = reference(c.link);
        const std::vector<Seen> got = found(c.link);
        // The count written by hand checks the reference itself, so that a mistake shared by both
        // finders is still noticed.
        EXPECT_EQ((int)ref.size(), c.crossings);
        // Must stop the test on a mismatch: the loop below indexes `ref` up to the size of `got`.
        ASSERT_EQ(got.size(), ref.size());
        for (size_t k = 0; k < got.size(); k++) {
            SCOPED_TRACE(k);
            EXPECT_EQ(got[k].a, ref[k].a);
            EXPECT_EQ(got[k].b, ref[k].b);
            EXPECT_EQ(got[k].a_over, ref[k].a_over);
            EXPECT_EQ(got[k].sign, ref[k].sign);
            EXPECT_EQ(got[k].rank_a, ref[k].rank_a);
            EXPECT_EQ(got[k].rank_b, ref[k].rank_b);
        }
    }
}

// The exact sign against values floating point gets wrong or cannot tell from zero.
TEST(DegenerateViews, verify_the_exact_cross_sign) {
    // `sign` is the expected sign of (a1 - a0) x (b1 - b0).
    struct Row {
        double a0x, a0y, a1x, a1y, b0x, b0y, b1x, b1y;
        int sign;
    };
    // Smaller than half the spacing of doubles near 0.1 and 0.2, so adding t or 2 * t there
    // changes nothing: both segments of that row have length zero and the sign is 0.
    const double t = 0x1p-60;
    // In the last row a is (11.5, 11.5) and b is 3 by 1 steps of 2^-48, the spacing of doubles at
    // 24. The product is 11.5 * (1 - 3) steps, hence -1.
    const Row rows[] = {
        {0, 0, 1, 1, 0, 0, 2, 2, 0},
        {0, 0, 1, 0, 0, 0, 0, 1, 1},
        {0, 0, 1, 0, 0, 0, 0, -1, -1},
        // (1 + t) (1 - t) - 1 = -t^2: rounds to 0 in doubles
        {0, 0, 1 + 0x1p-52, 0, 0, 0, 0, 1 - 0x1p-52, 1},
        {0, 0, 1 + 0x1p-52, 1, 0, 0, 1, 1 - 0x1p-52, -1},
        {0.1, 0.2, 0.1 + t, 0.2 + t, 0.1, 0.2, 0.1 + 2 * t, 0.2 + 2 * t, 0},
        {0.5, 0.5, 12.0, 12.0, 24.0, 24.0, 24.00000000000001, 24.000000000000004, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.b1x);
        EXPECT_EQ(exact_cross_sign(r.a0x, r.a0y, r.a1x, r.a1y, r.b0x, r.b0y, r.b1x, r.b1y), r.sign);
    }
}

}  // namespace
