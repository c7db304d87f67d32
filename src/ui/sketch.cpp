#include "core/commands.h"

void register_sketch_commands() {}

#include "ui/sketch.h"
