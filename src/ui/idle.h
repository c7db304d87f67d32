// The idle command line of the view window.
#pragma once

// The command line run on every idle call, or null for none (a heap text).
extern char* idle_command;
