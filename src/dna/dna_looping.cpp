#include "core/registration.h"
#include "core/commands.h"
#include "dna/dna.h"
#include "render/frame.h"

void register_dna_looping_commands() {
    frame_scene_parts().add("dna before", [] { if (dna_drawmode) dna_display_hook(); }, kFrameDnaBefore);
    frame_scene_parts().add("dna after", [] { if (dna_drawmode) draw_dna_post(); }, kFrameDnaAfter);
}

#include "dna/dna.h"

int dna_drawmode = 1;

// The hook is empty; the DNA-looping scene comes with the DNA models.
void dna_display_hook() {}
void draw_dna_post() {}
