// The idle command line of the view window.
#pragma once

// The command line run on every idle call; none at start and after `reset`. It is a
// StoredLine (core/interpreter.h): set in secure mode, it runs in secure mode.
// A null or empty line sets none.
void set_idle_command(const char* line);
bool idle_command_set();
// The idle line's text (empty when none is set).
const char* idle_command_text();
// Runs the idle line once, when one is set (the view window's idle callback calls it).
void run_idle_command();
