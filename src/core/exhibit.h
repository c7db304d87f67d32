// Demos, exhibit mode and signals.
//
// Exhibit mode plays numbered demo scripts (demo0.pxs, demo1.pxs, ...) in a random
// order that avoids recent repeats and logs what ran. The hang-up signal runs the next
// numbered interrupt script (px-int.pxs00, px-int.pxs01, ...) or, when there is none,
// interrupts mildly; the second user signal only interrupts mildly. The signal handlers
// only set flags; the messages and the scripts run at the next safe point, when the
// main thread calls run_pending_interrupt_scripts.
#pragma once

#include "core/commands.h"

// Installs the handlers of SIGHUP and SIGUSR2 (with SA_RESTART, so interrupted reads
// go on). Called once at start-up.
void install_signal_handlers();
// The safe-point work of the signals that arrived since the last call: prints their
// messages and runs (then deletes) the due interrupt scripts. Cheap when nothing came.
void run_pending_interrupt_scripts();
// `minterrupt` [PREFIX [N]]: with nargs 0 the name becomes "px-int.pxs" and the number
// 0; otherwise PREFIX cut to 17 characters and the number 0 (nargs 1) or |N| mod 100.
// With show it prints "File: `%s', number = %d.\n". Start-up passes (0, "", 0, 0).
void set_interrupt_script(int show, const char* prefix, int number, int nargs);

// Picks a demo sequence: a random index that is not held back, accepted with the
// probability of its weight; the chosen one is then held back for the next `lag`
// choices. 0 when there is no demo table; -1 when no sequence can be chosen (every
// sequence not held back has a weight of 0 or less, or the draws were exhausted).
int choose_demo_sequence();
// The exhibit log: the start line (starting) or the closing statistics. It goes to
// "PXexhibit.log" in the working folder when the program was started from a command
// line, else to standard output. Without a demo table it reports "!Demos not initialized.".
// The exit routine calls it with false in exhibit mode.
void write_exhibit_log(bool starting);

// Hooks of timed events and relaxation steps in exhibit mode; nothing to do here.
void exhibit_timer_hook();
void exhibit_mode_tick();
// Polled by long operations; this platform has no user-interrupt key: always 0.
int user_interrupt_requested(int ignored);
// The pointer position for the device simulator; this platform gives 0, 0.
void get_pointer_position(int* x, int* y);
void print_pointer_position();

// Handlers registered by the timer commands' registration.
COMMAND_HANDLER(demo_command);
COMMAND_HANDLER(minterrupt_command);
COMMAND_HANDLER(exhibit_command);
