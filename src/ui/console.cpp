#include "ui/console.h"

#include "core/output.h"

// Until the command window exists its console is the terminal.
void console_print(const char* text) { write_text(stdout, text); }

int console_column_mode = 0;
