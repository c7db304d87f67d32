#include "core/commands.h"
#include "core/interpreter.h"
#include "dna/dna.h"
#include "io/knot_file.h"
#include "io/load.h"
#include "render/knot_drawer.h"
#include "render/specials.h"

// Placeholder body: the worms are drawn by the worm module when it arrives.
static void draw_worms() {}

// A read knot file replaces the worms. The load hands .afm height maps to the reader
// here, which then shows the beads as points.
static void load_afm_file(const char* name) {
    const int ints[3] = {0, 0, 1};
    const double reals[2] = {0.0, 0.0};
    read_afm_file(name, ints, reals);
    execute_command_string("mode p");
}

void register_worm_commands() {
    render::special_element_slots.worms = draw_worms;
    knot_file_commit_listeners().enter("worms", [](const StagedLink&) { free_all_worms(); });
    load_format_readers().enter(".afm", load_afm_file);
    single_purpose_layers().enter("triads", KnotLayer{kDrawTriads, draw_bptriads, kArrowMaterialList},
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
