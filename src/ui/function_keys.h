// Function keys F1 to F12, alone or with shift, control or both, as the keyboard code
// sees them.
#pragma once

// Runs the command line of key index 0..11 in the group chosen by the flags (shift,
// control), when the key carries one.
void press_function_key(int shift, int control, int index);
