/*
 * Carries out the `lua` command and passes program events on to Lua functions of the default VM.
 * Registration fills slots in the interpreter, the windows and the physics code, and control then
 * enters through these. Commands act on a VM through the engine, or build a new command line and
 * send it through the interpreter, as `run` does to reach `do`. Events take two paths: hooks call
 * a function whose name a command stored, while mouse and key events call fixed global names as
 * long as their flag is on. Both paths do nothing in secure mode.
 */
#include "links/lua_glue.h"

extern "C" {
#include <lua.h>
}

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/reset.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "core/system_info.h"
#include "links/lua_engine.h"
#include "links/lua_hooks.h"
#include "links/lua_secure.h"
#include "physics/homfly.h"
#include "physics/relaxation.h"
#include "render/knot_drawer.h"
#include "ui/input_hooks.h"
#include "ui/interaction_modes.h"
#include "ui/view_navigation.h"

using namespace links;

namespace links {
bool lua_forward_passive_motion = false, lua_forward_motion = false, lua_forward_mouse = false,
     lua_forward_keyboard = false;
void (*set_lua_passive_motion_forwarding)(bool on) = nullptr;
int (*fingertip_hook)(int mode, double* out) = nullptr;
}  // namespace links

namespace {

// The file whose run the default VM still belongs to. lua_run compares against it to decide
// whether the VM and its globals are kept.
std::string remembered_run_file = "not set";
// Kept apart from remembered_run_file because `lua close` resets that one, while `lua rerun` must
// still know its file afterwards.
std::string last_run_file;
bool reset_hook_installed = false;

// The words from index FIRST on, joined with single blanks.
std::string joined_words(const CommandArgs& args, int first) {
    std::string text;
    // Word indexes count from 1 and include the option: in `lua run a.lua 3 4` word 1 is "run", so
    // FIRST = 2 gives "a.lua 3 4". A FIRST beyond the count gives an empty text.
    for (int i = first; i <= args.count(); i++) text += std::string(i > first ? " " : "") + args.word(i);
    return text;
}

// Prepares the state of a fresh run, then hands over to lua_do through a `lua do` command line.
// Running the same file again keeps the VM, so globals of the last run are still there; another
// file starts with a new VM.
void lua_run(const CommandArgs& args) {
    lua_source_pending = true;
    restart_lua_run_clock();
    if (args.count() < 2) {
        print_output_text("usage: lua run LUA_FILE [optional arguments]\n");
        return;
    }
    // A VM that is kept must not show the arguments of the run before. Without a default VM there
    // is nothing to empty, and none is created for it.
    if (LuaVM* vm = default_lua_vm()) run_lua_chunk(vm, "arg = {}");
    const std::string file = args.word(2);
    // The VM is not remade here: the `lua do` line below passes through lua_command, which creates
    // one when the slot is empty.
    if (file != remembered_run_file) close_default_lua_vm();
    remembered_run_file = last_run_file = lua_current_run_name = file;
    // The words go to `lua do' as words of their own: the line is made only of them.
    const std::string line = "lua do " + joined_words(args, 2);
    execute_command_string(line.c_str());
    // The name is valid just while the file runs; the interpreter call above returns after the
    // script has ended.
    lua_current_run_name.clear();
}

void lua_do(const CommandArgs& args) {
    if (args.count() < 2) {
        print_output_text("usage: lua do LUA_FILE [optional arguments]\n");
        return;
    }
    LuaVM& vm = ensure_default_lua_vm();
    // `arg' is filled through the C API: a word holding a quote is text, never code.
    if (vm.state) {
        // Held because making the table and the strings allocates, which can start a garbage
        // collection and with it finalizers written in Lua.
        SecureModeScope marked(lua_vm_runs_securely(vm.state));
        lua_newtable(vm.state);
        for (int i = 3; i <= args.count(); i++) {
            // Words 1 and 2 are "do" and the file, so word 3 becomes arg[1]: `lua do a.lua 5 x`
            // gives arg[1] = "5" and arg[2] = "x". Numbers arrive as strings too, and without
            // further words `arg` is an empty table.
            lua_pushstring(vm.state, args.word(i));
            lua_rawseti(vm.state, -2, i - 2);
        }
        set_lua_global_raw(vm.state, "arg");
    }
    run_lua_file(&vm, args.word(2));
}

// A hook of the program that calls a named Lua function of the default VM.
struct LuaHook {
    // The name is stored, not a reference into a Lua state, so the hook outlives a closed VM and
    // finds a redefined function at its next call. Empty means no hook.
    std::string function;
    bool set() const { return !function.empty(); }
};
LuaHook relax_hook, draw_hook, resize_hook;

// Calls the hook's function with the integer arguments; a failure reports, clears the
// hook and so runs at most once.
// No hook runs while secure mode is on (a stored line of a knot file that steps or draws).
void call_lua_hook(LuaHook& hook, std::initializer_list<int> arguments) {
    LuaVM* vm = default_lua_vm();
    // The depth test stands last because it reports: a hook that is not set, or has no VM to run
    // in, must stay silent.
    if (!hook.set() || !vm || !vm->state || core::secure_mode || lua_calls_too_deep()) return;
    // Must live until the last use of L below: the called function may run `lua close`, and this
    // scope delays the closing of the state.
    LuaCallScope calling;
    lua_State* L = vm->state;
    SecureModeScope marked(lua_vm_runs_securely(L));
    // The global is not checked here. If it is no longer callable, the protected call fails and
    // takes the same path as an error inside the function.
    get_lua_global_raw(L, hook.function.c_str());
    for (int a : arguments) lua_pushinteger(L, a);
    if (!CheckLua(L, lua_pcall(L, (int)arguments.size(), 0, 0))) {
        report_message("!something went wrong!");
        // Clearing the name is enough to silence the hook, since an installed callback that still
        // arrives returns at the set() test.
        hook.function.clear();
    }
}

void relax_callback(int phase) { call_lua_hook(relax_hook, {phase}); }
void draw_callback(int phase, int component) { call_lua_hook(draw_hook, {phase, component}); }

// `lua relax|draw|resize FUNC`: the hook calls FUNC when it is a Lua function.
void set_lua_hook(LuaHook& hook, const char* function, const char* what, void (*install)(bool on)) {
    LuaVM* vm = default_lua_vm();
    bool is_function = false;
    if (vm && vm->state) {
        SecureModeScope marked(lua_vm_runs_securely(vm->state));
        get_lua_global_raw(vm->state, function);
        is_function = lua_isfunction(vm->state, -1);
        // Popped whatever its type, since the value was needed just for the test and would
        // otherwise stay on the VM's stack.
        lua_pop(vm->state, 1);
    }
    if (!is_function) {
        report_formatted("!function `%s' does not exist", function);
        // A wrong name also removes a hook that was working before; the old function is not kept.
        hook.function.clear();
        install(false);
        return;
    }
    hook.function = function;
    install(true);
    if (prm::verbose >= 2) print_printf("%s callback set to `%s'\n", what, function);
}

void install_relax_hook(bool on) { physics::lua_relax_hook = on ? relax_callback : nullptr; }
void install_draw_hook(bool on) { render::lua_draw_hook = on ? draw_callback : nullptr; }
void install_resize_hook(bool) {}  // the resize slot always calls lua_resize_hook

}  // namespace

