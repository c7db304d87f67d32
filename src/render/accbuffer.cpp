#include "render/accbuffer.h"

#include "core/commands.h"
#include "core/registration.h"

int accumulation_on = 0;

void register_accbuffer_commands() {}

// Placeholder body: the accumulation effect comes with its commands.
void accumulate_frame() {}
