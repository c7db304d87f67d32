#include "links/lua_engine.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/strings.h"
#include "links/lua_host.h"
#include "links/lua_secure.h"

using namespace links;

namespace links {
std::string lua_current_run_name;
bool lua_source_pending = false;
int lua_debug_flag = 0;
int lua_check_flag = 0;
}  // namespace links

namespace {

std::unique_ptr<LuaVM> the_default_vm;
// The named VMs live to the end of the program, and so does their table: no state is
// closed while the program's other statics are destroyed.
std::unordered_map<std::string, LuaVM*>& named_vms() {
    static auto* vms = new std::unordered_map<std::string, LuaVM*>;
    return *vms;
}

// VMs closed while Lua ran, closed when the outermost Lua call returns.
std::vector<std::unique_ptr<LuaVM>> retired_vms;
int lua_call_depth = 0;

std::vector<OutputCapture*> capture_stack;

std::chrono::steady_clock::time_point run_clock_start = std::chrono::steady_clock::now();

// The error value on top of the stack as text, popped.
std::string pop_error_text(lua_State* L) {
    const char* text = lua_tostring(L, -1);
    std::string message = text ? text : std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
    lua_pop(L, 1);
    return message;
}

}  // namespace

double lua_run_seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - run_clock_start).count();
}
void restart_lua_run_clock() { run_clock_start = std::chrono::steady_clock::now(); }

// ---------------------------------------------------------------------------
// VMs

namespace {

LuaMemoryFunction test_memory_function = nullptr;
void* test_memory_data = nullptr;

// What the set-up of a new state needs, all as plain text: a Lua error leaves the set-up
// by a long jump, past any destructor.
struct LuaVMSetup {
    const char* package_path;
    const char* home_path;
};

// The set-up of a fresh state, run protected: the libraries, the host functions, the
// module path and the home folder.
int set_up_lua_state(lua_State* L) {
    const LuaVMSetup* setup = static_cast<const LuaVMSetup*>(lua_touserdata(L, 1));
    luaL_openlibs(L);
    guard_lua_standard_library(L);
    register_lua_host_functions(L);
    // The user's modules come from the working folder first, then from the resource
    // folder's Lua folder (the program's own files get a path of the home's folders only
    // while they run); both folders are set as values, never spliced into source text.
    lua_getglobal(L, "package");
    lua_pushstring(L, setup->package_path);
    lua_setfield(L, -2, "path");
    lua_pop(L, 1);
    lua_pushstring(L, setup->home_path);
    lua_setglobal(L, "pxhome_path");
    return 0;
}

}  // namespace

static_assert(std::is_same_v<LuaMemoryFunction, lua_Alloc>, "the memory function is a lua_Alloc");

void set_lua_memory_function(LuaMemoryFunction function, void* data) {
    test_memory_function = function;
    test_memory_data = data;
}

