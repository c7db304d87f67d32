#include "core/registration.h"
#include "core/commands.h"

void register_worm_commands() {}

#include "dna/dna.h"

// The DNA display flags come with the DNA models; until then they are at their default.
void write_dna_gui_pref(FILE*) {}
