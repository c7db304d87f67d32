// DNA models, as the rest of the program sees them.
#pragma once
#include <cstdio>

// Writes "dna draw %d" when the DNA display flags differ from 1.
void write_dna_gui_pref(FILE* f);
