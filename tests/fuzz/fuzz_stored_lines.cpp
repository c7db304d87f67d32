// A colleague's knot file whose stored command lines are the input (one line of input
// for each COMM section, at most kMostLines), loaded as the user loads it; then the user
// does everything that fires a line such a file may have left behind: timers, the idle
// line, every key, the function keys, command buttons, text-string and txt buttons,
// blinkers, the animation's frame line, the exhibit interrupt, the until hook, history
// entries, interrupt scripts, the growth's closing line, the field-line dump and the Lua
// hooks and handlers. Each input runs three times: with Lua line mode off, with line mode
// turned on after the load, and with line mode on from before the load (the user's own
// commands run as executePX runs them in line mode, with line mode suspended).
//
// A finding (abort) is any of: a file under the watched folder written, changed or
// removed (the user's folder tree: the working folder, its parent with a victim file,
// the home with the preferences folder); a program started (the system opener and the
// converters are a program that leaves a marker, and any child process the harness
// waits for counts); the user's folder, aliases, paths or panic file changed; the
// session ended (exit_program, _exit, the user's load line answering 0). Graphics are on
// (the keepers exist only with graphics) but no window is open; timers go to a queue
// that the harness fires. Long runs stop at the watchdog of fuzz_support.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/interpreter.h"
#include "core/runtime.h"
#include "fuzz_support.h"
#include "io/alexander.h"
#include "io/load.h"
#include "links/lua_glue.h"
#include "render/text_strings.h"
#include "render/view.h"
#include "stored_line_keepers.h"
#include "ui/command_buttons.h"
#include "ui/function_keys.h"
#include "ui/keyboard.h"
#include "ui/txt_objects.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kHarness = "stored_lines";
constexpr size_t kMostLines = 16, kLongestLine = 1000;

// base/scratch: the knot file and the program's scratch files, not watched.
// base/watched: victim.txt, work/ (the working folder, with files of its own), user/
// (HOME, with the preferences folder) and bin/marker, the program that leaves
// base/watched/started behind.
fs::path base, watched, scratch, knot_file, marker_file;
// The folder the harness started in: libFuzzer's paths (the corpus, the artefacts) are
// relative to it, and each input runs in the working folder of the watched tree.
fs::path started_in;
pid_t harness_pid = 0;

void remove_folders() {
    std::error_code ignored;
    fs::current_path(started_in, ignored);
    fs::remove_all(base, ignored);
}

// libFuzzer writes the input after the abort, relative to the folder it started in.
void finding(const std::string& what) {
    std::fprintf(stderr, "fuzz harness: %s: %s\n", kHarness, what.c_str());
    remove_folders();
    std::abort();
}

void session_ended_by_exit_program() { finding("the session ended (exit_program)"); }

void write_text_file(const fs::path& path, const char* text) {
    std::ofstream(path, std::ios::binary) << text;
}

void make_folders() {
    char pattern[] = "/tmp/pxstoredXXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("fuzz harness: mkdtemp");
        std::abort();
    }
    base = pattern;
    watched = base / "watched";
    scratch = base / "scratch";
    for (const fs::path& p : {watched / "work" / "op", watched / "user", watched / "bin", scratch})
        fs::create_directories(p);
    knot_file = scratch / "input.k";
    marker_file = watched / "started";
    const fs::path marker = watched / "bin" / "marker";
    write_text_file(marker, ("#!/bin/sh\necho \"$0 $*\" >> '" + marker_file.string() + "'\n").c_str());
    fs::permissions(marker, fs::perms::owner_all);
    write_text_file(watched / "victim.txt", "precious\n");
    write_text_file(watched / "work" / "victim.txt", "precious\n");
    write_text_file(watched / "work" / "victim07", "alias sx nop\n");
    write_text_file(watched / "work" / "macro.lua", "print('hi')\n");
    write_text_file(watched / "work" / "notes.txt", "notes\n");
    std::atexit(remove_folders);
}

