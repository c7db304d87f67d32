#include "core/commands.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "model/store_listeners.h"
#include "render/bead_layers.h"
#include "render/component_colours.h"
#include "render/drawing_state.h"
#include "render/frame.h"
#include "render/knot_drawer.h"

void register_draw_commands() {
    component_hue_spreader = spread_component_hues;
    register_command("colour,color", colour_command);
    register_command("arrow", arrow_command);
    register_command("sbuffer,sbuff", sbuffer_command);
    register_command("dbuffer,dbuff", dbuffer_command);
    register_command("disp,display", display_command);
    register_command("clrfun,clrf", clrfun_command);
    register_command("parsave,pars", parsave_command);
    register_command("parrestore,parr,parres", parrestore_command);
    register_command("head", head_command);
    register_command("nonprop", nonproportional_scale_command);
    add_reset_hook(init_arrow_head_defaults, "init_arrow_head_defaults");
    add_reset_hook(reset_frame_settings, "reset_frame_settings");
    set_dirt_check(check_for_dirt);
}
