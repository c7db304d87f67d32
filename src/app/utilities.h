// Small housekeeping commands (util, pwd, cd, nap, seed, date, explode, tempfile,
// which, rmsd) and the helpers of the link and the view they report on.
#pragma once

// The root mean square distance between corresponding beads of the two components
// of an equal-sized pair, printed with "%f\n".
void print_component_rms_distance();

// Back end of `glmatrix`: the projection, model-view and view rotation matrices
// (nothing without graphics).
void print_gl_matrices();
