// The tube mesh generator (drawing-mode letter x), as the knot drawer sees it.
//
// The generator sweeps a component's cross-section (a named one of the cross-section
// library, or a circle of the record's nseg sides) along the cubic Bezier path of its
// beads and hands the mesh to replaceable hooks: one flat-shaded quad per side and
// sample (one face normal each), and flat caps at the ends of an open component. Every
// component carries its own radius, side count, ring count and twist.
//
// Every face turns counter-clockwise seen from outside the tube and its normal points
// out: a quad is previous ring side s, this ring side s, this ring side s + 1, previous
// ring side s + 1. An outline that turns clockwise in its plane is swept in reverse
// point order (the same shape), and cap triangles are turned to match.
#pragma once

#include <vector>

struct Component;
struct Point;

// Output of the tube mesh generator: a per-component callback (or null) called before
// any geometry with the record, the cross-section's point count, the rings per bead and
// the twist; the begin functions for quads, polygons and triangles, the end function,
// and vertex and normal functions taking three doubles (x, y, z).
struct TubeMeshHooks {
    void (*per_component)(const Component& component, int section_points, int rings_per_bead, double twist);
    void (*begin_quads)();
    void (*begin_polygon)();
    void (*begin_triangles)();
    void (*end)();
    void (*vertex)(const double* p);
    void (*normal)(const double* n);
};

// Takes over the start cap of an open component (the end cap then emits only its
// normal): the cross-section's triangle list, each triangle turning counter-clockwise
// seen from outside the start cap (the end cap takes them reversed), and the cap ring.
using TubeCapHook = void (*)(const std::vector<int>& triangles, const Point* cap_points, int count);

void set_tube_mesh_hooks(const TubeMeshHooks& hooks);
void set_tube_cap_hook(TubeCapHook hook);
// Draws one component (hidden ones are skipped).
void draw_component_tube_mesh(const Component& component);
// Internal steps of the sweep, open for tests: a straight run and cap at the start (0)
// or end (1) of the open component being drawn, and one sample of the path.
void draw_tube_mesh_end(int at_end, const std::vector<int>& triangles);
void add_tube_mesh_sample(const Point& p);
