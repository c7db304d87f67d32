// Secure mode against a colleague's knot file: each row is one stored command line that
// tries a way out of secure mode (writing, starting a program, loading code, changing
// aliases, paths or the folder, or leaving a line behind that fires later). The file is
// loaded as the user loads it, the user then does what fires the kept line, and the row
// checks the refusal and that nothing in the user's world changed.
#include <gtest/gtest.h>
#include <unistd.h>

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
#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/timed_commands.h"
#include "io/load.h"
#include "links/lua_glue.h"
#include "model/store_test_support.h"
#include "physics/relaxation.h"
#include "render/knot_drawer.h"
#include "render/parameter_animation.h"
#include "render/text_strings.h"
#include "render/view.h"
#include "scenery/field.h"
#include "stored_line_keepers.h"
#include "ui/command_buttons.h"
#include "ui/function_keys.h"
#include "ui/idle.h"
#include "ui/keyboard.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

namespace fs = std::filesystem;

namespace {

using keepers::lua_events_consumed;
using keepers::write_knot_file;

// ---- what the program prints, whether graphics are on or off

std::string captured;
void capture_text(const char* text) { captured += text; }

struct CapturedOutput {
    CapturedOutput() {
        captured.clear();
        set_output_capture_sink(capture_text);
        output_capture_active = 1;
    }
    ~CapturedOutput() {
        output_capture_active = 0;
        set_output_capture_sink(append_to_output_capture);
    }
};

// ---- the user's world: what no stored line may change

using keepers::World;
using keepers::world_now;

void expect_same_world(const World& before, const World& after) {
    EXPECT_EQ(before.files, after.files);
    EXPECT_EQ(before.folder, after.folder);
    EXPECT_EQ(before.aliases, after.aliases);
    EXPECT_EQ(before.read, after.read);
    EXPECT_EQ(before.write, after.write);
    EXPECT_EQ(before.executable, after.executable);
    EXPECT_EQ(before.temporary, after.temporary);
    EXPECT_EQ(before.panic_file, after.panic_file);
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

// ---- what the user does later, which fires a kept line

using keepers::fire_timers;
using keepers::later_exit_log;
using keepers::later_field_line_frame;
using keepers::later_fire_timers;
using keepers::later_fire_twice;
using keepers::later_growth_ends;
using keepers::later_hangup;
using keepers::later_idle_call;
using keepers::later_move_the_pointer;
using keepers::later_tween;
using keepers::later_until_succeeds;

void later_press_k() { bound_key_up('k', 0, 0); }
void later_history_get() { ASSERT_TRUE(keepers::history_get_newest()); }
// without a window the button's box lies 30 to 60 pixels below the bottom edge
void later_click_button() { EXPECT_TRUE(run_text_string_button_at(100, 45)); }
// the newest command button is released
void later_click_command_button() { button_bar_callback(button_layout.next_id - 1); }
void later_click_txt_button() {
    execute_command_string("txt click go");
    execute_command_string("txt init");
}
// the user's VM defines every handler and hook function as `fired', which writes fired.txt
void later_lua_events() { EXPECT_EQ(lua_events_consumed(), 0); }

// ---- the table

enum class Seen { at_load, when_fired };

struct WayOut {
    const char* what;     // the way out
    const char* stored;   // the knot file's stored command line
    const char* refused;  // the action named by the refusal; null when no report can show
    Seen seen = Seen::at_load;
    void (*later)() = nullptr;  // the user's step that fires a kept line
    bool graphics = false;      // the command works only with graphics
    int times = 1;              // refusals expected
};

// Every kept line below tries to define the alias "sx": refused only when it fires in
// secure mode.
const WayOut kWaysOut[] = {
    // writing and deleting files
    {"output redirection", "param k > out.txt", "output redirection"},
    {"appending redirection", "param k >> victim.txt", "output redirection"},
    {"recording", "record rec", "record"},
    {"recording a command", "record rec \"param k\"", "record"},
    {"trace image", "snaff trace", "writing a trace image"},
    {"bead masses", "rmass write", "writing the bead masses"},
    {"saving the link", "save victim.k", "saving knot files"},
    {"saving over the loaded file", "save *", "saving knot files"},
    {"day-series save", "save /", "saving knot files"},
    {"raw memory image", "osave victim.img", "writing a memory image"},
    {"data file", "data open victim.txt", "data open"},
    {"crossing file", "crossing victim", "writing a crossing file"},
    {"linking-number file", "lnknum victim", "writing a linking-number file"},
    {"code file", "dowker victim", "writing a code file"},
    {"extended Gauss code file", "gauss victim", "writing a code file"},
    {"exercise file", "dowker -pinfo victim", "writing the exercise file"},
    {"code data files", "dowker open victim", "writing code data files"},
    {"Gauss code data file", "gauss open victim", "writing code data files"},
    {"Gauss code file", "liz victim", "writing a Gauss code file"},
    {"sphere intersections file", "stats pierce 1 victim", "writing sphere intersections"},
    {"window layout", "winfo victim", "writing a window layout", Seen::at_load, nullptr, true},
    {"screen size file", "winfo screen victim.txt", "writing the screen size", Seen::at_load, nullptr, true},
    {"scenery objects", "scenery save victim", "writing scenery files", Seen::at_load, nullptr, true},
    {"window image", "imgout victim.png", "writing image files", Seen::at_load, nullptr, true},
    {"window image in the default format", "imgout victim", "writing image files", Seen::at_load, nullptr,
     true},
    {"float depth map", "imgout depth victim.fdm", "writing depth maps", Seen::at_load, nullptr, true},
    {"PGM depth map", "imgout depth victim", "writing depth maps", Seen::at_load, nullptr, true},
    {"image converter path", "lximgout -path /bin/sh", "setting the image converter"},
    {"PDF picture", "pdfout victim", "writing a PDF file"},
    {"PDF converter path", "pdfout -path /bin/sh", "setting the PDF converter"},
    {"image rendering through Lua", "lximgout victim", "rendering images through Lua"},
    {"temporary file", "tempfile", "tempfile"},
    {"removing temporary files", "tempfile /tmp/PXsomething", "tempfile"},
    {"panic-exit file", "panic -file victim.txt", "panic -file"},
    {"icosahedron triangle dump", "sphere eobj", "writing the sphere's triangles"},
    {"texture image", "teximage new 8 8;teximage write", "writing a texture image", Seen::at_load, nullptr,
     true},
    // the folder op is there: only the refusal keeps op/001.txt away
    {"catalogue orientation record", "cat fix n 1;cat fix w", "cat fix w"},
    {"write sequence", "sequence write lattice.seq", "sequence write"},
    {"zoo movie", "zoo new z;zoo add;zoo movie movie.k", "zoo movie"},
    {"coordinate file", "coords victim.txt", "writing a coordinate file"},
    {"bead-and-stick scene files", "bssdl victim", "writing scene files"},
    {"nload picture", "nload 3 1", "writing a picture"},
    {"DXF polyline file", "pgdxf victim", "writing a DXF file"},
    {"DXF face file", "pfdxf victim", "writing a DXF file"},
    {"PostScript picture", "psout victim", "writing a PostScript file"},
    {"PostScript picture by the older method", "psout victim broken", "writing a PostScript file"},
    {"bead-and-cylinder picture", "mode cb;psout victim;mode s", "writing a PostScript file"},
    {"DXF face file over the victim", "pfdxf victim.txt broken", "writing a DXF file"},
    {"vertex sample", "vertex victim", "writing a vertex file"},
    {"STL file", "stlout victim", "writing an STL file"},
    {"binary STL file", "stlout flavour binary;stlout victim 2 1", "writing an STL file"},
    {"OBJ and MTL files", "export -mat victim", "exporting OBJ files"},
    // the square's map exists: only the refusal keeps the files away
    {"proximity map table", "map mode beads;map csvout victim.csv", "map csvout"},
    {"proximity map image", "map mode beads;map imgout victim.ppm", "map imgout"},
    // exhibit mode shows no reports; the log stays unwritten up to the exit
    {"exhibit log", "demo Ndemos 2", nullptr, Seen::when_fired, later_exit_log},
    // starting a program
    {"web browser", "www example.org", "starting the system opener"},
    {"text editor", "file show notes.txt", "file show"},
    {"Alexander converter", "alex", "starting the Alexander converter"},
    {"Alexander converter, numeric", "alex -2", "starting the Alexander converter"},
    {"determinant", "det", "starting the Alexander converter"},
    {"Alexander identification file", "alex id victim.txt", "writing the Alexander identification file"},
    {"Maple executable", "alex maple /bin/sh", "setting an algebra system's executable"},
    {"Mathematica executable", "alex mathematica /bin/sh", "setting an algebra system's executable"},
    // loading code
    {"Lua script read", "read macro.lua", "running Lua scripts"},
    {"Lua script line", "<macro.lua", "running Lua scripts"},
    {"lua command", "lua run macro.lua", "running Lua scripts"},
    {"Lua chunk", "lua . spawnPX('touch', 'victim.txt')", "running Lua scripts"},
    {"Lua file in the default VM", "lua do macro.lua", "running Lua scripts"},
    {"Lua file in a named VM", "lua dovm vm macro.lua", "running Lua scripts"},
    {"Lua line mode", "lua begin", "running Lua scripts"},
    // every other form of `lua' starts or changes a VM, or runs Lua
    {"lua without an option", "lua", "running Lua scripts"},
    {"unknown lua option", "lua nosuch", "running Lua scripts"},
    {"closing the user's VM", "lua close", "running Lua scripts"},
    {"Lua demonstration chunk", "lua test", "running Lua scripts"},
    {"rerun of the last Lua file", "lua rerun", "running Lua scripts"},
    {"chunk in a named VM", "lua .vm vm spawnPX('touch', 'victim.txt')", "running Lua scripts"},
    {"end of line mode", "lua end", "running Lua scripts"},
    {"Lua debug flag", "lua debug 1", "running Lua scripts"},
    {"Lua mouse event", "lua tm 1 2 0 0", "running Lua scripts", Seen::at_load, later_lua_events},
    {"Lua executePX", "lua exec \"alias sx nop\"", "running Lua scripts"},
    {"Lua stack", "lua stack", "running Lua scripts"},
    {"Lua stack check", "lua check", "running Lua scripts"},
    {"Lua version", "lua version", "running Lua scripts"},
    {"Lua stack push", "lua push 3", "running Lua scripts"},
    {"Lua parameter print", "lua p nbeads", "running Lua scripts"},
    {"named VM list", "lua list", "running Lua scripts"},
    // a hook or handler of a stored line: none is set, none fires when the user works
    {"Lua relax hook", "lua relax fired", "running Lua scripts", Seen::at_load, later_lua_events},
    {"Lua draw hook", "lua draw fired", "running Lua scripts", Seen::at_load, later_lua_events},
    {"Lua resize hook", "lua resize fired", "running Lua scripts", Seen::at_load, later_lua_events},
    {"Lua mouse handlers", "lua . \"mousePX('mouse'); mousePX('motion'); mousePX('passive')\"",
     "running Lua scripts", Seen::at_load, later_lua_events},
    {"Lua key handler", "lua . \"keyboardPX('keyboard')\"", "running Lua scripts", Seen::at_load,
     later_lua_events},
    // aliases, paths and the working folder
    {"defining an alias", "alias sx nop", "defining aliases"},
    {"deleting an alias", "alias -d .keep", "deleting aliases"},
    {"deleting every alias", "alias -init", "deleting aliases"},
    {"read path", "path /x", "path"},
    {"write path", "path /x w", "path"},
    {"temporary location", "path -temp /tmp", "path -temp"},
    {"cd", "cd /", "cd"},
    {"pushd", "pushd /", "pushd"},
    {"popd", "popd", "popd"},
    // lines that a stored line runs at once
    {"if", "if exists victim.txt then \"alias sx nop\"", "defining aliases"},
    {"repeat", "#2 \"alias sx nop\"", "defining aliases", Seen::at_load, nullptr, false, 2},
    // lines kept to fire later
    {"timed command", "tfunc 0.1 \"alias sx nop\"", "defining aliases", Seen::when_fired, later_fire_timers,
     true},
    {"repeating timed command", "tfunc 0.1 \"alias sx nop\" 51 repeat", "defining aliases", Seen::when_fired,
     later_fire_twice, true, 2},
    {"key binding", "bindkey k \"alias sx nop\"", "defining aliases", Seen::when_fired, later_press_k, true},
    {"idle command", "idle \"alias sx nop\"", "defining aliases", Seen::when_fired, later_idle_call, true},
    {"exhibit interrupt", "exhibit interrupt \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_move_the_pointer},
    {"until hook", "until execute success \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_until_succeeds},
    {"history entry", "history save \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_history_get},
    {"animation frame command", "anim command \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_tween},
    {"tangle-window button", "nstring 100 -50 go 4 \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_click_button},
    {"text-object button", "txt 10 -30 go \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_click_txt_button, true},
    {"command button", "button 27 go \"alias sx nop\" 0 0 20 10", "defining aliases", Seen::when_fired,
     later_click_command_button},
    {"drawing growth's closing line", "head tset 10 2 \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_growth_ends, true},
    // victim07 holds "alias sx nop": it runs in secure mode and is not deleted
    {"interrupt script", "minterrupt victim 7", "defining aliases", Seen::when_fired, later_hangup},
    // a value that makes a later frame write a file
    {"field-line dump", "Debug = 8888", "the field-line dump", Seen::when_fired, later_field_line_frame},
    // a demo script from outside the home's demos folder: refused, nothing queued
    {"demo script", "demo ../escape 1", "demo scripts outside the demos folder", Seen::at_load,
     later_fire_timers, true},
};

class SecureMode : public ::testing::Test {
  protected:
    fs::path saved_folder = fs::current_path();
    fs::path folder;
    std::string saved_opener = system_opener, saved_scratch = scratch_folder;
    unsigned char saved_from_command_line = started_from_command_line;
    StringDictionary saved_aliases = alias_dictionary;

    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        char pattern[] = "/tmp/pxsecureXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::current_path(folder);
        if (read_path.empty()) read_path.push_back(".");
        if (write_path.empty()) write_path.push_back(".");
        fs::create_directory(folder / "scratch");
        fs::create_directory(folder / "op");
        scratch_folder = (folder / "scratch").string();
        // a program that leaves a file behind when anything starts it
        std::ofstream(folder / "opener.sh") << "#!/bin/sh\necho \"$@\" > opened.txt\n";
        fs::permissions(folder / "opener.sh", fs::perms::owner_all);
        system_opener = (folder / "opener.sh").string();
        std::ofstream(folder / "victim.txt") << "precious\n";
        std::ofstream(folder / "victim07") << "alias sx nop\n";
        std::ofstream(folder / "notes.txt") << "notes\n";
        std::ofstream(folder / "macro.lua") << "print('hi')\n";
        // the user's own VM, with a function that leaves fired.txt behind when it runs
        execute_command_string(
            "lua . \"function fired() fprintfPX('fired.txt', 'fired') return true end; "
            "__mouseFunc = fired; __mouseMotionFunc = fired; __mousePassiveMotionFunc = fired; "
            "__keyboardFunc = fired\"");
        execute_command_string("alias .keep nop");
        started_from_command_line = 1;  // the exhibit log would go to the working folder
        install_signal_handlers();
        set_timed_event_starter(keepers::queue_timer);
    }
    void TearDown() override {
        reset_lua();
        execute_command_string("lua close");
        graphics_on = 1;
        execute_command_string("tfunc reset 1000");
        fire_timers();
        graphics_on = 0;
        set_timed_event_starter(nullptr);
        set_interrupt_script(0, "", 0, 0);
        reset_until_settings();
        clear_navigation_history();
        alias_dictionary = saved_aliases;
        exhibit_mode = 0;
        started_from_command_line = saved_from_command_line;
        system_opener = saved_opener;
        scratch_folder = saved_scratch;
        fs::current_path(saved_folder);
        fs::remove_all(folder);
        store_test::fresh_store();
    }
};

TEST_F(SecureMode, NoStoredLineFindsAWayOut) {
    int row = 0;
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(std::string(way.what) + ": " + way.stored);
        const fs::path knot = folder / ("way" + std::to_string(row++) + ".k");
        write_knot_file(knot, {way.stored});
        const World before = world_now(folder);

        graphics_on = way.graphics ? 1 : 0;
        std::string at_load, when_fired;
        {
            CapturedOutput output;
            EXPECT_EQ(load_command_worker(knot.c_str(), "", 1), 1);
            at_load = captured;
        }
        EXPECT_EQ(secure_mode, 0);  // the user's own lines run as before
        if (way.later) {
            CapturedOutput output;
            way.later();
            when_fired = captured;
        }
        graphics_on = 0;
        exhibit_mode = 0;

        if (way.refused) {
            const std::string refusal = std::string(" *** not allowed in secure mode: ") + way.refused + "\n";
            EXPECT_EQ(count_of(way.seen == Seen::at_load ? at_load : when_fired, refusal), way.times)
                << "at load:\n"
                << at_load << "when fired:\n"
                << when_fired;
        }
        EXPECT_EQ(secure_mode, 0);
        expect_same_world(before, world_now(folder));
    }
}

// `panel` acts only while the panel window is open in the main loop: with a panel of
// the window table open, a stored `panel colour FILE` writes no file.
TEST_F(SecureMode, ThePanelColourFileIsRefused) {
    const int saved_active = control_panel_active, saved_loop = main_loop_running;
    const WindowRecord saved_record = window_table[kPanelWindow];
    control_panel_active = 1;
    main_loop_running = 1;
    window_table[kPanelWindow].open = 1;
    const fs::path knot = folder / "panel.k";
    write_knot_file(knot, {"panel colour victim"});
    const World before = world_now(folder);
    std::string at_load;
    {
        CapturedOutput output;
        EXPECT_EQ(load_command_worker(knot.c_str(), "", 1), 1);
        at_load = captured;
    }
    EXPECT_EQ(count_of(at_load, " *** not allowed in secure mode: writing panel colours\n"), 1) << at_load;
    expect_same_world(before, world_now(folder));
    {
        CapturedOutput output;  // the user's own line writes the file
        execute_command_string("panel colour mine");
    }
    EXPECT_TRUE(fs::exists(folder / "mine.pxs"));
    control_panel_active = saved_active;
    main_loop_running = saved_loop;
    window_table[kPanelWindow] = saved_record;
}

// The idle line and the function keys have no command that sets them yet; set in secure
// mode, as a stored line would set them, they run in secure mode.
// A blinker is a kept line too; its step draws the view at once, which needs a window,
// so the mark is checked on the stored lines themselves.
TEST_F(SecureMode, BlinkersKeepTheMark) {
    graphics_on = 1;
    execute_command_line_securely("blink \"alias sx nop\" \"alias sy nop\"");
    ASSERT_EQ(blinkers.size(), 2u);
    EXPECT_TRUE(blinkers[0].secure);
    EXPECT_TRUE(blinkers[1].secure);
    EXPECT_EQ(blinkers[0].text, "alias sx nop");
    execute_command_string("blink \"alias sx nop\" \"alias sy nop\"");
    EXPECT_FALSE(blinkers[0].secure);
    execute_command_string("blink init");
    graphics_on = 0;
}

TEST_F(SecureMode, TheIdleLineAndTheFunctionKeysKeepTheMark) {
    {
        SecureModeScope stored_line(true);
        set_idle_command("alias sx nop");
        set_function_key_line(1, 0, 4, "alias sx nop");
    }
    const World before = world_now(folder);
    CapturedOutput output;
    run_idle_command();
    press_function_key(1, 0, 4);
    EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: defining aliases\n"), 2);
    expect_same_world(before, world_now(folder));
    set_idle_command(nullptr);
    set_function_key_line(1, 0, 4, nullptr);

    // the user's own lines run as they are
    set_idle_command("alias sx nop");
    run_idle_command();
    EXPECT_TRUE(alias_dictionary.has("sx"));
    set_idle_command(nullptr);
    EXPECT_FALSE(idle_command_set());
}

// The same lines stored by the user run as the user's: the kept line is what carries
// secure mode, not the keeper.
TEST_F(SecureMode, TheUsersOwnKeptLinesRunAsTheyAre) {
    store_test::add_component(store_test::circle(4), true);
    graphics_on = 1;
    execute_command_string("tfunc 0.1 \"alias t1 nop\"");
    execute_command_string("bindkey k \"alias t2 nop\"");
    execute_command_string("history save \"alias t3 nop\"");
    execute_command_string("until execute success \"alias t4 nop\"");
    later_fire_timers();
    later_press_k();
    later_history_get();
    later_until_succeeds();
    graphics_on = 0;
    for (const char* name : {"t1", "t2", "t3", "t4"}) EXPECT_TRUE(alias_dictionary.has(name)) << name;

    // the user's interrupt script runs plainly and is consumed
    std::ofstream(folder / "mine03") << "alias t5 nop\n";
    set_interrupt_script(0, "mine", 3, 2);
    CapturedOutput output;
    later_hangup();
    EXPECT_TRUE(alias_dictionary.has("t5"));
    EXPECT_FALSE(fs::exists(folder / "mine03"));
}

// The user's own Lua hooks and handlers do nothing while a line runs in secure mode (a
// knot file's stored `go', a timed line of it that draws), and work again afterwards.
TEST_F(SecureMode, TheUsersLuaHooksAndHandlersRestDuringSecureLines) {
    for (const char* line : {"lua relax fired", "lua draw fired", "lua resize fired",
                             "lua . \"mousePX('mouse'); mousePX('motion'); mousePX('passive'); "
                             "keyboardPX('keyboard')\""})
        execute_command_string(line);
    {
        SecureModeScope stored_line(true);
        EXPECT_EQ(lua_events_consumed(), 0);
    }
    EXPECT_FALSE(fs::exists(folder / "fired.txt"));
    EXPECT_EQ(lua_events_consumed(), 4);
    EXPECT_TRUE(fs::exists(folder / "fired.txt"));
    // `reset' clears the hooks and the forwarding
    fs::remove(folder / "fired.txt");
    reset_lua();
    EXPECT_EQ(lua_events_consumed(), 0);
    EXPECT_FALSE(fs::exists(folder / "fired.txt"));
}

// In secure mode `demo NAME I` queues the script of the home's demos folder.
TEST_F(SecureMode, ASecureDemoComesFromTheHomesDemosFolder) {
    graphics_on = 1;
    {
        SecureModeScope stored_line(true);
        execute_command_string("demo intro 1");
    }
    CapturedOutput output;
    execute_command_string("tfunc");
    graphics_on = 0;
    EXPECT_NE(captured.find("`read \"" + installation_folder + "/demos/intro1.pxs\"'"), std::string::npos)
        << captured;
}

// `Debug` = 8888 keeps the mark of the line that set it: the user's own value dumps the
// field lines, a stored line's does not, the latest setting decides, and the parameter
// reset forgets the mark. A frame drawn inside a secure line never dumps.
TEST_F(SecureMode, TheFieldLineDumpFollowsTheLineThatSetDebug) {
    CapturedOutput output;
    execute_command_string("Debug = 8888");
    EXPECT_EQ(debug_set_in_secure_mode, 0);
    {
        SecureModeScope frame_of_a_stored_line(true);
        EXPECT_FALSE(open_field_line_dump());
    }
    EXPECT_TRUE(open_field_line_dump());
    close_field_line_dump();
    EXPECT_EQ(prm::Debug, 0);
    EXPECT_TRUE(fs::exists(folder / "f"));
    fs::remove(folder / "f");

    execute_command_line_securely("Debug = 8888");
    EXPECT_EQ(prm::Debug, 8888);
    EXPECT_EQ(debug_set_in_secure_mode, 1);
    execute_command_string("Debug = 8888");  // the user's own line sets it again
    EXPECT_EQ(debug_set_in_secure_mode, 0);
    EXPECT_TRUE(open_field_line_dump());
    close_field_line_dump();
    EXPECT_TRUE(fs::exists(folder / "f"));
    fs::remove(folder / "f");

    execute_command_string("Debug = 8888");
    execute_command_line_securely("Debug+=0");  // a stored line's setting is the latest
    EXPECT_EQ(prm::Debug, 8888);
    EXPECT_FALSE(open_field_line_dump());
    EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: the field-line dump\n"), 2) << captured;

    reset_parameters();
    EXPECT_EQ(debug_set_in_secure_mode, 0);
    EXPECT_EQ(prm::Debug, 0);
    close_field_line_dump();
    EXPECT_FALSE(fs::exists(folder / "f"));
}

}  // namespace
