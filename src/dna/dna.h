// DNA models, as the rest of the program sees them.
#pragma once
#include <cstdio>

// Writes "ldna draw %d" when the DNA display flags differ from 1.
void write_dna_gui_pref(FILE* f);

// Frees every worm.
void free_all_worms();
// Reads an .afm height-map text file into beads (the load passes the integers 0, 0, 1
// and the doubles 0.0, 0.0); 1 on success.
int read_afm_file(const char* name, const int* ints, const double* doubles);

namespace dna {
// DNA-looping display bits (1 at start); while non-zero the view window's frame calls
// dna_display_hook before the scene and draw_dna_post after it.
extern int dna_drawmode;
}  // namespace dna
// Reset step: the display flags back to 1.
void reset_dna_drawmode();
void dna_display_hook();
void draw_dna_post();
// The base-pair triads (drawing-mode letter T).
void draw_bptriads();
