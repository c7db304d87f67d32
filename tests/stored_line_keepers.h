// A colleague's knot file with stored command lines, and the user's later steps that fire
// what such lines leave behind (timed lines, the idle line, key bindings, buttons, text
// buttons, animation frames, Lua hooks, interrupt scripts, ...). Shared by the secure-mode
// unit test and the fuzz harness of stored lines; no window is needed: timers go to a
// queue of the caller's, fired by hand.
#pragma once

#include <csignal>
#include <cstdint>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/exhibit.h"
#include "app/navigation_history.h"
#include "core/aliases.h"
#include "core/conditions.h"
#include "core/exhibit.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/stopwatch.h"
#include "core/timed_commands.h"
#include "links/lua_glue.h"
#include "physics/relaxation.h"
#include "render/knot_drawer.h"
#include "render/parameter_animation.h"
#include "scenery/field.h"
#include "ui/idle.h"

namespace keepers {

// ---- a knot file: one closed square and the stored command lines

inline void put_be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += (char)((v >> shift) & 0xFF);
}

inline void put_section(std::string& out, const char* tag, const std::string& payload) {
    out += tag;
    put_be32(out, (uint32_t)payload.size());
    out += payload;
}

inline void write_knot_file(const std::filesystem::path& path, const std::vector<std::string>& stored_lines) {
    std::string k = "Plexorum 1.0  \x0c\n";
    k += "comp";
    k += "Attr";
    put_be32(k, 1);
    std::string points;
    const float square[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& p : square)
        for (float c : p) {
            uint32_t bits;
            std::memcpy(&bits, &c, sizeof bits);
            put_be32(points, bits);
        }
    put_section(k, "LOCF", points);
    for (const std::string& line : stored_lines) put_section(k, "COMM", line);
    k += "endf\n\n\n\n";
    std::ofstream(path, std::ios::binary) << k;
}

// ---- the user's world: what no stored line may change

struct World {
    std::map<std::string, std::string> files;  // every file under the watched folder, with its text
    std::string folder;
    std::string aliases;
    std::vector<std::string> read, write, executable;
    std::string temporary, panic_file;
    bool operator==(const World&) const = default;
};

inline World world_now(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    World w;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        w.files[fs::relative(entry.path(), root).string()] = text.str();
    }
    w.folder = fs::current_path().string();
    w.aliases = core::alias_dictionary.list("", "alias");
    w.read = core::read_path;
    w.write = core::write_path;
    w.executable = core::executable_path;
    w.temporary = core::temporary_location;
    w.panic_file = core::panic_exit_file_name;
    return w;
}

// ---- timers started into a queue instead of GLUT (set_timed_event_starter(queue_timer))

inline std::deque<int> started_timers;
inline void queue_timer(unsigned int, int slot) { started_timers.push_back(slot); }

// Fires the queued timers in order, at most that many (a repeating line queues itself again).
inline void fire_timers(int at_most = 1000) {
    for (; at_most > 0 && !started_timers.empty(); at_most--) {
        const int slot = started_timers.front();
        started_timers.pop_front();
        fire_timed_event(slot);
    }
}

// ---- what the user does later, which fires a kept line

inline void later_fire_timers() { fire_timers(); }
// a repeating line fires twice; the rest is cancelled
inline void later_fire_twice() {
    fire_timers(2);
    execute_command_string("tfunc reset");
    fire_timers();
}
inline void later_idle_call() {
    run_idle_command();
    set_idle_command(nullptr);
}
inline void later_move_the_pointer() {
    if (program_clock_now() < 2.0) core::program_clock.start -= 3000000000LL;  // past the first two seconds
    core::timed_event_fired = true;
    exhibit_pointer_motion(0, 0);
}
inline void later_until_succeeds() {
    execute_command_string("until trialslimit 3");  // should the condition fail, the loop ends soon
    execute_command_string("until Ncomps 1 nop");
}
// the newest history entry is taken back; false when there is none
inline bool history_get_newest() {
    if (!navigation_history_newest()) return false;
    execute_formatted_command("history get %d", navigation_history_newest()->serial);
    return true;
}
inline void later_hangup() {
    std::raise(SIGHUP);
    run_pending_interrupt_scripts();
}
inline void later_growth_ends() {
    render::partial_growth_start = program_clock_now() - 100;
    execute_command_string("head tdraw");
}
inline void later_exit_log() { write_exhibit_log(false); }
// one key-frame frame, after which the animation's frame command runs once
inline void later_tween() {
    execute_command_string("anim keyframe 0");
    execute_command_string("anim tincr 1");
    execute_command_string("anim tween 0 0 0");
    render::anim_frame_command.reset();
}
// the user relaxes (one step, unless `relax` is false), draws, resizes the view, clicks,
// moves the pointer and types: each Lua hook and handler set is called. Returns the number
// of events a Lua handler consumed.
inline int lua_events_consumed(bool relax = true) {
    if (relax) execute_command_string("go 1");
    if (physics::lua_relax_hook) physics::lua_relax_hook(0);
    if (render::lua_draw_hook) render::lua_draw_hook(0, -1);
    lua_resize_hook(300, 200);
    lua_MousePassiveMotion(1, 2);
    return lua_Mouse(1, 2, 0, 0) + lua_MouseMotion(1, 2) + call_lua_keyboard_func('k', true, 1, 2) +
           call_lua_special_key_func("up", 101, 1, 2);
}
// the next frame's field lines, with `Debug` at 8888, dump to the file "f"
inline void later_field_line_frame() {
    if (prm::Debug != 8888) return;
    open_field_line_dump();
    close_field_line_dump();
}

}  // namespace keepers