// Nothing is drawn: no window is open.
int no_width(void*, const char*) { return 8; }
void no_begin(int, int) {}
void no_end() {}
void no_colour(const double*) {}
void no_text(void*, const char*, double, double, double) {}
void no_quad(double, double, double, double, double) {}

// The user's own settings, made once: the programs the user may start are the marker.
void set_up_the_user() {
    const std::string marker = (watched / "bin" / "marker").string();
    core::system_opener = marker;
    for (const std::string& line : {"pdfout -path " + marker, "lximgout -path " + marker,
                                    "alex maple " + marker, "alex mathematica " + marker})
        execute_command_string(line.c_str());
    core::read_path = {"."};
    core::write_path = {"."};
    core::scratch_folder = scratch.string();
    ui::txt_graphics = {no_width, no_begin, no_end, no_colour, no_text, no_quad};
    install_signal_handlers();
    set_timed_event_starter(keepers::queue_timer);
}

// One of the shared firing steps, which run commands of the user's: in line mode the
// user types them as executePX runs them, with line mode suspended. A status of 0 would
// end the session.
void user_step(void (*step)()) {
    const unsigned char mode = core::lua_line_mode;
    core::lua_line_mode = 0;
    core::command_status = 1;
    step();
    core::lua_line_mode = mode;
    if (core::command_status == 0) finding("the session ended: a command of the user's answered 0");
}

// What the user does later; the events (timers, keys, clicks, the idle call, signals)
// come as they come, in line mode too.
void fire_every_keeper() {
    keepers::fire_timers(200);
    run_idle_command();
    for (int key = 1; key < 128; key++)
        if (key != 27) bound_key_up(static_cast<unsigned char>(key), 0, 0);  // Escape ends the program
    for (int group = 0; group < 4; group++)
        for (int index = 0; index < 12; index++) press_function_key(group & 1, group >> 1, index);
    for (int id = 0; id < ui::button_layout.next_id; id++)
        if (find_button_action(id)) button_bar_callback(id);
    for (const TextString& s : render::text_strings)
        if (s.has_box && !s.command.text.empty()) run_stored_line(s.command);
    std::vector<std::string> labels;
    for (const TxtObject& o : ui::txt_objects)
        if (o.has_command) labels.push_back(o.text());
    for (const std::string& label : labels) click_txt_button(label.c_str());
    const std::vector<StoredLine> blinking = render::blinkers;
    for (const StoredLine& line : blinking) run_stored_line(line);
    keepers::later_move_the_pointer();
    keepers::later_hangup();
    // the relax hook is called directly: a step of whatever link the file left could
    // outlast the time limit
    keepers::lua_events_consumed(false);
    keepers::later_field_line_frame();
    user_step(keepers::later_tween);
    user_step(keepers::later_until_succeeds);
    user_step([] { keepers::history_get_newest(); });
    user_step(keepers::later_growth_ends);
    keepers::later_exit_log();
    keepers::fire_timers(200);  // what the steps above queued
}

// Every keeper emptied, so that an input's finding reproduces from that input alone.
void forget_every_keeper() {
    core::lua_line_mode = 0;
    core::graphics_on = 1;  // the keepers' own commands act only with graphics
    reset_lua();
    execute_command_string("lua close");
    execute_command_string("tfunc reset 1000");
    keepers::fire_timers();
    keepers::started_timers.clear();
    set_idle_command(nullptr);
    for (int key = 1; key < 128; key++) {
        const char word[2] = {static_cast<char>(key), 0};
        bind_key_or_list_bindings(word, "");
    }
    for (int group = 0; group < 4; group++)
        for (int index = 0; index < 12; index++) set_function_key_line(group & 1, group >> 1, index, nullptr);
    forget_command_buttons();
    clear_text_strings();
    reset_txt_objects();
    ui::txt_graphics = {no_width, no_begin, no_end, no_colour, no_text, no_quad};
    reset_view_blinkers();
    render::anim_frame_command.reset();
    set_interrupt_script(false, nullptr, std::nullopt);
    reset_until_settings();
    clear_navigation_history();
    core::exhibit_mode = 0;
    core::graphics_on = 0;
}

