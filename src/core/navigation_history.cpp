#include "core/commands.h"
#include "core/registration.h"

// The navigation history of `history,hist` lives here.
void register_history_command() {}
