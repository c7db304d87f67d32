// The signed Gauss code of a link handed over point by point, apart from the bead store.
//
// The caller describes the link as closed polygons; the module keeps its own copy of the
// points with their neighbours and component ranges, projects it along z (the viewing
// axis of the default camera: the larger z is nearer the viewer and passes over), finds
// the crossings of the projection with the crossing core, keeps them in chains along the
// segments exactly as the store's crossings are kept, and writes one line: component by
// component, the crossings met along each component.
//
// The text: "|" before every component but the first; per crossing met, "a" when the
// component passes over there and "b" when it passes under, the crossing's number (in
// order of first meeting along the link, from 1) and "+" or "-" for its sign. Each
// crossing appears exactly twice, once with "a" and once with "b". No line end.
//
// Storage: the copy (components, points, neighbours) starts with room for 22 components
// and 200 points on the first use and grows to exactly what a computation needs; each
// allocation writes "allocated %d components\n" or "allocated %d beads\n" to standard
// output. The per-point chain heads and counts hold the point count + 20 and only grow.
#pragma once

#include <string>
#include <vector>

#include "model/vector.h"
#include "physics/crossings.h"

// A component of the copy: its first and last point (the components are consecutive
// runs of the points, in input order); every component is closed.
struct GaussLinkComponent {
    int first;
    int last;
    bool closed;
};

// A crossing of the copy's projection: the record of the crossing core's chains. The over
// and under "beads" are the first points of the over and under segments, the positions
// the fractions of the projected segments, the height the mean z of the two first points.
using GaussCrossing = CrossingRecord;

namespace physics {
// The collection the interface below fills: its components, each a sequence of points.
extern std::vector<std::vector<Point>> gauss_link_polylines;
}  // namespace physics

// Empties the collection.
void reset_gauss_link();
// Appends a point to the component being built (starting one when there is none).
void add_gauss_link_point(double x, double y, double z);
// Closes the component being built and appends it to the collection; the next point
// starts a new one.
void end_gauss_link_component();
// The code of the collected link (the collection stays as it is).
void gauss_link_code_text(std::string& out);
// The code of the given components, each a closed polygon of at least one point.
void compute_projection_gauss_code(std::string& out, const std::vector<std::vector<Point>>& components);

// The steps of the computation, for callers that read the crossings themselves.
//
// Copies the components (every one at least one point) into the copy and finds the
// crossings of its projection; returns their number, or -1 when the storage cannot be
// had (nothing is kept then). The crossings live until the next call or
// free_gauss_link_crossings.
int find_gauss_link_crossings(const std::vector<std::vector<Point>>& components);
void free_gauss_link_crossings();
// Numbers the crossings found by their first visit along the copy (from 1); over_visit
// and -under_visit are the numbers of the visits passing over and under.
void number_gauss_link_visits();
// The code text of the numbered crossings (out is emptied first).
void write_gauss_link_code(std::string& out);

// The copy as the last computation left it, read-only.
struct GaussLinkCopy {
    int component_count;
    int point_count;
    const GaussLinkComponent* components;
    const Point* points;
    const int* prev;  // gauss_prev: the predecessor of each point in its component
    const int* next;  // gauss_next: the successor
    int component_capacity;
    int point_capacity;
    // The crossings of the last find, in creation order, and the chain of each segment
    // (the segment from point i to next[i] has the chain heads[i] of counts[i] records).
    const GaussCrossing* crossings;
    int crossing_count;
    CrossingRecord* const* heads;
    const int* counts;
};
GaussLinkCopy gauss_link_copy();

// The visits along the copy: components in order, each component's segments from the
// first to the last, each segment's crossings in chain order; fn(component, record, over).
template <class F>
void for_each_gauss_link_visit(F&& fn) {
    const GaussLinkCopy copy = gauss_link_copy();
    for (int c = 0; c < copy.component_count; c++)
        for_each_chain_visit(copy.heads, copy.components[c].first, copy.components[c].last,
                             [&](CrossingRecord* r, bool over) { fn(c, r, over); });
}