// Leaves the VMs and their globals alone. The passive-motion handler may stay installed in the
// window, but lua_MousePassiveMotion returns at once while its flag is off.
void reset_lua() {
    lua_forward_passive_motion = lua_forward_motion = lua_forward_mouse = lua_forward_keyboard = false;
    relax_hook.function.clear();
    draw_hook.function.clear();
    resize_hook.function.clear();
    install_relax_hook(false);
    install_draw_hook(false);
}

namespace {

// Calls the Lua global NAME with the arguments the pusher leaves; true when it returned a
// true value. A missing function prints "not found" when LOUD.
template <class Push>
bool forward_event(const char* name, int count, Push push, bool loud) {
    LuaVM* vm = default_lua_vm();
    if (!vm || !vm->state || core::secure_mode || lua_calls_too_deep()) return false;
    // Keeps the state alive until the result is read and popped, even when the Lua function closes
    // the default VM.
    LuaCallScope calling;
    lua_State* L = vm->state;
    SecureModeScope marked(lua_vm_runs_securely(L));
    get_lua_global_raw(L, name);
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1);
        if (loud) print_output_text("not found\n");
        return false;
    }
    // PUSH must leave exactly COUNT values above the function; with another number lua_pcall would
    // take the wrong stack slot for the function.
    push(L);
    // On an error CheckLua has already popped the message, so the stack is level again and the
    // event counts as not consumed.
    if (!CheckLua(L, lua_pcall(L, count, 1, 0))) return false;
    // A function that returns nothing yields nil, which means not consumed. By Lua's rules 0 and
    // the empty string are true, so returning 0 consumes the event.
    const bool consumed = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return consumed;
}

