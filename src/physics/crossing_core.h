// The crossing core: a projected polygonal link, the crossings of its projection, which
// strand passes over and the sign of each crossing.
//
// The caller describes the link by its points and edges (the bead store, or a copy of
// its own) projected onto a plane: per point the plane coordinates and the depth (the
// larger depth is nearer the viewer, so it passes over), per edge its two end points and
// its component. Edges are listed component by component, each component's edges in
// order; two edges of one component are adjacent when they share an end point.
//
// Crossing rule. Edges a and b cross when each edge's end points lie on different sides
// of the other edge's line, decided exactly in the perturbed view of physics/exact_sign.h
// (a true parallel projection turned infinitesimally from this one), so that beads on
// one image point, a bead on another edge's image and images along one line give the
// crossings of a diagram of the link; a point collinear in space with the line counts as
// on its left. The test of a point against a line is computed from the same three points
// in the same order whichever edge the point belongs to, so a crossing that passes
// exactly through a point shared by two edges is found on exactly one of them.
//
// Pairs are visited (and hits reported) in the order of the store's edge-pair iterator:
// inside a component first, then against every later component, the earlier edge of a
// pair first. The search itself sweeps the edges' bounding boxes sorted along x, so it
// costs little more than the pairs whose boxes overlap.
#pragma once

#include <cstdint>
#include <vector>

struct ProjectedLink {
    // Per point: position in the projection plane and depth.
    std::vector<double> x, y, depth;
    // Per edge: start and end point, component.
    std::vector<int32_t> edge_start, edge_end, edge_component;

    void clear_edges() {
        edge_start.clear();
        edge_end.clear();
        edge_component.clear();
    }
    void add_edge(int32_t start, int32_t end, int32_t component) {
        edge_start.push_back(start);
        edge_end.push_back(end);
        edge_component.push_back(component);
    }
    int edge_count() const { return (int)edge_start.size(); }
};

// One crossing of two edges (indices into the edge list, a before b in pair order), with
// the position along each edge as a fraction of its projected length and the point.
struct CrossingHit {
    int a, b;
    double fa, fb;
    double x, y;
};

// Over/under and sign of a hit: the depth of each strand interpolated at the crossing;
// edge a is over when b's depth is smaller, otherwise (also for equal depths) b is over.
// With the planar directions theta (degrees, atan2 of the end point differences) of the
// over and under edge, the sign is +1 when sin(theta_under - theta_over) > 0, else -1;
// for strands within 1e-12 of parallel, the sign of the perturbed view's cross product.
struct CrossingSense {
    bool a_over;
    int sign;
    double theta_over;  // degrees
};
CrossingSense crossing_sense(const ProjectedLink& link, const CrossingHit& hit);

// True when the planar segments p0-p1 and q0-q1 (x, y pairs) cross, decided exactly in
// the plane alone, zero counting as positive.
bool planar_segments_cross(double p0x, double p0y, double p1x, double p1y, double q0x, double q0y, double q1x,
                           double q1y);

// Every crossing of the projection, in pair order. The work buffers of the sweep are
// kept between calls (one thread).
void find_projected_crossings(const ProjectedLink& link, std::vector<CrossingHit>& hits);
// The crossings as above and, from the same sweep, their count as
// count_projected_crossings gives it.
int find_projected_crossings_and_count(const ProjectedLink& link, std::vector<CrossingHit>& hits);
// Only the number of crossings (the same pairs, the same rule).
int count_projected_crossings(const ProjectedLink& link);
// True when the images of edges a and b cross by the rule.
bool projected_edges_cross(const ProjectedLink& link, int a, int b);
// Every crossing by the plain double loop over the pairs, for checks of the sweep.
void find_projected_crossings_by_pairs(const ProjectedLink& link, std::vector<CrossingHit>& hits);
