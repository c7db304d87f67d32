#include "io/sequence.h"

#include "core/commands.h"
#include "core/registration.h"

bool sequence_at_end = false;

void register_sequence_commands() {}
