// The host functions every Lua VM finds as globals.
#pragma once

struct lua_State;

// Registers the host functions in the VM, in their fixed order.
void register_lua_host_functions(lua_State* state);