// The demonstration chunk of `lua test`: the view is saved, changed, and put back after
// three seconds by a timed command that executePX fills in.
const char* const kTestChunk =
    "-- executePX(value, ..., template) puts each value in the place of its ARGi:\n"
    "-- here the view scale and rotation of now, restored three seconds later\n"
    "executePX(paramPX('vscale'), capturePX('rotate euler'), [[\n"
    "show ~grid\n"
    "vscale = 0.45\n"
    "untran\n"
    "tfunction 3 \"vscale = ARG1;rotate ARG2;show ~grid\"]])\n";

}  // namespace

bool lua_Mouse(int x, int y, int button, int state) {
    if (!lua_forward_mouse) return false;
    return forward_event(
        "__mouseFunc", 4,
        [&](lua_State* L) {
            lua_pushnumber(L, x);
            lua_pushnumber(L, y);
            lua_pushinteger(L, button);
            lua_pushboolean(L, state != 0);
        },
        true);
}

bool lua_MouseMotion(int x, int y) {
    // Motion needs both flags: a script that asks mousePX for "motion" alone gets no events here
    // until it asks for "mouse" as well.
    if (!lua_forward_motion || !lua_forward_mouse) return false;
    return forward_event(
        "__mouseMotionFunc", 2,
        [&](lua_State* L) {
            lua_pushnumber(L, x);
            lua_pushnumber(L, y);
        },
        false);
}

void lua_MousePassiveMotion(int x, int y) {
    if (!lua_forward_passive_motion) return;
    forward_event(
        "__mousePassiveMotionFunc", 2,
        [&](lua_State* L) {
            lua_pushnumber(L, x);
            lua_pushnumber(L, y);
        },
        false);
}

bool call_lua_keyboard_func(unsigned char key, bool down, int x, int y) {
    if (!lua_forward_keyboard) return false;
    // Makes a one-character string of the key. Key code 0 arrives in Lua as an empty string,
    // because lua_pushstring stops at the first zero byte.
    const char text[2] = {(char)key, 0};
    return forward_event(
        "__keyboardFunc", 4,
        [&](lua_State* L) {
            lua_pushnumber(L, x);
            lua_pushnumber(L, y);
            lua_pushstring(L, text);
            lua_pushboolean(L, down);
        },
        true);
}

