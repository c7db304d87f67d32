// Resampling a knot to a new number of beads, and deforming the link between a stored
// start shape and a target shape (straight-line interpolation of bead positions).
#pragma once

#include <vector>

#include "core/commands.h"
#include "model/vector.h"

namespace construct {
// The start shape of `deform` (positions of its beads) and its bead count.
extern std::vector<Point> deform_stored_shape;
extern int stored_bead_count;
// Non-zero: the tube twist is measured and printed at every interpolation step.
extern int deform_twist_fix;

// Reads a link file into the store as the `load` command does (1 on success, 0 after
// a report with the link as it was). The knot-file layer fills this slot; empty, a
// file cannot be read.
extern int (*deform_file_loader)(const char* file_name);
}  // namespace construct

// Resamples the one component to n beads by linear interpolation along its closed
// polygon; a word beginning with "+" or "-" makes n relative to the bead count (a lone
// sign counts as 1). True when the link has n beads afterwards.
bool resample_knot(const char* word, int n);

// `nbeads,nbead` N | +K | -K | mult F | A:B:R:D
void nbeads_command_worker(const char* word, int value, double second_value);
// `deform` store | to FILE [N] | by FILE P | interp P | go [S] | rgo [S] | twfix ON
void deform_command_worker(const CommandArgs& args);

// Registers nbeads and deform.
void register_deform_commands();
