#include "core/commands.h"

void register_trackmouse_commands() {}
