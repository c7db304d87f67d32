#include "render/accbuffer.h"

#include "core/commands.h"
#include "core/conditions.h"

int accumulation_on = 0;

void register_accbuffer_commands() {
    add_if_condition_word(
        "accbuffon", 4, [] { return accumulation_on != 0; }, 210);
}

// Placeholder body: the accumulation effect comes with its commands.
void accumulate_frame() {}