namespace {

// A new option needs a value here, a row in kLuaWords and a case in lua_command.
enum LuaWord {
    kLuaClose,
    kLuaRun,
    kLuaDo,
    kLuaChunk,
    kLuaRerun,
    kLuaDovm,
    kLuaVmChunk,
    kLuaBegin,
    kLuaEnd,
    kLuaDebug,
    kLuaStack,
    kLuaCheck,
    kLuaVersion,
    kLuaList,
    kLuaTest,
    kLuaTm,
    kLuaExec,
    kLuaPush,
    kLuaParam,
    kLuaRelax,
    kLuaDraw,
    kLuaResize,
};
// Whole-word matching keeps apart options that begin alike, such as "do" and "dovm", "." and
// ".vm", or "p" and "push".
constexpr OptionMatch kWhole = OptionMatch::exact;
constexpr OptionRow<LuaWord> kLuaWords[] = {
    {"close", kLuaClose, kWhole},     {"run", kLuaRun, kWhole},     {"do", kLuaDo, kWhole},
    {".", kLuaChunk, kWhole},         {"rerun", kLuaRerun, kWhole}, {"dovm", kLuaDovm, kWhole},
    {".vm", kLuaVmChunk, kWhole},     {"begin", kLuaBegin, kWhole}, {"end", kLuaEnd, kWhole},
    {"debug", kLuaDebug, kWhole},     {"stack", kLuaStack, kWhole}, {"check", kLuaCheck, kWhole},
    {"version", kLuaVersion, kWhole}, {"list", kLuaList, kWhole},   {"test", kLuaTest, kWhole},
    {"tm", kLuaTm, kWhole},           {"exec", kLuaExec, kWhole},   {"push", kLuaPush, kWhole},
    {"p", kLuaParam, kWhole},         {"relax", kLuaRelax, kWhole}, {"draw", kLuaDraw, kWhole},
    {"resize", kLuaResize, kWhole},
};

}  // namespace

