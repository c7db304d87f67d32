// The measuring side of the lattice front end: the plotted value of a step, shape and
// move counts, the search for the shortest conformation with its targets and hook
// commands, the window of recent lengths, recombination-site records written as
// comma-separated files, and the clasp and parallel-site markers.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/interpreter.h"
#include "lattice/lattice_knot.h"

namespace lattice {

// The most recent edge counts, written cyclically by step and astep.
extern std::vector<int> length_window;
extern int length_window_index;

// The recombination-site record: open file and name, distance range, counters.
extern FILE* recombo_record_file;
extern std::string recombo_record_path;
extern int recombo_record_min, recombo_record_max;  // 0, 108
extern int recombo_sites_below, recombo_sites_within, recombo_sites_above;
extern std::vector<int> recombo_record_counts;  // one per distance of the range
extern int recombo_record_lines;                // labels given to unlabelled lines

// Lines run when clasps or parallel sites are marked.
extern StoredLine bfacf_tclasp_command, bfacf_parsite_command;

// Scenery set key of the markers.
constexpr int kLatticeMarkerSet = 235255122;

// Corners of the knot when at most limit (after running "bfacf news"), else 0.
int bfacf_save_stick(int limit, CubicLatticeKnot& knot);
// Edge count over corner count; 0 without a knot.
double bfacf_stick_to_step_ratio(const CubicLatticeKnot* knot);
// 100 x edge count over the lattice edges inside the knot's bounding box.
double bfacf_volume_to_step_ratio(const CubicLatticeKnot* knot);
// "currently plotting ..." and the plot switched on or off for the kind.
void bfacf_plot_report();
// The found-target and improvement commands; empty texts leave them unset.
void set_target_commands(const std::string& found, const std::string& improve);

}  // namespace lattice
