#include "core/registration.h"
#include "core/commands.h"
#include "dna/dna.h"
#include "render/knot_drawer.h"

void register_worm_commands() {
    single_purpose_layers().add("triads", KnotLayer{kDrawTriads, draw_bptriads, kArrowMaterialList},
                                kLayerTriads);
}

#include "dna/dna.h"

// The DNA display flags come with the DNA models; until then they are at their default.
void write_dna_gui_pref(FILE*) {}

// Placeholder bodies: worms and height maps come with the DNA models; until then there
// are no worms and no height map is read.
void free_all_worms() {}
int read_afm_file(const char*, const int*, const double*) { return 0; }
// The base-pair triads come with the DNA models too.
void draw_bptriads() {}
