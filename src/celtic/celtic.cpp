#include "celtic/celtic.h"

#include "celtic/section.h"
#include "core/commands.h"
#include "render/drawing_state.h"

// Placeholder body: the designer comes with its own module.
void celtic_display() {}

void register_celtic_commands() {
    display_command_words().enter("celtic", celtic_display);
    register_celtic_command_words();
    register_celt_section();
}
