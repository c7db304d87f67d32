#include "core/commands.h"
#include "dna/dna.h"
#include "dna/looping.h"
#include "dna/looping_display.h"
#include "render/frame.h"
#include "ui/task_pages.h"

using namespace dna;

namespace dna {
int dna_drawmode = 1;
}  // namespace dna

// The hook before the scene stays empty.
void dna_display_hook() {}

void reset_dna_drawmode() { dna_drawmode = 1; }

namespace {

// The frame's steps before and after the scene, while DNA display bits are on.
void dna_before_scene() {
    if (dna_drawmode) dna_display_hook();
}
void dna_after_scene() {
    if (dna_drawmode) draw_dna_post();
}

}  // namespace

void register_ldna_command();

void register_dna_looping_commands() {
    register_ldna_command();
    register_dnal_section();
    set_cons_subpanel_builder(build_dna_looping_subpanel);
    frame_scene_parts().enter("dna before", dna_before_scene, kFrameDnaBefore);
    frame_scene_parts().enter("dna after", dna_after_scene, kFrameDnaAfter);
}
