#include "celtic/celtic.h"
#include "core/commands.h"
#include "render/drawing_state.h"

void register_celtic_commands() { display_command_words().enter("celtic", celtic_display); }

#include "celtic/celtic.h"

// Placeholder body: the designer comes with its own module.
void celtic_display() {}
