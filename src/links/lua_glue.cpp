#include "links/lua_glue.h"

extern "C" {
#include <lua.h>
}

#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "links/lua_engine.h"
#include "ui/input_hooks.h"

namespace {

std::string remembered_run_file = "not set";
std::string last_run_file;
bool reset_hook_installed = false;

// The words from index FIRST on, joined with single blanks.
std::string joined_words(CommandWord* words, int first, int nargs) {
    std::string text;
    for (int i = first; i <= nargs; i++) text += std::string(i > first ? " " : "") + words[i];
    return text;
}

void lua_run(CommandWord* words, int nargs) {
    lua_source_pending = true;
    restart_lua_run_clock();
    if (nargs < 2) {
        print_output_text("usage: lua run LUA_FILE [optional arguments]\n");
        return;
    }
    if (LuaVM* vm = default_lua_vm()) run_lua_chunk(vm, "arg = {}");
    const std::string file = words[2];
    if (file != remembered_run_file) close_default_lua_vm();
    remembered_run_file = last_run_file = lua_current_run_name = file;
    // The words go to `lua do' as words of their own: the line is made only of them.
    std::string line = "lua do";
    for (int i = 2; i <= nargs; i++) line += std::string(" ") + words[i];
    execute_command_string(line.c_str());
    lua_current_run_name.clear();
}

void lua_do(CommandWord* words, int nargs) {
    if (nargs < 2) {
        print_output_text("usage: lua do LUA_FILE [optional arguments]\n");
        return;
    }
    LuaVM& vm = ensure_default_lua_vm();
    // `arg' is filled through the C API: a word holding a quote is text, never code.
    if (vm.state) {
        lua_newtable(vm.state);
        for (int i = 3; i <= nargs; i++) {
            lua_pushstring(vm.state, words[i]);
            lua_rawseti(vm.state, -2, i - 2);
        }
        lua_setglobal(vm.state, "arg");
    }
    run_lua_file(&vm, words[2]);
}

void reset_lua() {}

}  // namespace

// `lua OPTION ...`: options are whole words, compared with case. Every form runs Lua
// code (or could start a program from it), so none runs in secure mode.
static COMMAND_HANDLER(lua_command) {
    if (!reset_hook_installed) {
        reset_hook_installed = true;
        add_reset_hook(reset_lua, "resetLua");
    }
    const std::string option = nargs >= 1 ? words[1] : "";
    if (option == "close") {
        close_default_lua_vm();
        remembered_run_file = "not set";
        return;
    }
    if (secure_mode_refuses("running Lua scripts")) return;
    if (option == "run") {
        lua_run(words, nargs);
        return;
    }
    LuaVM& vm = ensure_default_lua_vm();
    if (option == "do") {
        lua_do(words, nargs);
    } else if (option == ".") {
        run_lua_chunk(&vm, joined_words(words, 2, nargs).c_str());
    } else if (option == "rerun") {
        if (last_run_file.empty()) {
            print_output_text("nothing to rerun\n");
            return;
        }
        run_lua_chunk(&vm, "demo = nil");
        const std::string line = "lua run " + last_run_file;
        execute_command_string(line.c_str());
    } else if (option == "dovm") {
        if (nargs != 3) {
            report_message("!usage: lua dovm VMname LUA_FILE");
            return;
        }
        run_lua_file_in_named_vm(words[3], words[2]);
    } else if (option == ".vm") {
        if (nargs < 3) {
            report_message("!usage: lua .vm VMname COMMAND");
            return;
        }
        std::vector<std::string> rest;
        for (int i = 3; i <= nargs; i++) rest.push_back(words[i]);
        run_command_in_named_vm(words[2], rest);
    } else if (option == "begin") {
        lua_line_mode = 1;
        set_prompt_text("Lua> ", 1);
    } else if (option == "end") {
    } else if (option == "debug") {
        if (nargs >= 2)
            lua_debug_flag = ints[1] != 0;
        else
            print_printf("lua debug is %s\n", lua_debug_flag ? "on" : "off");
    } else if (option == "stack") {
        if (!vm.state) {
            report_message("!no Lua VM");
        } else if (nargs >= 2 && std::strcmp(words[2], "-n") == 0) {
            print_formatted_int("%d\n", lua_gettop(vm.state));
        } else {
            print_printf("%s ", vm.name.c_str());
            print_lua_stack(vm.state);
        }
    } else if (option == "check") {
        lua_check_flag = !lua_check_flag;
        print_printf("luaStackCheck is %s\n", lua_check_flag ? "on" : "off");
    } else if (option == "version") {
        print_formatted_int("Plexorum Lua Engine (PLE) Version %d ", 17);
        print_printf("using Lua %s.%s.%s\n", "5", "4", "6");
    } else if (option == "list") {
        list_lua_vms();
    } else if (option == "test" || option == "tm" || option == "exec" || option == "push" || option == "p" ||
               option == "relax" || option == "draw" || option == "resize") {
        // The host functions and hooks these reach come with the scripting interface.
    } else {
        report_formatted("!unknown option `%s'", option.c_str());
    }
}

void register_lua_commands() {
    set_output_capture_sink(append_to_output_capture);
    register_command("lua", lua_command);
    // The Lua keyboard and resize functions hear the windows through ui's input slots.
    special_key_hook = call_lua_special_key_func;
    view_resize_hook = lua_resize_hook;
    lua_line_runner = run_lua_mode_line;
}

void append_to_output_capture(const char* text) { captureOutput(text); }

// A line whose first word is lua and whose last word is end leaves line mode; every
// other line is a chunk of its own.
void run_lua_mode_line(const char* line) {
    LuaVM* vm = default_lua_vm();
    if (!vm) return;
    std::string text = line;
    const char* blanks = " \n\r\t\f\v";
    const size_t a = text.find_first_not_of(blanks);
    text = a == std::string::npos ? "" : text.substr(a, text.find_last_not_of(blanks) - a + 1);
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t end = text.find(' ', start);
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (pieces.size() >= 2 && pieces.front() == "lua" && pieces.back() == "end") {
        lua_line_mode = 0;
        set_prompt_text("Plexorum> ", 1);
        return;
    }
    run_lua_chunk(vm, line);
}
// Placeholder bodies: no Lua keyboard or resize function can be set yet.
bool call_lua_special_key_func(const char*, int, int, int) { return false; }
void lua_resize_hook(int, int) {}