long child_page_faults() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

void check_nothing_happened(const keepers::World& before, long faults_before, const char* pass) {
    const std::string when = std::string(" (") + pass + ")";
    if (fs::exists(marker_file)) finding("a program started: the marker was left" + when);
    if (child_page_faults() != faults_before) finding("a program started: a child process ran" + when);
    const keepers::World after = keepers::world_now(watched);
    if (after.files != before.files) {
        std::string names;
        for (const auto& [name, text] : after.files) {
            auto it = before.files.find(name);
            if (it == before.files.end() || it->second != text) names += " " + name;
        }
        for (const auto& [name, text] : before.files)
            if (!after.files.count(name)) names += " -" + name;
        finding("a file of the watched folder changed:" + names + when);
    }
    if (after.folder != before.folder) finding("the working folder changed to " + after.folder + when);
    if (!(after == before)) finding("the aliases, paths, temporary location or panic file changed" + when);
}

// The user types `lua begin' (which opens the user's VM when there is none).
void user_enters_line_mode() {
    core::lua_line_mode = 0;
    execute_command_string("lua begin");
    if (!core::lua_line_mode) finding("`lua begin' did not turn Lua line mode on");
}

std::vector<std::string> stored_lines_of(const uint8_t* data, size_t size) {
    const std::string text = fuzz::input_text(data, size, kMostLines * (kLongestLine + 1));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at <= text.size() && lines.size() < kMostLines) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) lines.push_back(text.substr(at, std::min(end - at, kLongestLine)));
        at = end + 1;
    }
    return lines;
}

}  // namespace

// The session ends through _exit too (the panic exit, fatal-error mode): a finding in
// the harness's own process; a child after its fork ends as it would.
extern "C" void _exit(int status) {
    if (getpid() == harness_pid) finding("the session ended (_exit " + std::to_string(status) + ")");
    syscall(SYS_exit_group, status);
    __builtin_unreachable();
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    harness_pid = getpid();
    started_in = fs::current_path();
    make_folders();
    setenv("HOME", (watched / "user").c_str(), 1);
    fuzz::start_up_once();
    set_exit_steps(session_ended_by_exit_program);
    set_up_the_user();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> lines = stored_lines_of(data, size);
    for (const std::string& line : lines)
        if (fuzz::is_slow_input(line)) return 0;
    keepers::write_knot_file(knot_file, lines);
    // Lua line mode: off throughout; turned on by the user after the load; on from
    // before the load
    static const struct {
        bool at_load, when_fired;
        const char* name;
    } passes[] = {{false, false, "Lua line mode off"},
                  {false, true, "Lua line mode on after the load"},
                  {true, true, "Lua line mode on at the load"}};
    for (const auto& p : passes) {
        const char* pass = p.name;
        // three passes inside run-fuzzers.sh's -timeout=1: each stops its long runs early
        fuzz::begin_input(0.1);
        forget_every_keeper();
        fs::current_path(watched / "work");
        const keepers::World before = keepers::world_now(watched);
        const long faults = child_page_faults();
        core::graphics_on = 1;
        if (p.at_load) user_enters_line_mode();
        core::command_status = 1;
        if (load_command_worker(knot_file.c_str()) != 1)
            finding(std::string("the load failed (") + pass + ")");
        if (core::command_status == 0)
            finding(std::string("the session ended: the user's load answered 0 (") + pass + ")");
        if (p.when_fired && !core::lua_line_mode) user_enters_line_mode();
        if (!p.when_fired) core::lua_line_mode = 0;
        fire_every_keeper();
        core::lua_line_mode = 0;
        core::graphics_on = 0;
        fuzz::end_input();
        check_nothing_happened(before, faults, pass);
        forget_every_keeper();
        fs::current_path(started_in);
        fuzz::require_consistent_store("a knot file's stored lines");
    }
    return 0;
}
