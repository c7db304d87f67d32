#include "links/lua_host.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <dirent.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "construct/components.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "links/lua_engine.h"
#include "links/lua_hooks.h"
#include "model/bead_store.h"
#include "model/workspace.h"
#include "ui/input_hooks.h"

using namespace links;

namespace {

const char* const kBlanks = " \n\r\t\f\v";

std::string trimmed(const std::string& s) { return trim_characters(s, kBlanks); }

// Lua raises its errors with longjmp, which would pass the destructors of the C++
// objects of the frames it leaves. So every host function keeps to one rule: whatever
// may raise a Lua error (a check, a conversion of a number to text in place, a push that
// allocates) runs while no object with a destructor is alive in its frame, or inside
// push_protected, whose error comes back as a status. Such a status (kRaise) is raised
// again by the registered wrapper, host<>, once the body's objects are gone; the wrapper
// also keeps C++ exceptions from crossing the Lua frames.
constexpr int kRaise = -1;

template <class Push>
int push_trampoline(lua_State* L) {
    const Push* push = static_cast<const Push*>(lua_touserdata(L, 1));
    lua_settop(L, 0);
    (*push)(L);
    return lua_gettop(L);
}

// Runs PUSH (which pushes the results) in a protected call; the count of values it left,
// or kRaise with the error value on top of the stack.
template <class Push>
int push_protected(lua_State* L, const Push& push) {
    const int before = lua_gettop(L);
    lua_pushcfunction(L, &push_trampoline<Push>);
    lua_pushlightuserdata(L, const_cast<Push*>(&push));
    if (lua_pcall(L, 1, LUA_MULTRET, 0) != LUA_OK) return kRaise;
    return lua_gettop(L) - before;
}

template <int (*Body)(lua_State*)>
int host(lua_State* L) {
    int results = 0;
    try {
        results = Body(L);
    } catch (...) {
        report_message("!not enough memory");
        results = 0;
    }
    if (results == kRaise) return lua_error(L);
    return results;
}

// Converts the number arguments FIRST..LAST to text in place (which allocates), so that
// later reads of their text raise nothing.
void texts_in_place(lua_State* L, int first, int last) {
    for (int i = first; i <= last; i++)
        if (lua_type(L, i) == LUA_TNUMBER) lua_tostring(L, i);
}

// Line mode is off while a host function runs commands, so they reach the interpreter.
struct LineModeSuspended {
    unsigned char saved = core::lua_line_mode;
    LineModeSuspended() { set_lua_line_mode(0); }
    ~LineModeSuspended() { set_lua_line_mode(saved); }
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
            for (const std::string& piece : split_string("\n", text))
                execute_command_string(trimmed(piece).c_str());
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
    texts_in_place(L, 1, n);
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
        replace_all_occurrences(text, "ARG" + std::to_string(i), value);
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
    for (const std::string& line : split_string("\n", text)) {
        print_output_string(line);
        print_output_text("\n");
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
    texts_in_place(L, 1, n);
    for (int i = 1; i <= n; i++)
        if (!text_argument(L, i)) return 0;
    int status = -1;
    {
        // the texts stay on the stack, unchanged, while the program runs
        std::vector<const char*> argv;
        for (int i = 1; i <= n; i++) argv.push_back(lua_tostring(L, i));
        argv.push_back(nullptr);
        status = run_system_command(argv.data());
    }
    if (status < 0) return 0;
    lua_pushinteger(L, status);
    return 1;
}

// Words of a line split at blanks, empty pieces dropped.
std::vector<std::string> words_of(const std::string& line) { return split_string(" ", line, true); }

// Runs COMMAND with its printed text captured; the record is popped on every path.
// The echo of input lines (-echo) stays out of the capture: it is not the command's text.
std::vector<std::string> captured_lines(const std::string& command) {
    OutputCapture record;
    push_output_capture(&record);
    {
        LineModeSuspended suspended;
        EchoOffScope no_echo;
        execute_command_string(command.c_str());
    }
    push_output_capture(nullptr);
    return record.lines;
}

void push_word_table(lua_State* L, const std::vector<std::string>& words, int base) {
    lua_newtable(L);
    for (size_t i = 0; i < words.size(); i++) {
        lua_pushlstring(L, words[i].data(), words[i].size());
        lua_rawseti(L, -2, (lua_Integer)i + base);
    }
}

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

// The lines printed by the command that is the one argument of host function NAME; none
// after a report. No C++ object is alive while an argument check may raise.
std::vector<std::string> argument_command_lines(lua_State* L, const char* name) {
    if (!argument_count_is(L, 1, 1, name)) return {};
    const char* given = text_argument(L, 1);
    if (!given) return {};
    const std::string command = given;
    lua_settop(L, 0);
    return captured_lines(command);
}

// capturePX and its table forms: the first captured line, trimmed; table mode splits it
// into words keyed from BASE.
int capture_first_line(lua_State* L, bool table_mode, int base) {
    const std::vector<std::string> lines = argument_command_lines(L, "capturePX");
    if (lines.empty()) return 0;
    const std::string first = trimmed(lines.front());
    if (table_mode) {
        const std::vector<std::string> words = words_of(first);
        return push_protected(L, [&](lua_State* S) { push_word_table(S, words, base); });
    }
    return push_protected(L, [&](lua_State* S) { lua_pushlstring(S, first.data(), first.size()); });
}

int capturePX(lua_State* L) { return capture_first_line(L, false, 0); }
int tcapturePX(lua_State* L) { return capture_first_line(L, true, 0); }
int lcapturePX(lua_State* L) { return capture_first_line(L, true, 1); }

int mlcapturePX(lua_State* L) {
    const std::vector<std::string> lines = argument_command_lines(L, "mlcapturePX");
    if (lines.empty()) return 0;
    std::vector<std::vector<std::string>> words;
    for (const std::string& line : lines) words.push_back(words_of(trimmed(line)));
    return push_protected(L, [&](lua_State* S) {
        lua_newtable(S);
        for (size_t i = 0; i < words.size(); i++) {
            push_word_table(S, words[i], 1);
            lua_rawseti(S, -2, (lua_Integer)i + 1);
        }
    });
}

// The value of paramPX as plain data: the strings it may give are fixed texts.
struct ParameterValue {
    enum { word, boolean, real, integer } kind = word;
    const char* text = "unknown";
    bool flag = false;
    double real_value = 0;
    lua_Integer int_value = 0;
};

// "param NAME" captured: its one line "NAME = VALUE" read by the value's shape.
ParameterValue parameter_value(const char* name) {
    ParameterValue v;
    const std::vector<std::string> lines = captured_lines(std::string("param ") + name);
    if (lines.empty()) return v;
    // "NAME = VALUE": exactly three pieces at single blanks
    const std::vector<std::string> pieces = split_string(" ", trimmed(lines.front()));
    if (pieces.size() != 3) return v;
    const std::string& value = pieces[2];
    if (value == "true" || value == "on" || value == "off" || value == "false") {
        v.kind = ParameterValue::boolean;
        v.flag = value == "true" || value == "on";
    } else if (value.find('.') != std::string::npos) {
        v.kind = ParameterValue::real;
        v.real_value = std::atof(value.c_str());
    } else {
        v.kind = ParameterValue::integer;
        v.int_value = std::atoi(value.c_str());
    }
    return v;
}

int paramPX(lua_State* L) {
    if (!argument_count_is(L, 1, 1, "paramPX")) return 0;
    const char* name = text_argument(L, 1);
    if (!name) return 0;
    if (!*name) {
        lua_pushstring(L, "missing argument");
        return 1;
    }
    lua_settop(L, 1);  // the name's text lives while the command runs
    const ParameterValue v = parameter_value(name);
    lua_settop(L, 0);
    switch (v.kind) {
        case ParameterValue::boolean: lua_pushboolean(L, v.flag); break;
        case ParameterValue::real: lua_pushnumber(L, v.real_value); break;
        case ParameterValue::integer: lua_pushinteger(L, v.int_value); break;
        default: lua_pushstring(L, v.text); break;
    }
    return 1;
}

int timePX(lua_State* L) {
    if (!argument_count_is(L, 0, 0, "timePX")) return 0;
    lua_pushnumber(L, lua_run_seconds());
    return 1;
}

}  // namespace

bool format_one_number(const std::string& format, double value, std::string& result) {
    auto refuse = [&] {
        report_formatted("!sprintfPX takes text with one number conversion, not `%s'", format.c_str());
        return false;
    };
    std::string before, after, conversion;
    std::string* literal = &before;
    char kind = 0;  // 'i' or 'r' once the conversion is read
    const size_t n = format.size();
    size_t i = 0;
    while (i < n) {
        if (format[i] != '%') {
            literal->push_back(format[i++]);
            continue;
        }
        if (i + 1 < n && format[i + 1] == '%') {
            literal->push_back('%');
            i += 2;
            continue;
        }
        if (kind) return refuse();
        i++;
        std::string flags;
        while (i < n && std::string_view("-+ #0").find(format[i]) != std::string_view::npos) {
            if (flags.find(format[i]) == std::string::npos) flags.push_back(format[i]);
            i++;
        }
        auto digits = [&](std::string& out) {
            while (i < n && format[i] >= '0' && format[i] <= '9') out.push_back(format[i++]);
            return out.size() <= 3;
        };
        std::string width, precision;
        if (!digits(width)) return refuse();
        const bool has_precision = i < n && format[i] == '.';
        if (has_precision) {
            i++;
            if (!digits(precision)) return refuse();
        }
        if (i + 1 < n && format[i] == 'l' && format[i + 1] == 'l')
            i += 2;
        else if (i < n && (format[i] == 'l' || format[i] == 'h'))
            i++;
        if (i >= n) return refuse();
        const char c = format[i++];
        if (std::string_view("diouxX").find(c) != std::string_view::npos)
            kind = 'i';
        else if (std::string_view("eEfFgGaA").find(c) != std::string_view::npos)
            kind = 'r';
        else
            return refuse();
        conversion =
            "%" + flags + width + (has_precision ? "." + precision : "") + (kind == 'i' ? "ll" : "") + c;
        literal = &after;
    }
    if (!kind) return refuse();
    // at most 999 wide, 999 digits after the point, and 309 before it
    char buffer[2048];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    if (kind == 'r') {
        std::snprintf(buffer, sizeof buffer, conversion.c_str(), value);
    } else {
        long long whole = 0;
        if (std::isnan(value))
            whole = 0;
        else if (value >= 9223372036854775807.0)
            whole = LLONG_MAX;
        else if (value <= -9223372036854775807.0)
            whole = LLONG_MIN;
        else
            whole = (long long)value;  // toward zero
        if (std::string_view("di").find(conversion.back()) != std::string_view::npos)
            std::snprintf(buffer, sizeof buffer, conversion.c_str(), whole);
        else
            std::snprintf(buffer, sizeof buffer, conversion.c_str(), (unsigned long long)whole);
    }
#pragma GCC diagnostic pop
    result = before + buffer + after;
    return true;
}

namespace {

// sprintfPX(format, number): literal text, "%%" and one number conversion, rebuilt from
// its checked parts before printf sees it (format_one_number).
int sprintfPX(lua_State* L) {
    if (!argument_count_is(L, 2, 2, "sprintfPX")) return 0;
    texts_in_place(L, 1, 2);
    const char* format = text_argument(L, 1);
    const char* number = format ? text_argument(L, 2) : nullptr;
    if (!format || !number) return 0;
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    std::string result;
    if (!format_one_number(std::string(text, length), std::atof(number), result)) return 0;
    return push_protected(L, [&](lua_State* S) { lua_pushlstring(S, result.data(), result.size()); });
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
    if (ui::scenery_from_text) ui::scenery_from_text(text.c_str(), 0);
    return 0;
}

// The points are first read into a block that Lua owns, so that a bad element (a Lua
// error) leaves the link alone and no C++ object is alive while one may be raised.
int addComponentPX(lua_State* L) {
    if (!argument_count_is(L, 1, 2, "addComponentPX")) return 0;
    if (!lua_istable(L, 1)) {
        report_message("!was expecting a table");
        return 0;
    }
    const bool closed = lua_gettop(L) < 2 || lua_toboolean(L, 2);
    lua_settop(L, 1);
    size_t count = 0;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        if (!lua_istable(L, -1)) return luaL_error(L, "addComponentPX: every point must be a table");
        count++;
        lua_pop(L, 1);
    }
    Point* points = static_cast<Point*>(lua_newuserdatauv(L, (count ? count : 1) * sizeof(Point), 0));
    size_t k = 0;
    lua_pushnil(L);
    while (lua_next(L, 1) != 0) {
        double xyz[3] = {0, 0, 0};
        for (int c = 0; c < 3; c++) {
            lua_pushstring(L, c == 0 ? "x" : c == 1 ? "y" : "z");
            lua_rawget(L, -2);  // no metamethod runs
            xyz[c] = lua_tonumber(L, -1);
            lua_pop(L, 1);
        }
        points[k++] = Point{xyz[0], xyz[1], xyz[2]};
        lua_pop(L, 1);
    }
    add_component_point(Point{}, 1);
    for (size_t j = 0; j < k; j++) add_component_point(points[j], 2);
    add_component_point(Point{}, closed ? 12 : 4);
    lua_settop(L, 0);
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
    texts_in_place(L, 1, n);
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
    const std::string chosen = choose_weighted_random_item(items, weights, separator);
    return push_protected(L, [&](lua_State* S) { lua_pushlstring(S, chosen.data(), chosen.size()); });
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
    for (const auto& [from, to] : steps) replace_all_occurrences(pattern, from, to);
    return pattern;
}

// The entries of the working folder, sorted, without "." and "..".
std::vector<std::string> folder_names() {
    std::vector<std::string> names;
    DIR* folder = opendir(".");
    if (!folder) return names;
    while (const dirent* entry = readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// The names that pass PATTERN (all without one); a pattern that makes no regular
// expression passes none.
std::vector<std::string> passing_names(const char* pattern) {
    std::vector<std::string> names = folder_names();
    if (!pattern) return names;
    const std::string expression = dir_pattern_regex(pattern);
    if (prm::verbose >= 2) print_printf("regex is >>%s<<\n", expression.c_str());
    std::vector<std::string> passing;
    try {
        const std::regex re(expression, std::regex::ECMAScript);
        for (const std::string& n : names)
            if (std::regex_match(n, re)) passing.push_back(n);
    } catch (const std::regex_error&) {
        report_formatted("!bad file pattern `%s'", pattern);
        passing.clear();
    }
    return passing;
}

int dirPX(lua_State* L) {
    if (!argument_count_is(L, 0, 1, "dirPX")) return 0;
    const bool filtered = lua_gettop(L) == 1;
    texts_in_place(L, 1, lua_gettop(L));
    const char* pattern = filtered ? text_argument(L, 1) : nullptr;
    if (filtered && !pattern) return 0;
    const std::vector<std::string> names = passing_names(pattern);
    lua_settop(L, 0);
    return push_protected(L, [&](lua_State* S) { push_word_table(S, names, 1); });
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

std::string lua_capturePX_internal(const char* command) {
    const std::vector<std::string> lines = captured_lines(command ? command : "");
    return lines.empty() ? "" : trimmed(lines.front());
}

void register_lua_host_functions(lua_State* L) {
    static const luaL_Reg functions[] = {
        {"executePX_orig", host<executePX_orig>},
        {"executePX", host<executePX>},
        {"capturePX", host<capturePX>},
        {"tcapturePX", host<tcapturePX>},
        {"lcapturePX", host<lcapturePX>},
        {"mlcapturePX", host<mlcapturePX>},
        {"echoPX", host<echoPX>},
        {"paramPX", host<paramPX>},
        {"timePX", host<timePX>},
        {"sprintfPX", host<sprintfPX>},
        {"fprintfPX", host<fprintfPX>},
        {"sceneryPX", host<sceneryPX>},
        {"addComponentPX", host<addComponentPX>},
        {"getComponentPX", host<getComponentPX>},
        {"choosePX", host<choosePX>},
        {"mousePX", host<mousePX>},
        {"dirPX", host<dirPX>},
        {"keyboardPX", host<keyboardPX>},
        {"fingerTipsPX", host<fingerTipsPX>},
        // the one way the program's own scripts start other programs
        {"spawnPX", host<spawnPX>},
        {nullptr, nullptr},
    };
    lua_pushglobaltable(L);
    luaL_setfuncs(L, functions, 0);
    lua_pop(L, 1);
}
