#include "links/lua_host.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <string>
#include <vector>

#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"
#include "links/lua_engine.h"

namespace {

const char* const kBlanks = " \n\r\t\f\v";

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(kBlanks);
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(kBlanks) - a + 1);
}

// Line mode is off while a host function runs commands, so they reach the interpreter.
struct LineModeSuspended {
    unsigned char saved = lua_line_mode;
    LineModeSuspended() { lua_line_mode = 0; }
    ~LineModeSuspended() { lua_line_mode = saved; }
};

bool argument_count_is(lua_State* L, int low, int high, const char* name) {
    const int n = lua_gettop(L);
    if (n >= low && n <= high) return true;
    report_formatted("!wrong number of arguments (%d) for %s command", n, name);
    return false;
}

// Text of argument i (strings and numbers); null after "!was expecting a string".
const char* text_argument(lua_State* L, int i) {
    if (lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER) return lua_tostring(L, i);
    report_message("!was expecting a string");
    return nullptr;
}

// Runs command text: piece by piece (each trimmed) when it holds line feeds, else whole.
void run_command_text(lua_State* L, const std::string& text) {
    {
        LineModeSuspended suspended;
        if (text.find('\n') == std::string::npos) {
            execute_command_string(text.c_str());
        } else {
            size_t start = 0;
            for (;;) {
                const size_t end = text.find('\n', start);
                execute_command_string(trimmed(text.substr(start, end - start)).c_str());
                if (end == std::string::npos) break;
                start = end + 1;
            }
        }
    }
    if (lua_check_flag) print_lua_stack(L);
}

int executePX_orig(lua_State* L) {
    if (!argument_count_is(L, 1, 1, "executePX")) return 0;
    const char* text = text_argument(L, 1);
    if (text) run_command_text(L, text);
    return 0;
}

// executePX(value 1, ..., value N, template): "ARGi" in the template becomes the text of
// value i, the highest numbers first so that ARG12 is not spoiled by ARG1.
int executePX(lua_State* L) {
    if (!argument_count_is(L, 1, 1022, "executePX")) return 0;
    const int n = lua_gettop(L);
    const char* pattern = text_argument(L, n);
    if (!pattern) return 0;
    std::string text = pattern;
    for (int i = n - 1; i >= 1; i--) {
        std::string value;
        if (lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER) {
            value = lua_tostring(L, i);
        } else {
            value = "INVALID" + std::to_string(i);
            report_formatted("argument #%d passed to executePX() is invalid", i);
        }
        const std::string placeholder = "ARG" + std::to_string(i);
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    run_command_text(L, text);
    return 0;
}

int echoPX(lua_State* L) {
    if (!argument_count_is(L, 1, 1, "echoPX")) return 0;
    const char* given = text_argument(L, 1);
    if (!given) return 0;
    std::string text = given;
    lua_pop(L, 1);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    LineModeSuspended suspended;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        print_output_string(text.substr(start, end - start));
        print_output_text("\n");
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return 0;
}

// spawnPX(program, argument ...): runs the program with these arguments as its argument
// vector (no shell) and waits; returns its exit status, or nothing when it could not
// run. The only way the program's own scripts start other programs.
int spawnPX(lua_State* L) {
    if (!argument_count_is(L, 1, 1022, "spawnPX")) return 0;
    if (secure_mode_refuses("starting programs")) return 0;
    const int n = lua_gettop(L);
    std::vector<std::string> words;
    for (int i = 1; i <= n; i++) {
        const char* word = text_argument(L, i);
        if (!word) return 0;
        words.push_back(word);
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    const int status = run_system_command(argv.data());
    if (status < 0) return 0;
    lua_pushinteger(L, status);
    return 1;
}

}  // namespace

void register_lua_host_functions(lua_State* L) {
    lua_register(L, "executePX_orig", executePX_orig);
    lua_register(L, "executePX", executePX);
    lua_register(L, "echoPX", echoPX);
    lua_register(L, "spawnPX", spawnPX);
}