// `lua OPTION ...`: options are whole words, compared with case. Every form runs Lua
// code, starts a VM or changes one, so none runs in secure mode.
static COMMAND_HANDLER(lua_command) {
    // Done at the first `lua` command, before the secure-mode test, and the flag keeps later
    // commands from adding the hook a second time.
    if (!reset_hook_installed) {
        reset_hook_installed = true;
        add_reset_hook(reset_lua, "resetLua", kResetHookLua);
    }
    if (secure_mode_refuses("running Lua scripts")) return;
    const int count = args.count();
    const std::optional<LuaWord> option = args.option(1, kLuaWords);
    // Close and run are taken before a VM is ensured: close would otherwise create one just to end
    // it, and run decides for itself whether the present one stays.
    if (option == kLuaClose) {
        close_default_lua_vm();
        // Makes the next `lua run` differ from the remembered file, so it starts with a new VM
        // even if another command created one in between.
        remembered_run_file = "not set";
        return;
    }
    if (option == kLuaRun) {
        lua_run(args);
        return;
    }
    // every other form, an unknown word too, starts the default VM first
    LuaVM& vm = ensure_default_lua_vm();
    if (!option) {
        refuse_option_word("!unknown option `%s'", args.word(1));
        return;
    }
    switch (*option) {
        case kLuaClose:
        case kLuaRun: break;  // taken above
        case kLuaDo: lua_do(args); break;
        case kLuaChunk: run_lua_chunk(&vm, joined_words(args, 2).c_str()); break;
        case kLuaRerun: {
            if (last_run_file.empty()) {
                print_output_text("nothing to rerun\n");
                return;
            }
            run_lua_chunk(&vm, "demo = nil");
            // Just the file name is repeated: after `lua run a.lua 3`, a rerun executes `lua run
            // a.lua` with an empty `arg`. The VM is normally kept, which is why `demo` is cleared
            // first.
            const std::string line = "lua run " + last_run_file;
            execute_command_string(line.c_str());
            break;
        }
        case kLuaDovm:
            if (count != 3) {
                report_message("!usage: lua dovm VMname LUA_FILE");
                return;
            }
            // The command names the VM first and the file second; the runner takes them the other
            // way round.
            run_lua_file_in_named_vm(args.word(3), args.word(2));
            break;
        case kLuaVmChunk:
            if (count < 3) {
                report_message("!usage: lua .vm VMname COMMAND");
                return;
            }
            run_command_in_named_vm(args.word(2), joined_words(args, 3));
            break;
        case kLuaBegin:
            // From here typed lines go to run_lua_mode_line instead of the command interpreter,
            // until a closing line is seen there.
            set_lua_line_mode(1);
            set_prompt_text("Lua> ");
            break;
        // Nothing to do: in line mode run_lua_mode_line catches this line itself, so it comes here
        // when line mode is off.
        case kLuaEnd: break;
        case kLuaDebug:
            if (count >= 2)
                lua_debug_flag = args.integer(2) != 0;
            else
                print_printf("lua debug is %s\n", lua_debug_flag ? "on" : "off");
            break;
        case kLuaStack:
            if (!vm.state) {
                report_message("!no Lua VM");
            } else if (std::strcmp(args.word(2), "-n") == 0) {
                print_formatted_int("%d\n", lua_gettop(vm.state));
            } else {
                print_printf("%s ", vm.name.c_str());
                print_lua_stack(vm.state);
            }
            break;
        case kLuaCheck:
            // While on, the host functions that run command text print the Lua stack after it.
            lua_check_flag = !lua_check_flag;
            print_printf("luaStackCheck is %s\n", lua_check_flag ? "on" : "off");
            break;
        case kLuaVersion:
            print_formatted_int("Plexorum Lua Engine (PLE) Version %d ", 17);
            print_printf("using Lua %s.%s.%s\n", "5", "4", "6");
            break;
        case kLuaList: list_lua_vms(); break;
        case kLuaTest:
            print_output_text("\nPX: lua test\n");
            std::printf("the code is:\n%s\n", kTestChunk);
            std::fflush(stdout);
            run_lua_chunk(&vm, kTestChunk);
            break;
        // Plays a mouse event by hand from x, y, button and state; it has no effect while mouse
        // forwarding is off.
        case kLuaTm: lua_Mouse(args.integer(2), args.integer(3), args.integer(4), args.integer(5)); break;
        case kLuaExec: {
            if (count < 2) {
                print_output_text("usage: lua exec PLEXORUM_COMMAND\n");
                return;
            }
            if (!vm.state) {
                report_message("!no Lua VM");
                return;
            }
            if (lua_calls_too_deep()) return;
            SecureModeScope marked(lua_vm_runs_securely(vm.state));
            // Takes the function from the globals, so a script that has replaced executePX is
            // respected. Just word 2 is passed, as the template without values.
            get_lua_global_raw(vm.state, "executePX");
            if (!lua_isfunction(vm.state, -1)) {
                lua_pop(vm.state, 1);
                report_message("!something went wrong");
                return;
            }
            lua_pushstring(vm.state, args.word(2));
            // The command may itself be `lua close`; the scope keeps vm.state usable for the pop
            // after a failed call.
            LuaCallScope calling;
            if (lua_pcall(vm.state, 1, 0, 0) != LUA_OK) {
                lua_pop(vm.state, 1);
                report_message("!on no!");
            }
            break;
        }
        case kLuaPush:
            if (!vm.state) {
                report_message("!no Lua VM");
            } else if (count >= 2) {
                SecureModeScope marked(lua_vm_runs_securely(vm.state));  // a push may collect garbage
                // Kinds are bits and the first match wins, so 12 is pushed as an integer and 2.5
                // as a real number. The value stays on the stack, where `lua stack` shows it.
                if (args.kind(2) & kKindInteger)
                    lua_pushinteger(vm.state, args.integer(2));
                else if (args.kind(2) & kKindReal)
                    lua_pushnumber(vm.state, args.real(2));
                else if (args.kind(2) & kKindText)
                    lua_pushstring(vm.state, args.word(2));
            }
            break;
        case kLuaParam: {
            OutputCapture record;
            push_output_capture(&record);
            const std::string line = std::string("param ") + args.word(2);
            execute_command_string(line.c_str());
            // The record is a local object, so it must be popped before this case ends, or later
            // output would go to a dead one.
            push_output_capture(nullptr);
            const std::string text =
                trim_characters_right(record.lines.empty() ? record.partial : record.lines.front(), "\n ");
            print_printf(">>%s<<\n", text.c_str());
            break;
        }
        case kLuaRelax:
        case kLuaDraw:
        case kLuaResize:
            if (count < 2) {
                report_message("!too few arguments");
                return;
            }
            if (*option == kLuaRelax)
                set_lua_hook(relax_hook, args.word(2), "relax", install_relax_hook);
            else if (*option == kLuaDraw)
                set_lua_hook(draw_hook, args.word(2), "draw", install_draw_hook);
            else
                set_lua_hook(resize_hook, args.word(2), "resize", install_resize_hook);
            break;
    }
}

