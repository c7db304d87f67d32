#include "links/lua_host.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "construct/components.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "io/format_pattern.h"
#include "links/lua_engine.h"
#include "links/lua_hooks.h"
#include "model/bead_store.h"
#include "model/workspace.h"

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

// Words of a line split at blanks, empty pieces dropped.
std::vector<std::string> words_of(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') i++;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') i++;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Runs COMMAND with its printed text captured; the record is popped on every path.
std::vector<std::string> captured_lines(const std::string& command) {
    OutputCapture record;
    push_output_capture(&record);
    {
        LineModeSuspended suspended;
        execute_command_string(command.c_str());
    }
    push_output_capture(nullptr);
    return record.lines;
}

void push_word_table(lua_State* L, const std::vector<std::string>& words, int base) {
    lua_newtable(L);
    for (size_t i = 0; i < words.size(); i++) {
        lua_pushstring(L, words[i].c_str());
        lua_rawseti(L, -2, (lua_Integer)i + base);
    }
}

std::string last_capture;

// A table {x = X, y = Y, z = Z} on top of the stack.
void push_point_table(lua_State* L, double x, double y, double z) {
    lua_newtable(L);
    lua_pushnumber(L, x);
    lua_setfield(L, -2, "x");
    lua_pushnumber(L, y);
    lua_setfield(L, -2, "y");
    lua_pushnumber(L, z);
    lua_setfield(L, -2, "z");
}

// capturePX and its table forms: the first captured line, trimmed; table mode splits it
// into words keyed from BASE.
int capture_first_line(lua_State* L, bool table_mode, int base) {
    if (!argument_count_is(L, 1, 1, "capturePX")) return 0;
    const char* given = text_argument(L, 1);
    if (!given) return 0;
    const std::string command = given;
    lua_settop(L, 0);
    const std::vector<std::string> lines = captured_lines(command);
    if (lines.empty()) return 0;
    const std::string first = trimmed(lines.front());
    if (table_mode) {
        push_word_table(L, words_of(first), base);
        return 1;
    }
    last_capture = first;
    lua_pushstring(L, first.c_str());
    return 1;
}

int capturePX(lua_State* L) { return capture_first_line(L, false, 0); }
int tcapturePX(lua_State* L) { return capture_first_line(L, true, 0); }
int lcapturePX(lua_State* L) { return capture_first_line(L, true, 1); }

int mlcapturePX(lua_State* L) {
    if (!argument_count_is(L, 1, 1, "mlcapturePX")) return 0;
    const char* given = text_argument(L, 1);
    if (!given) return 0;
    const std::string command = given;
    lua_settop(L, 0);
    const std::vector<std::string> lines = captured_lines(command);
    if (lines.empty()) return 0;
    lua_newtable(L);
    for (size_t i = 0; i < lines.size(); i++) {
        push_word_table(L, words_of(trimmed(lines[i])), 1);
        lua_rawseti(L, -2, (lua_Integer)i + 1);
    }
    return 1;
}

