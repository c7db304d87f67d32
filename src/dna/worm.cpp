#include "core/commands.h"

void register_worm_commands() {}

#include "dna/dna.h"

// The DNA display flags come with the DNA models; until then they are at their default.
void write_dna_gui_pref(FILE*) {}

// Placeholder bodies: worms and height maps come with the DNA models; until then there
// are no worms and no height map is read.
void free_all_worms() {}
int read_afm_file(const char*, const int*, const double*) { return 0; }
// The base-pair triads come with the DNA models too.
void draw_bptriads() {}
