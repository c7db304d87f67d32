// Crossings of the projection, writhe and average crossing number, and the
// invariants computed from them.
#pragma once

// Average crossing number by the one-point (midpoint) Gauss-integral rule over all
// pairs of non-adjacent edges: the sum of the absolute pair contributions / 2 pi.
double compute_writhe_midpoint();
// Number of crossings of the current projection (pairs of non-adjacent edges whose
// projections cross).
int count_current_crossings();
// True when the absolute value of the Alexander polynomial at -1 is not 1.
bool determinant_is_not_one();

// The DT code of the current projection with output silenced: the code goes to the
// code buffer, the information line to the second buffer (either may be null).
void compute_dt_code_quietly(char* code_buffer, void* info_buffer);
