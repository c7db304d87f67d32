// The host functions every Lua VM finds as globals.
#pragma once

#include <string>

struct lua_State;

// Registers the host functions in the VM, in their fixed order.
void register_lua_host_functions(lua_State* state);

// Runs COMMAND with its printed text captured and returns its first line, trimmed (empty
// when it printed no whole line). Other subsystems read a command's one-line answer this
// way; no Lua runs.
std::string lua_capturePX_internal(const char* command);

// The formatting of sprintfPX: FORMAT holds literal text, "%%" and exactly one conversion
// of VALUE (flags "-+ #0", width and precision of at most 3 digits, "l", "ll" and "h"
// ignored; "diouxX" take VALUE as a whole number truncated toward zero, "eEfFgGaA" as it
// is). That conversion alone, rebuilt from its parts, goes to printf. Anything else is
// reported and gives false, with RESULT unchanged.
bool format_one_number(const std::string& format, double value, std::string& result);
