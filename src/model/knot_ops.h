// Operations on a knot's filament list as a whole: configuration text, ordering,
// selection, marking and cutting, measures, per-filament reworking over every filament,
// edge pairs, description, the open-end search and interpolation between knots.
// Out-of-range indices give false without a message.
#pragma once

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "model/knot.h"

// "12c:5o:..." : edge count and c/o for each of the first nine filaments; "..." after the
// ninth when there are nine or more; empty for no filaments.
std::string knot_configuration_string(const Knot& knot);
// True when both knots have as many filaments and every pair agrees in edge count and
// closure (all filaments, not only the first nine).
bool knots_same_configuration(const Knot& a, const Knot& b);

void reverse_filament_order(Knot& knot);
// Modes: 0 edge count, 1 centre z (cached), 2 centre z (recomputed), 3 random,
// 4 nothing, 5 reverse, 6 length; others nothing. Stable, ascending.
void sort_filaments(Knot& knot, int mode);
void sort_filaments_by_length(Knot& knot);
void sort_filaments_by_centre_z(Knot& knot);
void sort_filaments_by_centre_z_slowly(Knot& knot);
void sort_filaments_randomly(Knot& knot);
// Prints "dir %f %f %f" and sorts by the centre's dot product with the direction.
void sort_filaments_along_direction(Knot& knot, const Point& direction);
// The filament at position i moves to (i + k) mod n.
bool rotate_filament_order(Knot& knot, int k);
// max from (-1e9, ...), min from (1e9, ...), over every vertex.
void knot_bounding_box(Point& max_out, Point& min_out, const Knot& knot);
void reverse_filament_directions(Knot& knot);
bool swap_filaments(Knot& knot, int i, int j);
bool keep_only_filament(Knot& knot, int i);
void renumber_filaments(Knot& knot);
bool delete_filament(Knot& knot, int i);
bool filament_indices_valid(const Knot& knot, int i, int j);
void set_filament_marks(Knot& knot, int value);
bool remove_filaments_with_mark(Knot& knot, int mark);

void mark_all_edges(Knot& knot, int mark);
void mark_edges_where(Knot& knot, const std::function<bool(Edge)>& pred, int mark);
void mark_edges_in_filaments(Knot& knot, int start, int length, int mark);
void swap_edge_marks(Knot& knot, int m1, int m2);
// Cuts every filament at its edges marked with mark; returns the number of cut edges.
int cut_marked_edges(Knot& knot, int mark);

using EdgePairFunction = std::function<void(Edge, Edge)>;
// Distinct non-adjacent pairs inside a filament (each once) and all pairs between
// filaments; returns the number of calls.
int for_each_edge_pair_in_knot(const Knot& knot, const EdgePairFunction& fn);
int for_each_edge_pair_in_filament(const Filament& a, const EdgePairFunction& fn);
int for_each_edge_pair_of_filaments(const Filament& a, const Filament& b, const EdgePairFunction& fn);

std::string describe_knot(const Knot& knot);

void respace_filaments(Knot& knot, double x);
bool drop_short_edges_in_knot(Knot& knot, double x);
bool merge_edges_below_angle_in_knot(Knot& knot, double angle);
bool corner_filaments_in_knot(Knot& knot);
void subdivide_edges_in_knot(Knot& knot, int n);
double knot_length(const Knot& knot);
int knot_edge_count(const Knot& knot);
int knot_vertex_count(const Knot& knot);

// Reference of the open-end search: a point and an angle in radians.
struct EndSearchReference {
    Point point;
    double angle = 0;
};
namespace model {
extern EndSearchReference current_end_reference;
}  // namespace model

// The (at most) four open-filament ends nearest the point, in angular order.
std::list<Vertex> open_ends_near_point(const Knot& knot, const EndSearchReference& ref);
// Per reference with exactly four ends: their vertex numbers in angular order.
std::list<std::vector<int>> find_four_ends_around_points(const Knot& knot,
                                                         const std::list<EndSearchReference>& references);

// Moves out's points to (1 - t)·a + t·b; false (with a message) unless the three knots agree
// in every filament's edge count and closure.
bool interpolate_knots(Knot& out, const Knot& a, const Knot& b, double t);
// Sum of filament_distance over corresponding filaments; 0 with an error when the
// configurations differ.
double knot_distance_same_configuration(const Knot& a, const Knot& b);
