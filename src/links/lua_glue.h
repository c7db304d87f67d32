// The embedded Lua engine as the rest of the program sees it.
#pragma once

// Appends printed text to the innermost Lua output capture.
void append_to_output_capture(const char* text);
// In Lua line mode every typed line runs here.
void run_lua_mode_line(const char* line);
