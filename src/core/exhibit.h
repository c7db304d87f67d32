// Demos, exhibit mode and signals.
#pragma once

// Runs the interrupt scripts whose signals have arrived since the last call.
void run_pending_interrupt_scripts();
// Sets the interrupt-script name; (0, "", 0, 0) gives it its default without printing.
void set_interrupt_script(int show, const char* prefix, int number, int nargs);
