// Delaunay triangulation of the beads projected onto the xy plane (a sweep-hull
// triangulation with edge flips), drawn as a wire mesh by the knot drawer's layer D,
// printed, or exported as a Wavefront OBJ file.
#pragma once

#include <cstddef>
#include <vector>

struct DelaunayTriangulation {
    std::vector<int> triangles;  // point indices, three per triangle
    std::vector<int> halfedges;  // opposite half-edge, -1 on the hull
    std::vector<int> hull_prev, hull_next, hull_tri;
    std::vector<int> hash;
    std::vector<int> ids;
    std::vector<double> dists;
    std::vector<int> edge_stack;
    int hull_start = 0;
    double cx = 0, cy = 0;
    bool ok = false;

    // Triangulates the n points of coords (x0, y0, x1, y1, ...); the buffers are kept
    // and reused by the next call. ok says whether it succeeded.
    void triangulate(const std::vector<double>& coords);
    size_t triangle_count() const { return triangles.size() / 3; }

  private:
    const std::vector<double>* coords_ = nullptr;
    int legalise(int a);
    int add_triangle(int i0, int i1, int i2, int a, int b, int c);
    bool link(int a, int b);
    int hash_key(double x, double y) const;
};

namespace construct {

extern DelaunayTriangulation delaunay_mesh;
extern unsigned int delaunay_colour;  // packed, opaque white
extern double delaunay_line_width;    // 1.0

}  // namespace construct

// Triangulates the beads' xy positions into construct::delaunay_mesh; its ok flag.
bool triangulate_beads();

// The triangulation of the bead positions (drawing-mode letter D).
void draw_delaunay_triangulation();
