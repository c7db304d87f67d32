#include "tangles/quorvix.h"

// The solver's settings come with the solver; until then nothing is kept or written.
void set_quorvix_gui_pref(const char*, int, int, double, double) {}
void write_quorvix_gui_prefs(FILE*) {}
