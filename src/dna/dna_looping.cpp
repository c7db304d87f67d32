#include "core/commands.h"
#include "dna/dna.h"
#include "render/frame.h"

// The frame's steps before and after the scene, while DNA display bits are on.
static void dna_before_scene() {
    if (dna::dna_drawmode) dna_display_hook();
}
static void dna_after_scene() {
    if (dna::dna_drawmode) draw_dna_post();
}

void register_dna_looping_commands() {
    frame_scene_parts().enter("dna before", dna_before_scene, kFrameDnaBefore);
    frame_scene_parts().enter("dna after", dna_after_scene, kFrameDnaAfter);
}

#include "dna/dna.h"

using namespace dna;

namespace dna {
int dna_drawmode = 1;
}  // namespace dna

// The hook is empty; the DNA-looping scene comes with the DNA models.
void dna_display_hook() {}
void draw_dna_post() {}