LuaVM::LuaVM(const std::string& vm_name) : name(vm_name) {
    const std::string package_path = "./?.lua;" + core::resource_folder + "/Lua/?.lua";
    LuaVMSetup setup{package_path.c_str(), core::installation_folder.c_str()};
    lua_State* L =
        test_memory_function ? lua_newstate(test_memory_function, test_memory_data) : luaL_newstate();
    if (!L) {
        report_message("!not enough memory for a Lua VM");
        return;
    }
    // Pushing a C function without upvalues and a light userdata allocates nothing.
    lua_pushcfunction(L, set_up_lua_state);
    lua_pushlightuserdata(L, &setup);
    const int status = lua_pcall(L, 1, 0, 0);
    if (status != LUA_OK) {
        if (status == LUA_ERRMEM || lua_type(L, -1) != LUA_TSTRING)
            report_message("!not enough memory for a Lua VM");
        else
            report_formatted("!%s", lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    state = L;
}

namespace {

// The default VM while it runs its init script: it cannot be closed meanwhile.
LuaVM* default_vm_starting = nullptr;

// The last steps of a new VM, once it holds its slot, so that an init script that uses
// `lua' finds this VM and makes no other.
void start_lua_vm(LuaVM& vm) {
    if (!vm.state) return;
    run_own_lua_file(&vm, "Plexorum-init.lua");
    if (prm::verbose >= 2) print_printf("created Lua VM `%s'\n", vm.name.c_str());
}

}  // namespace

LuaVM::~LuaVM() {
    if (!state) return;
    SecureModeScope marked(lua_vm_runs_securely(state));  // the finalizers run at the close
    lua_close(state);
}

LuaVM* default_lua_vm() { return the_default_vm.get(); }

LuaVM& ensure_default_lua_vm() {
    // A VM left without a state (out of memory) gives way to a new try.
    if (the_default_vm && !the_default_vm->state) {
        if (lua_call_depth > 0)
            retired_vms.push_back(std::move(the_default_vm));
        else
            the_default_vm.reset();
    }
    if (!the_default_vm) {
        the_default_vm = std::make_unique<LuaVM>("VM");
        default_vm_starting = the_default_vm.get();
        start_lua_vm(*the_default_vm);
        default_vm_starting = nullptr;
        if (the_default_vm && the_default_vm->state) run_lua_chunk(the_default_vm.get(), "arg = {}");
    }
    return *the_default_vm;
}

void close_default_lua_vm() {
    if (!the_default_vm) return;
    if (default_vm_starting) {
        report_message("!the Lua VM cannot be closed while its init script runs");
        return;
    }
    if (prm::verbose >= 2) print_printf("closing %s\n", the_default_vm->name.c_str());
    if (lua_call_depth > 0)
        retired_vms.push_back(std::move(the_default_vm));
    else
        the_default_vm.reset();
}

bool lua_calls_too_deep() {
    if (lua_call_depth < kMaxLuaCallDepth) return false;
    report_formatted_int("!Lua calls nested more than %d deep", kMaxLuaCallDepth);
    return true;
}

LuaCallScope::LuaCallScope() { lua_call_depth++; }

LuaCallScope::~LuaCallScope() {
    if (--lua_call_depth > 0) return;
    // Closing a VM runs its finalizers, which may call into Lua again: take the list first.
    std::vector<std::unique_ptr<LuaVM>> closing;
    closing.swap(retired_vms);
    closing.clear();
}

bool CheckLua(lua_State* L, int status) {
    if (status == LUA_OK) return true;
    report_formatted("!%s", pop_error_text(L).c_str());
    return false;
}

bool run_lua_chunk(LuaVM* vm, const char* text) {
    if (!vm || !vm->state) {
        report_message("!no Lua VM");
        return false;
    }
    if (lua_calls_too_deep()) return false;
    LuaCallScope calling;
    lua_State* L = vm->state;
    SecureModeScope marked(lua_vm_runs_securely(L));
    int status = luaL_loadstring(L, text);
    if (status == LUA_OK) status = lua_pcall(L, 0, 0, 0);
    if (status == LUA_OK) return true;
    const std::string message = pop_error_text(L);
    report_formatted("!an error: %s\n", message.c_str());
    std::printf("an error: %s\n", message.c_str());
    std::fflush(stdout);
    return false;
}

void get_lua_global_raw(lua_State* L, const char* name) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    lua_remove(L, -2);
}

void set_lua_global_raw(lua_State* L, const char* name) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_insert(L, -2);
    lua_pushstring(L, name);
    lua_insert(L, -2);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void set_lua_global_string(LuaVM& vm, const char* name, const std::string& value) {
    if (!vm.state) return;
    SecureModeScope marked(lua_vm_runs_securely(vm.state));
    lua_pushlstring(vm.state, value.data(), value.size());
    set_lua_global_raw(vm.state, name);
}

bool get_lua_global_integer(LuaVM& vm, const char* name, long long* out) {
    if (!vm.state) return false;
    SecureModeScope marked(lua_vm_runs_securely(vm.state));
    lua_getglobal(vm.state, name);
    int is_number = 0;
    const lua_Integer value = lua_tointegerx(vm.state, -1, &is_number);
    lua_pop(vm.state, 1);
    if (is_number) *out = value;
    return is_number != 0;
}

namespace {

// Runs the Lua file at PATH (found already) in the VM's state.
bool run_lua_file_at(LuaVM* vm, const std::string& path) {
    LuaCallScope calling;
    lua_State* L = vm->state;
    SecureModeScope marked(lua_vm_runs_securely(L));
    if (path.find(lua_current_run_name) != std::string::npos) {
        lua_pushboolean(L, lua_debug_flag != 0);
        set_lua_global_raw(L, "luaDebug");
        if (lua_source_pending) {
            lua_pushstring(L, path.c_str());
            set_lua_global_raw(L, "luaSource");
            lua_source_pending = false;
        }
    }
    int status = luaL_loadfile(L, path.c_str());
    if (status == LUA_OK) status = lua_pcall(L, 0, LUA_MULTRET, 0);
    return CheckLua(L, status);
}

// The module path of the program's own Lua files: the home's folders, not the working folder.
std::string own_module_path() {
    std::string path;
    for (const std::string& folder : own_script_folders())
        path += (path.empty() ? "" : ";") + folder + "/?.lua";
    return path;
}

// While one of the program's own files runs, `require' looks in the home only: the
// package table that `require' reads gets the home's module path and no native-module
// path. Afterwards the user's two paths come back, unless the file set one of its own
// (the init file is the user's place to do so). The user's values wait in the registry.
struct ModulePathSwap {
    const char* own_path;
    bool restore = false;
    int saved_path = LUA_NOREF, saved_cpath = LUA_NOREF;
};

int swap_module_paths(lua_State* L) {
    auto* swap = static_cast<ModulePathSwap*>(lua_touserdata(L, 1));
    luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    lua_getfield(L, -1, LUA_LOADLIBNAME);
    if (!lua_istable(L, -1)) return 0;
    const int package = lua_gettop(L);
    const struct {
        const char* field;
        const char* own;
        int* saved;
    } paths[] = {{"path", swap->own_path, &swap->saved_path}, {"cpath", "", &swap->saved_cpath}};
    for (const auto& p : paths) {
        if (!swap->restore) {
            lua_getfield(L, package, p.field);
            *p.saved = luaL_ref(L, LUA_REGISTRYINDEX);
            lua_pushstring(L, p.own);
            lua_setfield(L, package, p.field);
            continue;
        }
        lua_getfield(L, package, p.field);
        const char* now = lua_tostring(L, -1);
        const bool untouched = now && std::strcmp(now, p.own) == 0;
        lua_pop(L, 1);
        if (untouched) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, *p.saved);
            lua_setfield(L, package, p.field);
        }
        luaL_unref(L, LUA_REGISTRYINDEX, *p.saved);
        *p.saved = LUA_NOREF;
    }
    return 0;
}

