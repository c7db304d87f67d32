#include "core/commands.h"

void register_txt_commands() {}