int paramPX(lua_State* L) {
    if (!argument_count_is(L, 1, 1, "paramPX")) return 0;
    const char* given = text_argument(L, 1);
    if (!given) return 0;
    const std::string name = given;
    if (name.empty()) {
        lua_pushstring(L, "missing argument");
        return 1;
    }
    lua_settop(L, 0);
    const std::vector<std::string> lines = captured_lines("param " + name);
    if (lines.empty()) {
        lua_pushstring(L, "unknown");
        return 1;
    }
    // "NAME = VALUE": exactly three pieces at single blanks
    const std::string line = trimmed(lines.front());
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t end = line.find(' ', start);
        pieces.push_back(line.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    if (pieces.size() != 3) {
        lua_pushstring(L, "unknown");
        return 1;
    }
    const std::string& value = pieces[2];
    if (value == "true" || value == "on")
        lua_pushboolean(L, 1);
    else if (value == "off" || value == "false")
        lua_pushboolean(L, 0);
    else if (value.find('.') != std::string::npos)
        lua_pushnumber(L, std::atof(value.c_str()));
    else
        lua_pushinteger(L, std::atoi(value.c_str()));
    return 1;
}

int timePX(lua_State* L) {
    if (!argument_count_is(L, 0, 0, "timePX")) return 0;
    lua_pushnumber(L, lua_run_seconds());
    return 1;
}

// sprintfPX(format, number): the format must hold exactly one conversion (integer when
// it ends in "d", else real): a user's text never reaches printf unchecked.
int sprintfPX(lua_State* L) {
    if (!argument_count_is(L, 2, 2, "sprintfPX")) return 0;
    const char* format = text_argument(L, 1);
    const char* number = format ? text_argument(L, 2) : nullptr;
    if (!format || !number) return 0;
    const std::string f = format;
    const bool integer = !f.empty() && f.back() == 'd';
    if (!accept_format_pattern(f, integer ? PatternKind::integer : PatternKind::real)) return 0;
    const double value = std::atof(number);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (integer)
        std::snprintf(message_buffer, kMessageBufferSize, format,
                      std::isfinite(value) && std::fabs(value) < 2e9 ? (int)std::lround(value) : 0);
    else
        std::snprintf(message_buffer, kMessageBufferSize, format, value);
#pragma GCC diagnostic pop
    lua_pushstring(L, message_buffer);
    return 1;
}

int fprintfPX(lua_State* L) {
    if (!argument_count_is(L, 2, 2, "fprintfPX")) return 0;
    const char* name = text_argument(L, 1);
    const char* text = name ? text_argument(L, 2) : nullptr;
    if (!name || !text) return 0;
    if (secure_mode_refuses("writing files")) return 0;
    FILE* f = nullptr;
    if (!open_file_on_path(name, "w", &f)) return 0;
    std::fputs(text, f);
    close_file_checked(f);
    return 0;
}

int sceneryPX(lua_State* L) {
    if (!argument_count_is(L, 1, 1, "sceneryPX")) return 0;
    if (lua_type(L, 1) != LUA_TSTRING) {
        report_message("!was expecting a string");
        return 0;
    }
    const std::string text = lua_tostring(L, 1);
    lua_pop(L, 1);
    if (scenery_from_text) scenery_from_text(text.c_str(), 0);
    return 0;
}

int addComponentPX(lua_State* L) {
    if (!argument_count_is(L, 1, 2, "addComponentPX")) return 0;
    if (!lua_istable(L, 1)) {
        report_message("!was expecting a table");
        return 0;
    }
    const bool closed = lua_gettop(L) < 2 || lua_toboolean(L, 2);
    // The points are read first, so that a bad element (a Lua error) leaves the link alone.
    std::vector<Point> points;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        luaL_checktype(L, -1, LUA_TTABLE);
        Point p;
        double* xyz[3] = {&p.x, &p.y, &p.z};
        const char* names[3] = {"x", "y", "z"};
        for (int k = 0; k < 3; k++) {
            lua_getfield(L, -1, names[k]);
            *xyz[k] = lua_tonumber(L, -1);
            lua_pop(L, 1);
        }
        points.push_back(p);
        lua_pop(L, 1);
    }
    add_component_point(Point{}, 1);
    for (const Point& p : points) add_component_point(p, 2);
    add_component_point(Point{}, closed ? 12 : 4);
    return 0;
}

int getComponentPX(lua_State* L) {
    if (!argument_count_is(L, 1, 3, "getComponentPX")) return 0;
    const int n = lua_gettop(L);
    const int component = (int)lua_tointeger(L, 1);
    const int from = n >= 2 ? (int)lua_tointeger(L, 2) : 1;
    const int to = n >= 3 ? (int)lua_tointeger(L, 3) : -1;
    if (!begin_component_bead_range(component, from, to)) return 0;
    lua_settop(L, 0);
    lua_newtable(L);
    lua_Integer key = 1;
    Point p;
    while (next_component_bead_in_range(&p)) {
        push_point_table(L, p.x, p.y, p.z);
        lua_rawseti(L, -2, key++);
    }
    return 1;
}

int choosePX(lua_State* L) {
    const int n = lua_gettop(L);
    if (n < 1 || n > 3) {
        report_message("!expecting 1, 2 or 3 arguments");
        return 0;
    }
    const char* items = text_argument(L, 1);
    if (!items) return 0;
    std::string weights;
    if (n >= 2) {
        const char* w = text_argument(L, 2);
        if (!w) return 0;
        weights = w;
    }
    std::string separator;
    if (n >= 3) {
        const char* sep = text_argument(L, 3);
        if (!sep) return 0;
        separator = sep;
    }
    if (separator.empty()) separator = std::string(items).find(',') != std::string::npos ? "," : " ";
    lua_pushstring(L, choose_weighted_random_item(items, weights, separator).c_str());
    return 1;
}

