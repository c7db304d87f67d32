// Filament geometry, the sanity check, and reworking of a filament's whole edge list.
// Planar operations work in the xy plane and ignore z.
#pragma once

#include <list>

#include "model/filament.h"

// Sanity codes: 0 sound; 1 edge count overflows; 2 vertex_count disagrees with `vertices`;
// 3 vertex count does not fit the edge count; 4 closed but the last edge does not end where
// the first starts; 5 an edge starts and ends at one vertex; 6 an edge does not start where
// the previous one ended.
int filament_sanity_code(const Filament& f);
// Planar ray casting in direction (0, 1, 0): true when an odd number of edges is crossed.
bool filament_contains_point(const Filament& f, const Point& p);
// Smallest distance from p to an edge; to a vertex when there are no edges; 1e19 when empty.
double distance_to_filament(const Filament& f, const Point& p);
// 0 when the vertex counts differ; else the root of the summed squared distances of
// corresponding vertices.
double filament_distance(const Filament& a, const Filament& b);
double filament_length(const Filament& f);
// Mean of the edge midpoints; the origin for a filament without edges.
Point filament_centre(const Filament& f);
// Start of the first edge / end of the last edge (the first / last vertex without edges,
// the origin when empty).
Point filament_first_point(const Filament& f);
Point filament_last_point(const Filament& f);
// Componentwise minimum and maximum of the edge starts.
void filament_bounding_box(const Filament& f, Point& min_out, Point& max_out);

// Cuts at the edges whose mark is not 0: the pieces between them (spliced across the start
// of a closed filament); count gets the number of edges whose mark equals key (no pieces
// when 0). The filament itself is not changed.
std::list<Filament> cut_filament_at_marks(const Filament& f, int key, int& count);
// Merges runs of edges whose direction stays within the threshold (degrees) of the run's
// first edge; refused with a report when too few edges would remain.
bool merge_edges_by_angle(Filament& f, double threshold_degrees);
// Drops the edges of length L or less; the previous kept edge is extended to end where the
// dropped run ended, so the chain stays joined. True when an edge went.
bool drop_short_edges(Filament& f, double length);
// Respaces to edges of (nearly) the target length; a closed filament stays closed onto its
// first new vertex.
void respace_filament(Filament& f, double target);
// Replaces every edge by n equal edges (n > 1).
void subdivide_edges(Filament& f, int n);
// Closed filaments only: splits each edge at the meeting point of its neighbours' lines.
bool split_at_neighbour_lines(Filament& f);
// Adds dz to z of the first start and last end of an open filament with 2 or more edges.
void shift_open_ends_z(Filament& f, double dz);
// Scales the positions in `vertices` (the edges are not changed).
void scale_filament(Filament& f, double s);
void scale_filament(Filament& f, double a, double b, double c);
void scale_filament(Filament& f, const Point& s);
// Runs "scenery init", "scenery on" and "scenery dscale 0.05".
void prepare_filament_scenery(const Filament& f);
// Prints "*** filament <name> is insane with error code <code>!" when not sound.
void report_insane_filament(const Filament& f);
