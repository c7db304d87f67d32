// Demos and exhibit mode.
//
// Exhibit mode plays numbered demo scripts (demo0.pxs, demo1.pxs, ...) in a random
// order that avoids recent repeats and logs what ran. The exhibit flag itself
// (exhibit_mode) is core/runtime.h; the signals are core/exhibit.h.
#pragma once

#include "core/commands.h"

// Picks a demo sequence: a random index that is not held back, accepted with the
// probability of its weight; the chosen one is then held back for the next `lag`
// choices. 0 when there is no demo table; -1 when no sequence can be chosen (every
// sequence not held back has a weight of 0 or less, or the draws were exhausted).
int choose_demo_sequence();
// The exhibit log: the start line (starting) or the closing statistics. It goes to
// "PXexhibit.log" in the working folder when the program was started from a command
// line, else to standard output. Without a demo table it reports "!Demos not initialized.".
// The exit steps call it with false in exhibit mode.
void write_exhibit_log(bool starting);

// The pointer-motion callback that `exhibit interrupt CMD` installs on the view window:
// from two seconds on and once per fired timed event, it runs the interrupt action (a
// StoredLine: set in secure mode, it runs in secure mode).
void exhibit_pointer_motion(int x, int y);

DECLARE_COMMAND_HANDLER(demo_command);
DECLARE_COMMAND_HANDLER(exhibit_command);
