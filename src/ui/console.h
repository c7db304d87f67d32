// The command-window console.
#pragma once

// Appends text to the command-window console.
void console_print(const char* text);

// While set, the console packs output lines into 30-character columns, three a row.
extern int console_column_mode;
