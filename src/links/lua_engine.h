// The embedded Lua interpreters: the default VM of the `lua` command, the named VMs,
// the chunk and file runners, and the capture of printed text for Lua.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct lua_State;

// The memory function of new VMs, of the form of lua_Alloc. Null (the default) makes
// them with Lua's own; a test sets one that fails to see a VM whose set-up runs out of
// memory end without a state.
using LuaMemoryFunction = void* (*)(void* data, void* block, size_t old_size, size_t new_size);
void set_lua_memory_function(LuaMemoryFunction function, void* data);

// One interpreter; closing the record closes its state. The state is null when it could
// not be made or set up (out of memory): every user then finds no VM.
struct LuaVM {
    explicit LuaVM(const std::string& vm_name);
    ~LuaVM();
    LuaVM(const LuaVM&) = delete;
    LuaVM& operator=(const LuaVM&) = delete;
    lua_State* state = nullptr;
    std::string name;
};

// The VM of `lua`: created on first use, closed by `lua close`.
LuaVM* default_lua_vm();
// The default VM, made (and its `arg` table emptied) when there is none.
LuaVM& ensure_default_lua_vm();
// Closes the default VM and empties its slot. Called while Lua runs (a command run from
// Lua), the VM is only taken out of the slot: it is closed when the outermost Lua call
// returns, so the running code never finds its state gone.
void close_default_lua_vm();

// Marks a call into Lua for as long as it lives; the VMs closed meanwhile are closed when
// the outermost one ends. Every caller of lua_pcall holds one around the call and its
// use of the state afterwards.
constexpr int kMaxLuaCallDepth = 40;
// True (and reported) when LuaCallScope's depth has reached kMaxLuaCallDepth: Lua that
// runs commands that run Lua again (a file that runs another that runs the first) ends
// there instead of in a stack overflow.
bool lua_calls_too_deep();
struct LuaCallScope {
    LuaCallScope();
    ~LuaCallScope();
    LuaCallScope(const LuaCallScope&) = delete;
    LuaCallScope& operator=(const LuaCallScope&) = delete;
};

// Loads TEXT as a chunk and calls it protected; an error is reported ("!an error: %s")
// and echoed on standard output, and the VM stays usable. False on an error.
bool run_lua_chunk(LuaVM* vm, const char* text);
// Finds NAME (".lua" appended unless it ends so) on the read path and runs it. False
// when it was not found or failed.
bool run_lua_file(LuaVM* vm, const char* name);
// The same for the program's own Lua files (the init file, the scripts of `pdfout' and
// `lximgout'): NAME is looked up in the home only (find_own_file), and while it runs
// `require' finds modules in the home's folders only, never in the working folder.
bool run_own_lua_file(LuaVM* vm, const char* name);
// True for status 0; otherwise reports the message on top of the stack and pops it.
bool CheckLua(lua_State* state, int status);
// Reads the global NAME onto the stack, and sets it to the value on top (popped), without
// the globals' metamethods: a script's guard on its globals raises nothing outside a
// protected call.
void get_lua_global_raw(lua_State* state, const char* name);
void set_lua_global_raw(lua_State* state, const char* name);
// Sets the global NAME of the VM to the string VALUE (no Lua source is built).
void set_lua_global_string(LuaVM& vm, const char* name, const std::string& value);
// The VM's global NAME as an integer; false (and *out untouched) when it is no number.
bool get_lua_global_integer(LuaVM& vm, const char* name, long long* out);

void run_lua_file_in_named_vm(const char* file, const char* vm_name);
// Runs CHUNK in the named VM ("!no VM with name" when there is none).
void run_command_in_named_vm(const char* vm_name, const std::string& chunk);
void list_lua_vms();
void print_lua_stack(lua_State* state);

// Output capture: printed text goes to the innermost record while one is pushed.
struct OutputCapture {
    std::vector<std::string> lines;  // whole lines, each with its line end
    std::string partial;
};
// Pushes RECORD; null pops the innermost one ("!nothing to pop!" when none).
void push_output_capture(OutputCapture* record);
void captureOutput(const char* text);

namespace links {
// The `lua run` state the file runner reads: the current run name, the one-shot
// source flag and the debug flag.
extern std::string lua_current_run_name;
extern bool lua_source_pending;
extern int lua_debug_flag;
extern int lua_check_flag;
}  // namespace links
// Restarted by `lua run`.
double lua_run_seconds();
void restart_lua_run_clock();
