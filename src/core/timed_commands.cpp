#include "core/timed_commands.h"
#include "core/commands.h"
#include "core/registration.h"

// Placeholder bodies; the timed-command work replaces them.
void schedule_timed_command(double, const char*, int) {}
void register_timer_commands() {}
