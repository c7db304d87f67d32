// What the knot-file code keeps about the current link, as the rest of the program sees it.
#pragma once

// The rational-knot fraction of the current link (0/0 when none).
extern int knot_fraction_numerator;
extern int knot_fraction_denominator;
// Iteration count read from a knot file's Iter section (0 after a plain load); the
// after-edit reset copies it into the parameter iteration and clears it.
extern int loaded_iteration_count;
// 1 unless a file just supplied reciprocal masses; the after-edit reset then keeps
// them once and sets the flag again.
extern unsigned char reset_bead_masses_flag;

// Spreads the hues over the components: hincr becomes 180 for one component and
// 360 / count otherwise, and dirty is set. Nothing with no components.
void spread_component_hues();
// Prints the text without its surrounding white space, then a newline.
void print_trimmed_line(const char* text);
