#include "links/lua_secure.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <cstring>

#include "core/interpreter.h"
#include "core/runtime.h"

namespace {

// The mark is the first byte of the main thread's extra space (a coroutine's own copy is
// taken when it is made, so only the main thread's counts).
unsigned char& mark_of(lua_State* main) { return *static_cast<unsigned char*>(lua_getextraspace(main)); }

// The main thread of the running code's VM. Called from a C function only: Lua leaves
// room on the stack for the one value pushed.
lua_State* main_thread_of(lua_State* L) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(L, -1);
    lua_pop(L, 1);
    return main;
}

// True, after the usual report, when the running code may not do ACTION: secure mode is
// on or its VM bears the mark. No object with a destructor outlives the call, so the
// caller may raise the error.
bool lua_refuses(lua_State* L, const char* action) {
    SecureModeScope marked(lua_vm_runs_securely(main_thread_of(L)));
    return secure_mode_refuses(action);
}

int all_results(lua_State* L, int, lua_KContext) { return lua_gettop(L); }

// Calls the original entry (upvalue 1) with the arguments as they are; its results. Code
// that the original runs (a dofile's) may yield as before.
int call_original(lua_State* L) {
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_callk(L, lua_gettop(L) - 1, LUA_MULTRET, 0, all_results);
    return lua_gettop(L);
}

// When a call of the entry asks the check: every call, or only those that write.
bool every_call(lua_State*) { return true; }
// io.open(name [, mode]): any mode but reading ("r", "rb") may write
bool opens_for_writing(lua_State* L) {
    if (lua_isnoneornil(L, 2)) return false;
    const char* mode = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : nullptr;
    return !mode || mode[0] != 'r' || std::strchr(mode, '+');
}
// io.output(name) opens the named file for writing; io.output() and io.output(file) do not
bool names_a_file(lua_State* L) { return lua_type(L, 1) == LUA_TSTRING || lua_type(L, 1) == LUA_TNUMBER; }

// The guard of an entry: upvalue 1 is the original, upvalue 2 the action's name.
template <bool (*Asks)(lua_State*)>
int guarded(lua_State* L) {
    const char* action = lua_tostring(L, lua_upvalueindex(2));
    if (Asks(L) && lua_refuses(L, action)) return luaL_error(L, "not allowed in secure mode: %s", action);
    return call_original(L);
}

// The guard's own frame is one more level of the running thread: a function of debug
// that counts levels from its caller gets its level argument (number LEVEL, after a
// leading thread) one higher, and the level FILL (0: none) when it is left out.
template <int Level, int Fill>
int guarded_debug_levels(lua_State* L) {
    const char* action = lua_tostring(L, lua_upvalueindex(2));
    if (lua_refuses(L, action)) return luaL_error(L, "not allowed in secure mode: %s", action);
    int at = Level;
    if (lua_type(L, 1) == LUA_TTHREAD) {
        if (lua_tothread(L, 1) != L) return call_original(L);  // another thread's levels
        at++;
    }
    int is_level = 0;
    const lua_Integer level = lua_isnoneornil(L, at) ? Fill : lua_tointegerx(L, at, &is_level);
    if (lua_isnoneornil(L, at) ? Fill > 0 : is_level && level >= 1 && !lua_isfunction(L, at)) {
        if (lua_gettop(L) < at) lua_settop(L, at);
        lua_pushinteger(L, level + 1);
        lua_replace(L, at);
    }
    return call_original(L);
}

// load(chunk [, name [, mode [, env]]]) in secure mode loads text only: Lua does not check
// a binary chunk, and a made one reaches past the VM.
int text_only_load(lua_State* L) {
    if (lua_vm_runs_securely(main_thread_of(L))) {
        if (lua_gettop(L) < 3) lua_settop(L, 3);
        lua_pushliteral(L, "t");
        lua_replace(L, 3);
    }
    return call_original(L);
}

// Replaces the function TABLE[key] (the key on top of the stack, popped) by GUARD around
// it; anything that is not a function is left.
void guard_entry(lua_State* L, int table, lua_CFunction guard, const char* action) {
    lua_pushvalue(L, -1);
    if (lua_gettable(L, table) != LUA_TFUNCTION) {
        lua_pop(L, 2);
        return;
    }
    lua_pushstring(L, action);
    lua_pushcclosure(L, guard, 2);
    lua_settable(L, table);
}

struct GuardedEntry {
    const char* library;  // the global that holds the library's table
    const char* name;
    lua_CFunction guard;
    const char* action;
};

const GuardedEntry kGuardedEntries[] = {
    {"os", "execute", guarded<every_call>, "os.execute"},
    {"os", "remove", guarded<every_call>, "os.remove"},
    {"os", "rename", guarded<every_call>, "os.rename"},
    {"os", "tmpname", guarded<every_call>, "os.tmpname"},
    {"os", "exit", guarded<every_call>, "os.exit"},
    // the locale steers how every later save writes its numbers
    {"os", "setlocale", guarded<every_call>, "os.setlocale"},
    {"io", "popen", guarded<every_call>, "io.popen"},
    {"io", "open", guarded<opens_for_writing>, "io.open for writing"},
    {"io", "output", guarded<names_a_file>, "io.output to a file"},
    {"package", "loadlib", guarded<every_call>, "package.loadlib"},
    {"_G", "dofile", guarded<every_call>, "dofile"},
    {"_G", "loadfile", guarded<every_call>, "loadfile"},
    {"_G", "load", text_only_load, "load"},
};

}  // namespace

bool lua_vm_runs_securely(lua_State* main) {
    if (core::secure_mode) mark_of(main) = 1;
    return mark_of(main) != 0;
}

void guard_lua_standard_library(lua_State* L) {
    std::memset(lua_getextraspace(L), 0, LUA_EXTRASPACE);
    for (const GuardedEntry& entry : kGuardedEntries) {
        lua_getglobal(L, entry.library);
        lua_pushstring(L, entry.name);
        guard_entry(L, lua_absindex(L, -2), entry.guard, entry.action);
        lua_pop(L, 1);
    }
    // require's searchers: 1 the preloaded modules (left), 2 Lua files, 3 and 4 C modules
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "searchers");
    const int searchers = lua_absindex(L, -1);
    lua_pushinteger(L, 2);
    guard_entry(L, searchers, guarded<every_call>, "require of a Lua file");
    for (int i = 3; i <= 4; i++) {
        lua_pushinteger(L, i);
        guard_entry(L, searchers, guarded<every_call>, "require of a C module");
    }
    lua_pop(L, 2);
    // every function of debug: it reaches any value, upvalue and hook of the VM
    lua_getglobal(L, "debug");
    const int debug = lua_absindex(L, -1);
    lua_pushnil(L);
    while (lua_next(L, debug) != 0) {
        if (lua_type(L, -2) != LUA_TSTRING || lua_type(L, -1) != LUA_TFUNCTION) {
            lua_pop(L, 1);
            continue;
        }
        const char* name = lua_tostring(L, -2);
        lua_CFunction guard = guarded<every_call>;
        if (!std::strcmp(name, "getinfo") || !std::strcmp(name, "getlocal") || !std::strcmp(name, "setlocal"))
            guard = guarded_debug_levels<1, 0>;
        else if (!std::strcmp(name, "traceback"))
            guard = guarded_debug_levels<2, 1>;
        lua_pushfstring(L, "debug.%s", name);
        lua_pushcclosure(L, guard, 2);  // the original and the action
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_settable(L, debug);  // an existing field: the traversal goes on
    }
    lua_pop(L, 1);
}
