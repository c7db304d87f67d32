#include "links/lua_glue.h"

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"
#include "ui/input_hooks.h"

// Scripts ending in ".lua" are handed to "lua run"; it answers quietly until Lua is
// embedded. Every form runs Lua code, so none runs in secure mode.
static COMMAND_HANDLER(lua_stand_in) { secure_mode_refuses("running Lua scripts"); }

void register_lua_commands() {
    set_output_capture_sink(append_to_output_capture);
    register_command("lua", lua_stand_in);
    // The Lua keyboard and resize functions hear the windows through ui's input slots.
    special_key_hook = call_lua_special_key_func;
    view_resize_hook = lua_resize_hook;
    lua_line_runner = run_lua_mode_line;
}

// No Lua capture exists yet; printed text never reaches here.
void append_to_output_capture(const char*) {}
void run_lua_mode_line(const char*) {}
// Placeholder bodies: no Lua keyboard or resize function can be set yet.
bool call_lua_special_key_func(const char*, int, int, int) { return false; }
void lua_resize_hook(int, int) {}
