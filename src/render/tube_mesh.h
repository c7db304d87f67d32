// The tube mesh generator (drawing-mode letter x) and the path tubes (mode bit 0x200),
// as the knot drawer sees them.
#pragma once

struct Component;
struct Point;

// Output of the tube mesh generator: a per-component callback (or null), the begin
// functions for quads, polygons and triangles, the end function, and vertex and
// normal functions taking three doubles.
struct TubeMeshHooks {
    void (*per_component)(int component);
    void (*begin_quads)();
    void (*begin_polygon)();
    void (*begin_triangles)();
    void (*end)();
    void (*vertex)(const double* p);
    void (*normal)(const double* n);
};

void set_tube_mesh_hooks(const TubeMeshHooks& hooks);
void draw_component_tube_mesh(const Component& component);

// A path tube of that many samples, fed bead by bead.
void begin_path_tube(int samples);
void add_bezier_path_samples(int bead, int previous, int next);
