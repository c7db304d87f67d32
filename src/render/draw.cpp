/*
 * Connects the display commands to the interpreter: one call enters the command words with their
 * handlers, and also installs the component hue spreader, the dirt check and a text setter for the
 * background. The words must be registered before the interpreter can reach the handlers.
 */
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "model/store_listeners.h"
#include "render/bead_layers.h"
#include "render/cbc.h"
#include "render/colours.h"
#include "render/component_colours.h"
#include "render/display_functions.h"
#include "render/drawing_state.h"
#include "render/filled_projection.h"
#include "render/frame.h"
#include "render/knot_drawer.h"

// `background=COLOUR` also takes a colour name or specification, packed as 0xAABBGGRR.
static void set_background_from_text(const char* value) {
    int r, g, b, a = 255;
    // The channels are read only after a successful parse, so a rejected text leaves the
    // background as it was. Red 255, green 128, blue 0 with the preset alpha 255 pack to
    // 0xFF0080FF.
    if (parse_colour_spec(value, &r, &g, &b, &a))
        prm::background = (int)((unsigned)a << 24 | (unsigned)b << 16 | (unsigned)g << 8 | (unsigned)r);
}

void register_draw_commands() {
    model::component_hue_spreader = spread_component_hues;
    register_command("colour,color", colour_command);
    register_command("arrow", arrow_command);
    register_command("sbuffer,sbuff", sbuffer_command);
    register_command("dbuffer,dbuff", dbuffer_command);
    register_command("disp,display", display_command);
    register_command("dfunc", dfunc_command);
    register_command("clrfun,clrf", clrfun_command);
    register_command("parsave,pars", parsave_command);
    register_command("parrestore,parr,parres", parrestore_command);
    register_command("mcyl", mcyl_command);
    register_command("head", head_command);
    register_command("nonprop", nonproportional_scale_command);
    register_command("tess", tess_command);
    set_dirt_check(check_for_dirt);
    assignment_text_setters().enter("background", set_background_from_text);
}
