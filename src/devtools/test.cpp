#include "core/commands.h"

void register_test_commands() {}