bool swap_module_paths_protected(lua_State* L, ModulePathSwap& swap) {
    lua_pushcfunction(L, swap_module_paths);
    lua_pushlightuserdata(L, &swap);
    return CheckLua(L, lua_pcall(L, 1, 0, 0));
}

// The file name of a Lua file to run in VM (".lua" appended unless it ends so); false
// after a report when there is no VM or the calls are nested too deep.
bool lua_file_to_run(LuaVM* vm, const char* name, std::string& file) {
    if (!vm || !vm->state) {
        report_message("!no Lua VM");
        return false;
    }
    if (lua_calls_too_deep()) return false;
    file = name;
    append_string_suffix_unless_present(".lua", file);
    return true;
}

}  // namespace

bool run_lua_file(LuaVM* vm, const char* name) {
    std::string file;
    if (!lua_file_to_run(vm, name, file)) return false;
    std::string path;
    bool found = false;
    find_file_on_read_path(path, file.c_str(), found);
    if (!found) {
        forget_found_path_request();  // the search leaves it set when it finds nothing
        return false;
    }
    return run_lua_file_at(vm, path);
}

bool run_own_lua_file(LuaVM* vm, const char* name) {
    std::string file;
    if (!lua_file_to_run(vm, name, file)) return false;
    const std::string path = find_own_file(file, OwnFile::script);
    if (path.empty()) {
        report_formatted("!can't open file `%s'", file.c_str());
        return false;
    }
    // held to the end: a VM that the file closes stays until its paths are back
    LuaCallScope calling;
    const std::string own_path = own_module_path();
    ModulePathSwap swap{own_path.c_str()};
    if (!swap_module_paths_protected(vm->state, swap)) return false;
    const bool ran = run_lua_file_at(vm, path);
    swap.restore = true;
    swap_module_paths_protected(vm->state, swap);
    return ran;
}

void run_lua_file_in_named_vm(const char* file, const char* vm_name) {
    auto& vms = named_vms();
    auto found = vms.find(vm_name);
    if (found != vms.end() && !found->second->state) {  // left without a state: try again
        delete found->second;
        vms.erase(found);
        found = vms.end();
    }
    if (found == vms.end()) {
        found = vms.emplace(vm_name, new LuaVM(vm_name)).first;  // lives to the end
        start_lua_vm(*found->second);
    }
    run_lua_file(found->second, file);
}

void run_command_in_named_vm(const char* vm_name, const std::string& chunk) {
    auto found = named_vms().find(vm_name);
    if (found == named_vms().end()) {
        report_formatted("!no VM with name `%s'", vm_name);
        return;
    }
    run_lua_chunk(found->second, chunk.c_str());
}

void list_lua_vms() {
    for (const auto& [name, vm] : named_vms()) print_printf("%s\n", name.c_str());
}

void print_lua_stack(lua_State* L) {
    const int top = lua_gettop(L);
    print_printf("stack (%d entr%s):\n", top, top == 1 ? "y" : "ies");
    for (int i = 1; i <= top; i++) {
        print_printf("%d: ", i);
        switch (lua_type(L, i)) {
            case LUA_TBOOLEAN: print_printf("%s\n", lua_toboolean(L, i) ? "true" : "false"); break;
            case LUA_TNUMBER: print_printf("%g\n", lua_tonumber(L, i)); break;
            case LUA_TSTRING: print_printf("`%s'\n", lua_tostring(L, i)); break;
            default: print_printf("%s\n", luaL_typename(L, i)); break;
        }
    }
    execute_command_string("echo -f");
}

// ---------------------------------------------------------------------------
// Output capture

void push_output_capture(OutputCapture* record) {
    if (record) {
        capture_stack.push_back(record);
        set_output_capture_active(true);
        return;
    }
    if (capture_stack.empty()) {
        report_message("!nothing to pop!");
        return;
    }
    capture_stack.pop_back();
    if (capture_stack.empty()) set_output_capture_active(false);
}

void captureOutput(const char* text) {
    if (!text || !*text) return;
    if (capture_stack.empty()) {
        report_message("!capturer is empty!!");
        return;
    }
    OutputCapture& top = *capture_stack.back();
    top.partial += text;
    if (top.partial.back() == '\n') {
        top.lines.push_back(top.partial);
        top.partial.clear();
    }
}
