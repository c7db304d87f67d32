#include "core/commands.h"

void register_dna_looping_commands() {}

#include "dna/dna.h"

int dna_drawmode = 1;

// The hook is empty; the DNA-looping scene comes with the DNA models.
void dna_display_hook() {}
void draw_dna_post() {}
