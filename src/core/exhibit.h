// Signals, interrupt scripts and the platform hooks of exhibit mode.
//
// The hang-up signal runs the next numbered interrupt script (px-int.pxs00,
// px-int.pxs01, ...) or, when there is none, interrupts mildly; the second user signal
// only interrupts mildly. The signal handlers only set flags; the messages and the
// scripts run at the next safe point, when the main thread calls
// run_pending_interrupt_scripts. The demos and the exhibit log are app/exhibit.h.
#pragma once

#include <csignal>
#include <optional>

#include "core/commands.h"

// Installs the handlers of SIGHUP and SIGUSR2 (with SA_RESTART, so interrupted reads
// go on). Called once at start-up.
void install_signal_handlers();
// A flag that a mild interrupt sets to 0, besides script reading and the pending
// redraw (the owners of long-running loops add theirs at start-up). At most 8 flags;
// false when the table is full. Adding a flag twice keeps one entry.
bool add_mild_interrupt_flag(volatile sig_atomic_t* flag);
// The safe-point work of the signals that arrived since the last call: prints their
// messages and runs (then deletes) the due interrupt scripts. Cheap when nothing came.
// A script whose name was set in secure mode runs in secure mode; it is deleted only
// when neither its name nor the run is in secure mode.
void run_pending_interrupt_scripts();
// `minterrupt` [PREFIX [N]]: without a prefix the name becomes "px-int.pxs" and the
// number 0; otherwise PREFIX cut to 17 characters and the number 0 (no N) or |N| mod 100.
// With show it prints "File: `%s', number = %d.\n". Start-up passes (false, nullptr, {}).
void set_interrupt_script(bool show, const char* prefix, std::optional<int> number);

// Hooks of timed events and relaxation steps in exhibit mode; nothing to do here.
void exhibit_timer_hook();
void exhibit_mode_tick();
// Polled by long operations; this platform has no user-interrupt key: always 0.
int user_interrupt_requested(int ignored);
// The pointer position for the device simulator; this platform gives 0, 0.
void get_pointer_position(int* x, int* y);
void print_pointer_position();

// Registered by the timer commands' registration.
DECLARE_COMMAND_HANDLER(minterrupt_command);
