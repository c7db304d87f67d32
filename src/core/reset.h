// The hooks of `reset`: functions of modules whose state the ordered reset sequence
// (app/reset.h) does not know; `reset` runs them first.
#pragma once

// Adds a function that `reset` runs first (each function at most once). With
// verbose 3 or more a new hook's name is printed.
void add_reset_hook(void (*hook)(), const char* name);
void run_reset_hooks();
