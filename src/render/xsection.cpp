#include "core/commands.h"

void register_xsection_commands() {}
