// Function keys F1 to F12, alone or with shift, control or both, as the keyboard code
// sees them.
#pragma once

// Stores the command line of key index 0..11 in the group chosen by the flags (shift,
// control); a null or empty line clears the key. The line is a StoredLine: set in
// secure mode, it runs in secure mode.
void set_function_key_line(int shift, int control, int index, const char* line);
// Runs the command line of key index 0..11 in the group chosen by the flags (shift,
// control), when the key carries one.
void press_function_key(int shift, int control, int index);

#include "core/commands.h"

// The work of `func`: its words go to the function-key table.
void run_func_key_command(const CommandArgs& line);
DECLARE_COMMAND_HANDLER(func_command);
