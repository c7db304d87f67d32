// The location sections of knot files: one chain of points as LOCF (single precision),
// LOCS (16-bit offsets over its box), LOCC (byte steps from point to point), LOCI
// (integers) or LOCD (double precision), tag, length and payload in big-endian order.
// The sectioned knot file and the knot object file write their components and
// filaments through these encoders; the readers are their own.
#pragma once

#include <string>

#include "model/vector.h"

enum class LocationLayout { kLocf, kLocs, kLocc, kLoci, kLocd };

// The section's tag ("LOCF" ...).
const char* location_tag(LocationLayout layout);

// Appends the whole section for the n points to out. Returns how many points a reader
// gets back more than 0.01 from where they are (counted for LOCS and LOCI, 0 for the
// others). CLOSED: the chain closes from its last point to its first (LOCC's step
// takes that difference in too).
int append_location_section(std::string& out, LocationLayout layout, const Point* points, int n, bool closed);

// False when the single-precision layouts cannot hold the points: a coordinate beyond
// the float range (a reader would get an infinite position), or for LOCC a step between
// points too small for a single-precision step (its bytes would not add up to the
// points). LOCI and LOCD hold every finite chain. READ_IN_SINGLE_PRECISION: the reader
// (the knot object reader) adds LOCS offsets and LOCC steps up in single precision, so
// their coordinates must lie within a quarter of the float range.
bool location_layout_holds(LocationLayout layout, const Point* points, int n, bool closed,
                           bool read_in_single_precision = false);

// "!some vertices (%d) had locations moved significantly", when MOVED is not 0.
void report_moved_vertices(int moved);
