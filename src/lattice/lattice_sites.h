// Obstacles written into a lattice knot's occupancy (boxes, walls, spheres, inversion,
// dilation, the corner-flip sites), read-only counts of the knot's shapes and of the
// moves open to it, lookups of edges by site and of distances along the chain, and the
// knot as a direction word and as a list of points. Points are given in knot coordinates.
#pragma once

#include <string>
#include <vector>

#include "lattice/lattice_knot.h"

namespace lattice {

// The arc-length window of recombination sites; a maximum of 0 means no upper bound.
extern int clk_min_arc_length_distance, clk_max_arc_length_distance;

// ---- site editing
// Every site from corner a to corner b (inclusive, clamped to the box) gets the value;
// nothing when b lies below a in x or y.
void fill_lattice_box(CubicLatticeKnot& knot, unsigned char value, IntPoint a, IntPoint b);
void set_lattice_box(CubicLatticeKnot& knot, const IntPoint& a, const IntPoint& b);
void clear_lattice_box(CubicLatticeKnot& knot, const IntPoint& a, const IntPoint& b);
// A one-site wall across the box beside the knot. option is a sign ("+" high side, "-" low
// side) and an axis letter: x, y, z one site beyond the bounding box, X, Y, Z on it. No
// wall (result true) when |coordinate| < limit. For the lower-case form, positions (six
// ints: low x, y, z, high x, y, z) takes the new coordinate and *out_code becomes
// 1 + axis ("-") or 4 + axis ("+") when it changed. False for any other option.
bool place_lattice_wall(CubicLatticeKnot& knot, const char* option, int limit, int positions[6],
                        int* out_code);
// Sites within 1 .. dim-2 whose squared distance to the centre is below r*r get the
// value; with a message, the line saying so is appended to it.
void bfacf_set_lattice_sphere(CubicLatticeKnot& knot, unsigned char value, std::string* message, double r,
                              double cx, double cy, double cz);
void invert_lattice(CubicLatticeKnot& knot);
// Every free neighbour of a taken site (within 1 .. dim-2) becomes taken.
void dilate_lattice(CubicLatticeKnot& knot);
// The fourth corner of every corner's unit square gets the value.
void fill_clear_0moves(CubicLatticeKnot& knot, unsigned char value);

// ---- counts
long long bfacf_info_filled(const CubicLatticeKnot& knot);
// Vertices (far ends included) whose site holds the value.
int count_lattice_value(const CubicLatticeKnot& knot, unsigned char value);
// Corners over all components.
int bfacf_number_sticks(const CubicLatticeKnot& knot);
void clk_get_statistics(const CubicLatticeKnot& knot, int* straight, int* u_turns, int* one_turn,
                        int* two_turns);
// No two consecutive edges share a direction.
bool clkp_always_turns(const CubicLatticeKnot& knot);
int number_type0_moves(const CubicLatticeKnot& knot);
bool type0_moves_possible(const CubicLatticeKnot& knot);
int number_type_minus2_moves(const CubicLatticeKnot& knot);
bool type_minus2_moves_possible(const CubicLatticeKnot& knot);
int count_plus2_moves(const CubicLatticeKnot& knot, const _edge* e);
// -2, 0 and +2 moves open to the knot; a knot of 4 edges has 0, 0 and 12.
void bfacf_number_moves(const CubicLatticeKnot& knot, int* minus2, int* zero, int* plus2);

// ---- lookups
// The first edge starting at the point; the point becomes lattice coordinates.
_edge* find_edge_at(CubicLatticeKnot& knot, IntPoint& point);
// Steps along the cycle the shorter way from a to b; 1000000000 for edges of different
// components.
int edge_chain_distance(const _edge* a, const _edge* b);
bool distance_in_range(const _edge* a, const _edge* b);
int clk_count_edges(const _edge* edge);
// The chain distance of the edges starting at p and q; -1 when none starts at p, -2 when
// none starts at q.
int edge_distance_between(CubicLatticeKnot& knot, IntPoint p, IntPoint q);

// ---- the knot as text and points
// The letters N E W S U D of a one-component knot's edges from its first; "unknown" for a link.
std::string get_NEWS(const CubicLatticeKnot& knot);
// Every edge start in knot coordinates, components in order.
std::vector<IntPoint> copy_CLKP_to_array(const CubicLatticeKnot& knot);

}  // namespace lattice