int mousePX(lua_State* L) {
    if (!argument_count_is(L, 0, 1, "mousePX")) return 0;
    if (lua_gettop(L) == 0) {
        lua_forward_passive_motion = lua_forward_motion = lua_forward_mouse = false;
        if (set_lua_passive_motion_forwarding) set_lua_passive_motion_forwarding(false);
        print_output_text("all mouse handling turned off\n");
        return 0;
    }
    const char* action = text_argument(L, 1);
    if (!action) return 0;
    const std::string a = action;
    if (a == "passive") {
        lua_forward_passive_motion = true;
        if (set_lua_passive_motion_forwarding) set_lua_passive_motion_forwarding(true);
        print_output_text("handling mouse passive motion\n");
    } else if (a == "motion") {
        lua_forward_motion = true;
        print_output_text("handling mouse motion\n");
    } else if (a == "mouse") {
        lua_forward_mouse = true;
        print_output_text("handling mouse\n");
    } else {
        report_formatted("!unknown action `%s'", action);
    }
    return 0;
}

// The name pattern of dirPX as a regular expression: "*" and runs of "?" become classes
// of the characters a plain file name holds, then every dot is escaped.
std::string dir_pattern_regex(std::string pattern) {
    const std::string cls = "[A-Za-z0-9_\\-\\ \\.]";
    const std::pair<std::string, std::string> steps[] = {
        {"*", cls + "*"},     {"?????", cls + "{5}"}, {"????", cls + "{4}"},
        {"???", cls + "{3}"}, {"??", cls + "{2}"},    {"?", cls},
        {".", "\\."},
    };
    for (const auto& [from, to] : steps) {
        for (size_t at = pattern.find(from); at != std::string::npos; at = pattern.find(from, at + to.size()))
            pattern.replace(at, from.size(), to);
    }
    return pattern;
}

int dirPX(lua_State* L) {
    if (!argument_count_is(L, 0, 1, "dirPX")) return 0;
    std::string pattern;
    const bool filtered = lua_gettop(L) == 1;
    if (filtered) {
        const char* given = text_argument(L, 1);
        if (!given) return 0;
        pattern = given;
    }
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(".", error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> passing;
    if (filtered) {
        const std::string expression = dir_pattern_regex(pattern);
        if (prm::verbose >= 2) print_printf("regex is >>%s<<\n", expression.c_str());
        try {
            const std::regex re(expression, std::regex::ECMAScript);
            for (const std::string& n : names)
                if (std::regex_match(n, re)) passing.push_back(n);
        } catch (const std::regex_error&) {
            report_formatted("!bad file pattern `%s'", pattern.c_str());
        }
    } else {
        passing = names;
    }
    lua_settop(L, 0);
    push_word_table(L, passing, 1);
    return 1;
}

int keyboardPX(lua_State* L) {
    if (!argument_count_is(L, 0, 1, "keyboardPX")) return 0;
    if (lua_gettop(L) == 0) {
        lua_forward_keyboard = false;
        if (prm::verbose >= 2) print_output_text("keyboard handling turned off\n");
        return 0;
    }
    const char* action = text_argument(L, 1);
    if (!action) return 0;
    if (std::string(action) == "keyboard") {
        lua_forward_keyboard = true;
        if (prm::verbose >= 2) print_output_text("handling keyboard\n");
    } else {
        report_formatted("!unknown action `%s'", action);
    }
    return 0;
}

int fingerTipsPX(lua_State* L) {
    if (!argument_count_is(L, 0, 0, "fingerTipsPX")) return 0;
    double scratch[3] = {0, 0, 0};
    const int count = fingertip_hook ? fingertip_hook(0, scratch) : 0;
    lua_settop(L, 0);
    lua_newtable(L);
    for (int i = 0; i < count; i++) {
        double p[3] = {0, 0, 0};
        fingertip_hook(1, p);
        push_point_table(L, p[0], p[1], p[2]);
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

}  // namespace

void register_lua_host_functions(lua_State* L) {
    lua_register(L, "executePX_orig", executePX_orig);
    lua_register(L, "executePX", executePX);
    lua_register(L, "capturePX", capturePX);
    lua_register(L, "tcapturePX", tcapturePX);
    lua_register(L, "lcapturePX", lcapturePX);
    lua_register(L, "mlcapturePX", mlcapturePX);
    lua_register(L, "echoPX", echoPX);
    lua_register(L, "paramPX", paramPX);
    lua_register(L, "timePX", timePX);
    lua_register(L, "sprintfPX", sprintfPX);
    lua_register(L, "fprintfPX", fprintfPX);
    lua_register(L, "sceneryPX", sceneryPX);
    lua_register(L, "addComponentPX", addComponentPX);
    lua_register(L, "getComponentPX", getComponentPX);
    lua_register(L, "choosePX", choosePX);
    lua_register(L, "mousePX", mousePX);
    lua_register(L, "dirPX", dirPX);
    lua_register(L, "keyboardPX", keyboardPX);
    lua_register(L, "fingerTipsPX", fingerTipsPX);
    // the one way the program's own scripts start other programs
    lua_register(L, "spawnPX", spawnPX);
}