// Connects the Lua side to the rest of the program through function pointers, so those parts need
// not call this code by name.
void register_lua_commands() {
    set_output_capture_sink(append_to_output_capture);
    register_command("lua", lua_command);
    // the HOMFLY and identification scripts run in their named machine
    physics::homfly_lua_file_runner = run_lua_file_in_named_vm;
    // The Lua keyboard and resize functions hear the windows through ui's input slots.
    ui::special_key_hook = call_lua_special_key_func;
    ui::view_resize_hook = lua_resize_hook;
    core::lua_line_runner = run_lua_mode_line;
    // The view window's mouse and keys reach Lua while mousePX and keyboardPX say so.
    ui::view_lua_mouse = lua_Mouse;
    // The slot's function returns nothing, so whether Lua consumed the motion is dropped here.
    ui::view_lua_motion = [](int x, int y) { lua_MouseMotion(x, y); };
    ui::view_key_hook = call_lua_keyboard_func;
    // mousePX calls this through the pointer, which stays null until registration; a null handler
    // takes the window's passive motion away from Lua.
    set_lua_passive_motion_forwarding = [](bool on) {
        set_passive_motion_handler(on ? lua_MousePassiveMotion : nullptr);
    };
}

void append_to_output_capture(const char* text) { captureOutput(text); }

// A line whose first word is lua and whose last word is end leaves line mode, also when
// Lua closed the default VM meanwhile; every other line is a chunk of its own (ignored
// without a VM).
void run_lua_mode_line(const char* line) {
    const std::vector<std::string> pieces = split_string(" ", trim_characters(line, " \n\r\t\f\v"));
    // Just the first and last pieces count, so extra blanks in "lua  end", which leave an empty
    // piece between them, do no harm.
    if (pieces.size() >= 2 && pieces.front() == "lua" && pieces.back() == "end") {
        set_lua_line_mode(0);
        set_prompt_text("Plexorum> ");
        return;
    }
    // Being its own chunk, a line loses its locals when it ends: `local x = 1` is gone on the next
    // line, while `x = 1` stays as a global. A function cannot be spread over several lines.
    if (LuaVM* vm = default_lua_vm()) run_lua_chunk(vm, line);
}
// Shares __keyboardFunc with the plain keys. A script can tell them apart by the fourth argument:
// an integer code here, a boolean for plain keys.
bool call_lua_special_key_func(const char* key_name, int key_code, int x, int y) {
    if (!lua_forward_keyboard) return false;
    return forward_event(
        "__keyboardFunc", 4,
        [&](lua_State* L) {
            lua_pushnumber(L, x);
            lua_pushnumber(L, y);
            // lua_pushstring would push nil for a null name; "other" keeps the third argument a
            // string.
            lua_pushstring(L, key_name ? key_name : "other");
            lua_pushinteger(L, key_code);
        },
        true);
}

// Stays in its slot from registration on; without a stored function name call_lua_hook returns
// before it touches Lua.
void lua_resize_hook(int width, int height) { call_lua_hook(resize_hook, {width, height}); }
