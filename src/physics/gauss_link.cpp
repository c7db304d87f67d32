#include "physics/gauss_link.h"

#include <algorithm>
#include <cstdio>

#include "physics/crossing_core.h"

namespace {

std::vector<std::vector<Point>> gauss_link_polylines;
std::vector<Point> component_being_built;

// The projected copy and the crossing buffers, kept between computations.
ProjectedLink gauss_projection;
std::vector<CrossingHit> gauss_hits;

// One crossing met along an edge: the hit, whether this edge passes over, and the
// position along the edge.
struct EdgeVisit {
    int hit;
    bool over;
    double t;
};

}  // namespace

void reset_gauss_link() {
    gauss_link_polylines.clear();
    component_being_built.clear();
}

void add_gauss_link_point(double x, double y, double z) { component_being_built.push_back(Point{x, y, z}); }

void end_gauss_link_component() {
    gauss_link_polylines.push_back(std::move(component_being_built));
    component_being_built.clear();
}

void gauss_link_code_text(std::string& out) { compute_projection_gauss_code(out, gauss_link_polylines); }

void compute_projection_gauss_code(std::string& out, const std::vector<std::vector<Point>>& components) {
    out.clear();
    // the copy: every component closed, edge i from point i to its successor
    ProjectedLink& link = gauss_projection;
    link.x.clear();
    link.y.clear();
    link.depth.clear();
    link.clear_edges();
    std::vector<int> first_edge;
    for (int c = 0; c < (int)components.size(); c++) {
        const int first = (int)link.x.size();
        const int n = (int)components[c].size();
        first_edge.push_back(first);
        for (const Point& p : components[c]) {
            link.x.push_back(p.x);
            link.y.push_back(p.y);
            link.depth.push_back(p.z);
        }
        for (int i = 0; i < n; i++) link.add_edge(first + i, first + (i + 1) % n, c);
    }
    first_edge.push_back((int)link.x.size());
    find_projected_crossings(link, gauss_hits);

    // each edge's crossings by position along it; of equal positions the later found first
    std::vector<std::vector<EdgeVisit>> along(link.x.size());
    std::vector<int> sign(gauss_hits.size());
    for (int h = 0; h < (int)gauss_hits.size(); h++) {
        const CrossingHit& hit = gauss_hits[h];
        const CrossingSense sense = crossing_sense(link, hit);
        sign[h] = sense.sign;
        along[hit.a].push_back(EdgeVisit{h, sense.a_over, hit.fa});
        along[hit.b].push_back(EdgeVisit{h, !sense.a_over, hit.fb});
    }
    for (std::vector<EdgeVisit>& visits : along)
        std::stable_sort(visits.begin(), visits.end(), [](const EdgeVisit& p, const EdgeVisit& q) {
            return p.t < q.t || (p.t == q.t && p.hit > q.hit);
        });

    // numbers in order of first meeting along the link, then the passages
    std::vector<int> number(gauss_hits.size(), 0);
    int next_number = 1;
    for (const std::vector<EdgeVisit>& visits : along)
        for (const EdgeVisit& v : visits)
            if (number[v.hit] == 0) number[v.hit] = next_number++;
    char passage[24];
    for (int c = 0; c < (int)components.size(); c++) {
        if (c > 0) out += '|';
        for (int e = first_edge[c]; e < first_edge[c + 1]; e++)
            for (const EdgeVisit& v : along[e]) {
                std::snprintf(passage, sizeof passage, "%c%d%c", v.over ? 'a' : 'b', number[v.hit],
                              sign[v.hit] > 0 ? '+' : '-');
                out += passage;
            }
    }
}
