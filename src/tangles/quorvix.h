// The tangle-equation solver's preferences, as the rest of the program sees them.
#pragma once
#include <cstdio>

// `guipref Quorvix SUB a b x y`: "zoo" size and mode, "tube" scales, "3drpath" option.
void set_quorvix_gui_pref(const char* sub, int a, int b, double x, double y);
// Writes the solver's preference lines that differ from their defaults.
void write_quorvix_gui_prefs(FILE* f);
