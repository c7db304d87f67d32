#include "core/commands.h"

void register_anaglyph_commands() {}
