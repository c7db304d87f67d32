#include "sound/leap.h"

#include "core/commands.h"
#include "core/output.h"

bool leap_device_available() { return false; }

int fingertip(int, double*) { return 0; }

// `leap`: whatever its words, the answer is the same.
static COMMAND_HANDLER(leap_command) { print_output_text("not supported in this version of Plexorum\n"); }

void register_leap_commands() { register_command("leap", leap_command); }
