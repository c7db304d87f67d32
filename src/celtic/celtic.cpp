/*
 * Joins the designer to the program by registering its display word, commands, knot-file section
 * and window in one call.
 */
#include "celtic/celtic.h"

#include "celtic/designer_window.h"
#include "celtic/section.h"
#include "core/commands.h"
#include "render/drawing_state.h"

void register_celtic_commands() {
    display_command_words().enter("celtic", celtic_display);
    register_celtic_command_words();
    register_celt_section();
    register_celtic_designer();
}
