// Game-level maps: `qmap` writes the link as a Quake/Half-Life .map file (slabs along
// the edges, beads and sticks, or spans between paired components, or a plain wall
// list), `qmop` sets its textures, scale, slab proportions and up direction, and the
// drawing layer q previews the slabs.
#pragma once

#include <string>

#include "model/vector.h"

namespace exports {
extern std::string qmap_wall_texture, qmap_ceiling_texture, qmap_floor_texture, qmap_cylinder_texture,
    qmap_bead_texture, qmap_unseen_texture, qmap_current_texture;
extern bool qmap_texture_fixed;
extern bool qmap_preview;
extern Point qmap_up;
extern double qmap_scale;
extern double qmap_slab_aspect;
extern int qmap_brush_count;
extern int qmap_entity_count;
}  // namespace exports

// A map coordinate: V times the scale rounded to the nearest integer, halves away from
// zero.
long long qmap_coordinate(double v);

// The slab's side direction for an edge along D: unit(D x up), or for an edge along the
// up direction a unit vector perpendicular to D.
Point qmap_side_direction(const Point& d);

// Every option back to its default; the current texture is the unseen texture.
void reset_qmap_options();

// The brush boxes (drawing-mode letter q) and the edge slope measurement (letter u,
// which draws nothing).
void draw_qmap_preview();
void measure_qmap_edge_slopes();

void register_qmap_commands();
