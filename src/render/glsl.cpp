#include "core/commands.h"

void register_glsl_commands() {}

#include "render/glsl.h"

// Placeholder body: shader programs come with their own module; until then the
// fixed-function pipeline draws everything.
void use_shader_program(int) {}
