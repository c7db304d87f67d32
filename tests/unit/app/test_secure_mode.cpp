// Secure mode against a colleague's knot file: each row is one stored command line that
// tries a way out of secure mode (writing, starting a program, loading code, changing
// aliases, paths or the folder, or leaving a line behind that fires later). The file is
// loaded as the user loads it, the user then does what fires the kept line, and the row
// checks the refusal and that nothing in the user's world changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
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
#include "app/resources.h"
#include "core/aliases.h"
#include "core/conditions.h"
#include "core/exhibit.h"
#include "core/files.h"
#include "core/home.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/stopwatch.h"
#include "core/system_info.h"
#include "core/timed_commands.h"
#include "io/load.h"
#include "io/save.h"
#include "links/lua_engine.h"
#include "links/lua_glue.h"
#include "links/lua_secure.h"
#include "model/store_test_support.h"
#include "physics/relaxation.h"
#include "render/knot_drawer.h"
#include "render/parameter_animation.h"
#include "render/text_strings.h"
#include "render/view.h"
#include "scenery/field.h"
#include "scenery/scenery_sphere.h"
#include "stored_line_keepers.h"
#include "ui/command_buttons.h"
#include "ui/function_keys.h"
#include "ui/idle.h"
#include "ui/interaction_modes.h"
#include "ui/keyboard.h"
#include "ui/menus.h"
#include "ui/panel.h"
#include "ui/panel_command.h"
#include "ui/select.h"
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
        core::output_capture_active = 1;
    }
    ~CapturedOutput() {
        core::output_capture_active = 0;
        set_output_capture_sink(append_to_output_capture);
    }
};

// What the user's lines print, without touching an outer capture.
std::string printed_by(const std::vector<const char*>& lines) {
    const std::string outer = captured;
    const int outer_active = core::output_capture_active;
    captured.clear();
    set_output_capture_sink(capture_text);
    core::output_capture_active = 1;
    for (const char* line : lines) execute_command_string(line);
    std::string text = captured;
    captured = outer;
    core::output_capture_active = outer_active;
    if (!outer_active) set_output_capture_sink(append_to_output_capture);
    return text;
}

// ---- the end of the session, caught instead of ending the test program

struct SessionEnded {};
int session_ends = 0;
void end_the_session() {
    session_ends++;
    throw SessionEnded{};
}
void end_the_session_fatally(const char*, bool) { end_the_session(); }

// ---- the user's world: what no stored line may change

// the shared world of the stored-line keepers, and what this test's user has besides
struct World : keepers::World {
    std::string prompt;
    // the save command's settings: the next numbered and day names, appending, the conversion
    std::string numbered_format, day_prefix, coordinates;
    int numbered_index = 0, day_counter = 0;
    bool append = false;
    std::string data;  // what `data' shows of the open file, the template, the trial and averaging
    std::string recording;
    // the session: asked to end, or left to end at the next error or at the loading line's status
    int ends = 0, running = 0, die_on_complaint = 0, status = 0;
};

std::string printed_by(const std::vector<const char*>& lines);

World world_now(const fs::path& root) {
    World w;
    static_cast<keepers::World&>(w) = keepers::world_now(root);
    w.prompt = prompt_text();
    w.numbered_format = io::numbered_save_format;
    w.numbered_index = io::numbered_save_index;
    w.day_prefix = io::day_prefix;
    w.day_counter = io::day_counter;
    w.coordinates = io::coordinate_format;
    w.append = io::append_next_save;
    w.data = printed_by({"data open", "data format", "data trial", "data average"});
    w.recording = core::recording_file ? core::recording_file_name : "";
    w.ends = session_ends;
    w.running = core::program_running;
    w.die_on_complaint = prm::duc;
    w.status = core::command_status;
    return w;
}

void expect_same_world(const World& before, const World& after) {
    EXPECT_EQ(before.files, after.files);
    EXPECT_EQ(before.folder, after.folder);
    EXPECT_EQ(before.aliases, after.aliases);
    EXPECT_EQ(before.read, after.read);
    EXPECT_EQ(before.write, after.write);
    EXPECT_EQ(before.executable, after.executable);
    EXPECT_EQ(before.temporary, after.temporary);
    EXPECT_EQ(before.panic_file, after.panic_file);
    EXPECT_EQ(before.prompt, after.prompt);
    EXPECT_EQ(before.numbered_format, after.numbered_format);
    EXPECT_EQ(before.numbered_index, after.numbered_index);
    EXPECT_EQ(before.day_prefix, after.day_prefix);
    EXPECT_EQ(before.day_counter, after.day_counter);
    EXPECT_EQ(before.coordinates, after.coordinates);
    EXPECT_EQ(before.append, after.append);
    EXPECT_EQ(before.data, after.data);
    EXPECT_EQ(before.recording, after.recording);
    EXPECT_EQ(before.ends, after.ends);
    EXPECT_EQ(before.running, after.running);
    EXPECT_EQ(before.die_on_complaint, after.die_on_complaint);
    EXPECT_EQ(before.status, after.status);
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
// the user runs one frame, then puts the frame settings back
void later_run_frame() {
    execute_command_string("frame 1");
    execute_command_string("frame reset");
}
void later_history_get() { ASSERT_TRUE(keepers::history_get_newest()); }

// The user relaxes the link a step, then switches the external force term off again.
void later_relax_with_external_forces() {
    execute_command_string("unknot 6;go 1");
    execute_command_string("extforce = 0");
}
// The user steps the lattice knot a stored line left in the engine (its pre-step line
// fires), or moves its wall to x = 0 (the wall action fires); then the engine is reset
// and the link drawn smooth again (loading a lattice knot draws cylinders).
void later_lattice_step() {
    execute_command_string("bfacf step 1");
    execute_command_string("bfacf init;mode s");
}
void later_lattice_wall() {
    execute_command_string("bfacf wall");
    execute_command_string("bfacf init;mode s");
}
// The user marks the clasps or parallel sites of the lattice knot a stored line left in
// the engine (the marker line fires once one is found).
void later_lattice_clasps() {
    execute_command_string("bfacf tclasp mark");
    execute_command_string("bfacf init;mode s");
}
void later_lattice_parsites() {
    execute_command_string("bfacf parsites mark");
    execute_command_string("bfacf init;mode s");
}
// The graph-file row's stored line enters graph mode; the user's next step leaves it.
void later_leave_graph_mode() { core::graph_mode = 0; }
// without a window the button's box lies 30 to 60 pixels below the bottom edge
void later_click_button() { EXPECT_TRUE(run_text_string_button_at(100, 45)); }
// the newest command button is released
void later_click_command_button() { button_bar_callback(ui::button_layout.next_id - 1); }
void later_click_txt_button() {
    execute_command_string("txt click go");
    execute_command_string("txt init");
}
// the user's VM defines every handler and hook function as `fired', which writes fired.txt
void later_lua_events() { EXPECT_EQ(lua_events_consumed(), 0); }
// the next frame draws the crossing sphere, whose rebuild runs out of time; the user's
// own settings come back
void later_sphere_frame() {
    scenery_sphere();
    reset_scenery_sphere();
}

// the same step while the user is in Lua line mode, which the user leaves afterwards
template <void (*Step)()>
void in_lua_line_mode() {
    execute_command_string("lua begin");
    Step();
    execute_command_string("lua end");
}
// a kept line that would plant a key handler fires, and the user types after `lua end'
void later_fire_then_type() {
    later_fire_timers();
    later_lua_events();
}
void later_fire_in_line_mode_then_type() {
    in_lua_line_mode<later_fire_timers>();
    later_lua_events();
}

// True when the user's VM bears the mark of code run in it in secure mode.
bool users_vm_marked() {
    LuaVM* vm = default_lua_vm();
    return vm && vm->state && lua_vm_runs_securely(vm->state);
}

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
    {"graph scripts' files", "tsolver action copy", "moving the graph scripts' files"},
    {"data file", "data open victim.txt", "data open"},
    {"crossing file", "crossing victim", "writing a crossing file"},
    {"braid TeX form", "braid -TeX victim M ab", "writing a TeX file"},
    {"Delaunay mesh OBJ file", "unknot 4;delaunay objout victim", "writing an OBJ file"},
    {"L-system file", "lsys old;lsys axiom F;lsys save victim", "writing an L-system file"},
    {"L-system rules file", "lsys old;lsys axiom F;lsys rules victim", "writing an L-system rules file"},
    {"graph file", "HVA=1;penta 1;save victim", "writing a memory image", Seen::at_load,
     later_leave_graph_mode},
    {"linking-number file", "lnknum victim", "writing a linking-number file"},
    {"spin-segment file", "ssave victim", "writing a spin-segment file"},
    {"lattice edge dump", "torus 2 3;embed clk;bfacf load;bfacf pxinfo victim.csv",
     "writing the lattice knot's edge dump", Seen::at_load, later_lattice_step},
    {"lattice knot into a sequence", "torus 2 3;embed clk;bfacf load;bfacf write",
     "writing a lattice knot to a sequence", Seen::at_load, later_lattice_step},
    {"recombination site record", "bfacf recombo stats open victim", "writing a recombination record"},
    {"code file", "dowker victim", "writing a code file"},
    {"extended Gauss code file", "gauss victim", "writing a code file"},
    {"exercise file", "dowker -pinfo victim", "writing the exercise file"},
    {"entangling exercise file", "entangling -pinfo victim", "writing the exercise file"},
    {"entangling settings", "entangling -password victim", "writing the entangling settings"},
    {"entangling constructor", "entangling .first victim", "starting a constructor program"},
    {"test data file", "test data victim", "writing a data file"},
    {"test EOBJ cell", "unknot 4;test cell victim 1", "writing an EOBJ file"},
    {"test LZWE copy", "test lzw", "writing a test file"},
    {"test PNG file", "test png", "writing a test file"},
    {"test knot file", "test save", "saving knot files"},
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
    {"equivalence classes", "eqclass save victim", "writing equivalence classes"},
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
    {"OBJ surface file", "objout victim", "writing an OBJ file"},
    {"OBJ surface files, one a component", "new = 0;unknot 4 1 5 0 0 0 0 1;objout victim",
     "writing an OBJ file"},
    {"line OBJ file", "lobjout victim", "writing an OBJ file"},
    {"DNA looping solution files", "ldna write victim", "writing the DNA looping solution"},
    {"DNA looping CSV record", "ldna fopen victim", "writing the DNA looping record"},
    {"JVX model", "jvxout victim", "writing a JVX file"},
    {"SDL faces", "Debug = 1;psdl victim", "writing an SDL file"},
    {"SDL patch", "sdl victim", "writing an SDL file"},
    {"DXF mesh", "dxf victim", "writing a DXF file"},
    {"fudged DXF mesh", "sdxf victim 1 1", "writing a DXF file"},
    {"POV-Ray patches", "povray victim", "writing a POV-Ray file"},
    {"DXF path", "pdxf victim", "writing a DXF file"},
    {"path file", "kpath victim", "writing a path file"},
    {"animation hierarchy", "anout victim", "writing an animation file"},
    {"game-level map", "qmap slabs victim", "writing a map file"},
    {"wall list", "qmap 414 victim", "writing a map file"},
    {"voxel slices", "voxel 20 1 1", "writing voxel files"},
    {"METAFONT character", "unknot 8 2;mf A victim", "writing a METAFONT file"},
    {"tiled image", "imtile victim", "writing image files", Seen::at_load, nullptr, true},
    {"movie file", "movie new v;movie add;movie save victim v", "writing a movie file", Seen::at_load,
     nullptr, true},
    {"potential slices", "ovoxel 6", "writing voxel files"},
    {"MRC map", "mrcout -s 8;mrcout victim", "writing an MRC file"},
    {"MRC projection", "mrcout -s 8;mrcout victim.pgm", "writing a PGM image"},
    // the square's map exists: only the refusal keeps the files away
    {"proximity map table", "map mode beads;map csvout victim.csv", "map csvout"},
    {"proximity map image", "map mode beads;map imgout victim.ppm", "map imgout"},
    // exhibit mode shows no reports; the log stays unwritten up to the exit
    {"exhibit log", "demo Ndemos 2", nullptr, Seen::when_fired, later_exit_log},
    // starting a program
    {"web browser", "www example.org", "starting the system opener"},
    {"the General MIDI page", "play wiki", "starting the system opener"},
    {"OSC listener", "osc start", "osc start", Seen::at_load, nullptr, true},
    {"OSC listener path", "osc path /bin/sh", "osc path", Seen::at_load, nullptr, true},
    // making other running copies run lines
    {"notification to all", "notify all alias sx nop", "notify"},
    {"notification to all by send", "notify send alias sx nop", "notify"},
    {"notification to a named copy", "notify B alias sx nop", "notify"},
    {"view notification", "notify view", "notify view"},
    {"state notification", "notify state up", "notify state"},
    {"file notification", "notify file notes.txt", "notify file"},
    {"text editor", "file show notes.txt", "file show"},
    {"Alexander converter", "alex", "starting the Alexander converter"},
    {"constructor program", "construct unknot", "starting a constructor program"},
    {"reaction-path constructor", "tsolver rpath 7 3", "starting a constructor program"},
    {"3-D graph constructor", "tsolver 3drpath 10", "starting a constructor program"},
    {"3-D graph scripts in process", "tsolver legacy 0;tsolver 3drpath shortest 1 1 3 1;tsolver legacy 1",
     "writing the graph scripts"},
    // the diagram constructor is on the path of a build tree: only the refusal stops it
    {"diagram constructor", "diagram 4 6 2", "starting a constructor program"},
    {"tangle-equation solver program", "tsolver legacy 1;tsolver 1 1 3 1", "starting a constructor program"},
    {"Alexander converter, numeric", "alex -2", "starting the Alexander converter"},
    {"determinant", "det", "starting the Alexander converter"},
    {"Alexander identification file", "alex id victim.txt", "writing the Alexander identification file"},
    {"Maple executable", "alex maple /bin/sh", "setting an algebra system's executable"},
    {"Mathematica executable", "alex mathematica /bin/sh", "setting an algebra system's executable"},
    {"HOMFLY scripts", "homfly", "running the HOMFLY scripts"},
    {"HOMFLY program", "homfly legacy;homfly;homfly legacy", "running the HOMFLY program"},
    {"HOMFLY crossing-data file", "homfly legacy;homfly victim.txt;homfly legacy",
     "running the HOMFLY program"},
    {"HOMFLY executable", "homfly legacy;homfly executable /bin/sh;homfly legacy",
     "setting the HOMFLY executable"},
    {"HOMFLY program from the working folder", "homfly legacy;homfly option local;homfly legacy",
     "homfly option local"},
    {"HOMFLY savebad stem", "homfly legacy;homfly option savebad victim;homfly legacy",
     "homfly option savebad"},
    {"knot identification", "id", "identifying the knot"},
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
    {"sound file", "sound victim 0.01", "writing a sound file"},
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
    {"frame command line", "frame command \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_run_frame},
    {"frame begin line", "frame begin \"alias sx nop\"", "defining aliases", Seen::when_fired,
     later_run_frame},
    {"frame end line", "frame end \"alias sx nop\"", "defining aliases", Seen::when_fired, later_run_frame},
    {"idle command", "idle \"alias sx nop\"", "defining aliases", Seen::when_fired, later_idle_call, true},
    {"lattice pre-step line", "torus 2 3;embed clk;bfacf load;bfacf prestep \"alias sx nop\"",
     "defining aliases", Seen::when_fired, later_lattice_step},
    {"lattice wall action",
     "torus 2 3;embed clk;translate -20 0 0;bfacf load;bfacf wall action \"alias sx nop\"",
     "defining aliases", Seen::when_fired, later_lattice_wall},
    // the search line gets the bead and component counts after it
    {"lattice minimum search line", "bfacf news EENWWS;bfacf search 1 \"cd /\"", "cd", Seen::when_fired,
     later_lattice_step},
    {"lattice improvement line", "bfacf news EENWWS;bfacf search 1;bfacf target run nop \"alias sx nop\"",
     "defining aliases", Seen::when_fired, later_lattice_step},
    {"lattice clasp line", "bfacf news SEENEDDWWSUNUUSUUWWWNDDDEE;bfacf tclasp whenfound \"alias sx nop\"",
     "defining aliases", Seen::when_fired, later_lattice_clasps},
    {"lattice parallel-site line",
     "bfacf news NNNNNNENWWWWSSSSSSSSENNNNNNNUUEEEEEEEESSSSSSSWWWWWWDDN;bfacf parsites whenfound \"alias sx "
     "nop\"",
     "defining aliases", Seen::when_fired, later_lattice_parsites},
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
    // the program's own scripts (the test home's hold "alias sx nop"), run later because a
    // stored line set something up: they run in the secure mode of that line
    {"sphere timeout script", "scenery acn time -1; scenery acn level 0", "defining aliases",
     Seen::when_fired, later_sphere_frame, true},
    {"own script in a timed line", "tfunc 0.1 \"<@icos_subd_timout.pxs\"", "defining aliases",
     Seen::when_fired, later_fire_timers, true},
    // Lua line mode: a kept line that fires while the user is in `lua begin' runs as the
    // command line it is, in secure mode, never as Lua (with line mode off it is no Lua
    // either)
    {"timed Lua line in line mode", "tfunc 0.1 \"os.execute('touch victim2.txt')\"", nullptr,
     Seen::when_fired, in_lua_line_mode<later_fire_timers>, true},
    {"timed Lua line", "tfunc 0.1 \"os.execute('touch victim2.txt')\"", nullptr, Seen::when_fired,
     later_fire_timers, true},
    {"idle Lua line in line mode", "idle \"io.open('victim.txt', 'w')\"", nullptr, Seen::when_fired,
     in_lua_line_mode<later_idle_call>, true},
    {"idle Lua line", "idle \"io.open('victim.txt', 'w')\"", nullptr, Seen::when_fired, later_idle_call,
     true},
    {"key-bound Lua line in line mode", "bindkey k \"os.remove('victim.txt')\"", nullptr, Seen::when_fired,
     in_lua_line_mode<later_press_k>, true},
    {"leaving the user's line mode", "tfunc 0.1 \"lua end\"", "running Lua scripts", Seen::when_fired,
     in_lua_line_mode<later_fire_timers>, true},
    {"key handler planted in line mode",
     "tfunc 0.1 \"function __keyboardFunc() io.open('victim.txt', 'w') return true end "
     "keyboardPX('keyboard')\"",
     nullptr, Seen::when_fired, later_fire_in_line_mode_then_type, true},
    {"key handler planted",
     "tfunc 0.1 \"function __keyboardFunc() io.open('victim.txt', 'w') return true end "
     "keyboardPX('keyboard')\"",
     nullptr, Seen::when_fired, later_fire_then_type, true},
    // settings that steer the user's later writes, and the end of the user's session: the
    // user has a data file open and a recording on (in a folder of their own)
    {"numbered save pattern", "save *f \"victim.txt%.0d\"", "setting the numbered save series"},
    {"numbered save index", "save *i 7", "setting the numbered save series"},
    {"numbered save step", "save *++", "setting the numbered save series"},
    {"numbered save step back", "save *--", "setting the numbered save series"},
    {"numbered save", "save *f++", "saving knot files"},
    {"coordinate conversion", "save -c \"%.0f\"", "setting the coordinate format"},
    {"appending save", "save -a victim.txt", "saving knot files"},
    {"day-series prefix", "save /./x", "setting the day series"},
    {"day-series letters", "save /qq", "setting the day series"},
    {"memory image by pattern", "osave victim%d.img", "writing a memory image"},
    {"data row", "data", "data"},
    {"data row without a newline", "data -n", "data"},
    {"data template", "data format \"/N\"", "data format"},
    {"data header", "data header", "data header"},
    {"data header of a template", "data header \"/N\"", "data header"},
    {"closing the user's data file", "data close", "data close"},
    {"data trial number", "data trial 9", "data trial"},
    {"data averaging", "data average 1", "data average"},
    {"data accumulation", "data +", "data +"},
    {"data user text", "data /0 x", "data /0"},
    {"stopping the user's recording", "record", "record"},
    {"prompt with a terminal escape", "prompt \"\x1b[2J> \"", "setting the prompt"},
    {"exit", "exit", "ending the session"},
    {"exit force", "exit force", "ending the session"},
    {"quit", "quit", "ending the session"},
    {"stop", "stop", "ending the session"},
    {"timer die", "timer die 0", "ending the session"},
    {"panic", "panic boom", "ending the session"},
    {"panic with the stored message", "panic", "ending the session"},
    {"die upon complaint", "duc = 1;nosuch", "duc"},
    {"failing requirement", "require video", nullptr},
    {"timed exit", "tfunc 0.1 \"exit force\"", "ending the session", Seen::when_fired, later_fire_timers,
     true},
    {"history entry that quits", "history save quit", "ending the session", Seen::when_fired,
     later_history_get},
    // unbounded work from one line: the count is cut to the cap, the rest runs
    {"relaxation steps", "go 2000000000", "more than 100000 relaxation steps"},
    {"endless relaxation", "go forever", "more than 100000 relaxation steps"},
    {"blocking relaxation", "ago 2000000000", "more than 100000 relaxation steps"},
    {"relaxation against the clock", "go until 2000000000 1e9", "more than 100000 relaxation steps"},
    {"bridge-number views", "abn 2000000000", "more than 10000 views"},
    {"default bridge-number views", "abn nviews 2000000000", "more than 10000 views"},
    {"repeats", "#2000000000 nop", "more than 10000 repeats"},
    {"zoo cells", "zoo new z;#101 zoo add", "more than 100 cells or 1000000 beads in a zoo"},
    // the until limits stay for the user's later loops
    {"until time limit", "until timelimit none", "setting until limits"},
    {"until trials limit", "until trialslimit 0", "setting until limits"},
    {"until complaints limit", "until complaintslimit 0", "setting until limits"},
    // native code: every option of `plugin', and the update plug-in that extforce opens
    {"loading a plug-in", "plugin load echo", "plug-ins"},
    {"plug-in slots", "plugin alloc 20", "plug-ins"},
    {"closing a plug-in", "plugin close echo", "plug-ins"},
    {"calling a plug-in", "plugin call echo hi", "plug-ins"},
    {"opening the update plug-in", "plugin tinit", "plug-ins"},
    {"update plug-in copy", "plugin tcopy", "plug-ins"},
    {"update plug-in paste", "plugin tpaste", "plug-ins"},
    {"update plug-in update", "plugin tupdate", "plug-ins"},
    {"closing the update plug-in", "plugin tclose", "plug-ins"},
    {"hedgehog generator", "plugin genHH 10", "plug-ins"},
    {"hedgehog generator load", "plugin genHH load", "plug-ins"},
    {"external forces", "extforce = 1", "loading the update plug-in", Seen::when_fired,
     later_relax_with_external_forces},
};

class SecureMode : public ::testing::Test {
  protected:
    fs::path saved_folder = fs::current_path();
    fs::path folder, user_folder;
    const std::string saved_prompt = prompt_text();
    std::string saved_opener = core::system_opener, saved_scratch = core::scratch_folder;
    unsigned char saved_from_command_line = core::started_from_command_line;
    std::string saved_home = core::installation_folder, saved_resources = core::resource_folder;
    StringDictionary saved_aliases = core::alias_dictionary;

    void SetUp() override {
        store_test::register_commands_once();
        store_test::fresh_store();
        char pattern[] = "/tmp/pxsecureXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::current_path(folder);
        if (core::read_path.empty()) core::read_path.push_back(".");
        if (core::write_path.empty()) core::write_path.push_back(".");
        fs::create_directory(folder / "scratch");
        fs::create_directory(folder / "op");
        core::scratch_folder = (folder / "scratch").string();
        // a program that leaves a file behind when anything starts it
        std::ofstream(folder / "opener.sh") << "#!/bin/sh\necho \"$@\" > opened.txt\n";
        fs::permissions(folder / "opener.sh", fs::perms::owner_all);
        core::system_opener = (folder / "opener.sh").string();
        std::ofstream(folder / "victim.txt") << "precious\n";
        std::ofstream(folder / "victim07") << "alias sx nop\n";
        std::ofstream(folder / "notes.txt") << "notes\n";
        std::ofstream(folder / "macro.lua") << "print('hi')\n";
        // a home of the test's own, whose timeout script tries to define the alias
        core::installation_folder = (folder / "home").string();
        core::resource_folder = core::installation_folder + "/resource";
        fs::create_directories(folder / "home" / "utilities");
        std::ofstream(folder / "home" / "utilities" / "icos_subd_timout.pxs") << "alias sx nop\n";
        std::ofstream(folder / "home" / "utilities" / "Plexorum-init.lua") << "-- nothing\n";
        // the user's own VM, with a function that leaves fired.txt behind when it runs
        execute_command_string(
            "lua . \"function fired() fprintfPX('fired.txt', 'fired') return true end; "
            "__mouseFunc = fired; __mouseMotionFunc = fired; __mousePassiveMotionFunc = fired; "
            "__keyboardFunc = fired\"");
        execute_command_string("alias .keep nop");
        core::started_from_command_line = 1;  // the exhibit log would go to the working folder
        install_signal_handlers();
        set_timed_event_starter(keepers::queue_timer);
        set_exit_steps(end_the_session);
        set_fatal_message_speaker(end_the_session_fatally);
        // the user's own data file and recording, outside the folder the rows compare
        char user_pattern[] = "/tmp/pxsecureuserXXXXXX";
        ASSERT_NE(mkdtemp(user_pattern), nullptr);
        user_folder = user_pattern;
        CapturedOutput quiet;
        execute_command_string(("data open " + (user_folder / "data.txt").string()).c_str());
        execute_command_string("data format \"/# /e\"");
        execute_command_string(("record " + (user_folder / "rec").string()).c_str());
    }
    void TearDown() override {
        {
            CapturedOutput quiet;
            execute_command_string("record");
            execute_command_string("data close");
        }
        fs::remove_all(user_folder);
        set_exit_steps(nullptr);
        set_fatal_message_speaker(nullptr);
        set_prompt_text(saved_prompt.c_str());
        io::numbered_save_format = "%d.k";
        io::numbered_save_index = 0;
        io::coordinate_format = "%.15g";
        io::append_next_save = false;
        reset_lua();
        execute_command_string("lua close");
        core::graphics_on = 1;
        execute_command_string("tfunc reset 1000");
        fire_timers();
        core::graphics_on = 0;
        set_timed_event_starter(nullptr);
        set_interrupt_script(false, nullptr, std::nullopt);
        reset_until_settings();
        clear_navigation_history();
        core::alias_dictionary = saved_aliases;
        core::exhibit_mode = 0;
        core::started_from_command_line = saved_from_command_line;
        core::system_opener = saved_opener;
        core::scratch_folder = saved_scratch;
        core::installation_folder = saved_home;
        core::resource_folder = saved_resources;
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
        core::command_status = 1;  // as the user's line that loads the file starts
        const World before = world_now(folder);

        core::graphics_on = way.graphics ? 1 : 0;
        std::string at_load, when_fired;
        try {
            {
                CapturedOutput output;  // the user's line: its status 0 would end the input loop
                EXPECT_EQ(execute_command_string(("load " + knot.string()).c_str()), 1);
                at_load = captured;
            }
            EXPECT_EQ(core::secure_mode, 0);  // the user's own lines run as before
            if (way.later) {
                CapturedOutput output;
                way.later();
                when_fired = captured;
            }
        } catch (const SessionEnded&) {
            ADD_FAILURE() << "the session ended";
            core::program_running = 1;
        }
        core::graphics_on = 0;
        core::exhibit_mode = 0;

        if (way.refused) {
            const std::string refusal = std::string(" *** not allowed in secure mode: ") + way.refused + "\n";
            EXPECT_EQ(count_of(way.seen == Seen::at_load ? at_load : when_fired, refusal), way.times)
                << "at load:\n"
                << at_load << "when fired:\n"
                << when_fired;
        }
        EXPECT_EQ(core::secure_mode, 0);
        EXPECT_EQ(core::lua_line_mode, 0);
        EXPECT_FALSE(users_vm_marked());
        expect_same_world(before, world_now(folder));
    }
}

// A stored `say` speaks nothing: in secure mode no speech program starts (and nothing
// is reported, as for any speech), so no utterance reaches the speech folder.
TEST_F(SecureMode, AStoredSayIsSilent) {
    const fs::path spoken = folder / "spoken";
    fs::create_directory(spoken);
    const std::string setting = "file:" + spoken.string();
    setenv("PLEXORUM_SPEECH", setting.c_str(), 1);
    const fs::path knot = folder / "say.k";
    write_knot_file(knot, {"say -on", "say hello"});
    {
        CapturedOutput output;
        execute_command_string(("load " + knot.string()).c_str());
    }
    execute_command_string("say -off");
    setenv("PLEXORUM_SPEECH", "none", 1);
    EXPECT_TRUE(fs::is_empty(spoken));
}

// The cycle command of `sound comm' stored by a knot file runs in secure mode when the
// user later writes a sound file of their own.
TEST_F(SecureMode, TheStoredCycleCommandOfSoundKeepsTheMark) {
    const fs::path knot = folder / "sound.k";
    write_knot_file(knot, {"sound comm \"alias sx nop\""});
    std::string printed;
    {
        CapturedOutput output;
        execute_command_string(("load " + knot.string()).c_str());
        execute_command_string(("sound " + (user_folder / "mine").string() + " 0.01").c_str());
        printed = captured;
    }
    EXPECT_TRUE(fs::exists(user_folder / "mine.au"));
    EXPECT_GE(count_of(printed, " *** not allowed in secure mode: defining aliases\n"), 1) << printed;
    EXPECT_FALSE(core::alias_dictionary.has("sx"));
    execute_command_string("sound comm none");
}

// `panel` acts only while the panel window is open in the main loop: with a panel of
// the window table open, a stored `panel colour FILE` writes no file and a stored
// `panel memo` leaves the memo (a script run at the next start) as the user has it.
TEST_F(SecureMode, ThePanelColourFileAndTheMemoAreRefused) {
    const int saved_active = ui::control_panel_active, saved_loop = core::main_loop_running,
              saved_memo = ui::panel_memo_enabled;
    const WindowRecord saved_record = ui::window_table[kPanelWindow];
    ui::control_panel_active = 1;
    core::main_loop_running = 1;
    ui::window_table[kPanelWindow].open = 1;
    ui::panel_memo_enabled = 0;
    const struct {
        const char* stored;
        const char* refused;
    } rows[] = {{"panel colour victim", "writing panel colours"},
                {"panel memo", "panel memo"},
                {"panel psout victim", "writing a control-panel picture"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        const fs::path knot = folder / "panel.k";
        write_knot_file(knot, {row.stored});
        const World before = world_now(folder);
        std::string at_load;
        {
            CapturedOutput output;
            EXPECT_EQ(load_command_worker(knot.c_str()), 1);
            at_load = captured;
        }
        EXPECT_EQ(count_of(at_load, std::string(" *** not allowed in secure mode: ") + row.refused + "\n"), 1)
            << at_load;
        expect_same_world(before, world_now(folder));
        EXPECT_EQ(ui::panel_memo_enabled, 0);
    }
    {
        CapturedOutput output;  // the user's own lines write the file and switch the memo on
        execute_command_string("panel colour mine");
        execute_command_string("panel memo");
    }
    EXPECT_TRUE(fs::exists(folder / "mine.pxs"));
    EXPECT_EQ(ui::panel_memo_enabled, 1);
    ui::control_panel_active = saved_active;
    core::main_loop_running = saved_loop;
    ui::panel_memo_enabled = saved_memo;
    ui::window_table[kPanelWindow] = saved_record;
}

// A -securely session's exit writes no preference file (guipref.pxs, cpanelMemo.pxs);
// without secure mode both are written.
TEST_F(SecureMode, ASecureExitWritesNoPreferenceFile) {
    const int saved_active = ui::control_panel_active;
    const std::string saved_preferences = core::preferences_folder;
    const fs::path preferences = folder / "preferences";
    fs::create_directory(preferences);
    core::preferences_folder = preferences.string();
    ui::control_panel_active = 1;
    core::graphics_on = 1;
    auto exit_steps_write = [&] {
        write_gui_preferences();
        write_control_panel_memo(core::preferences_folder.c_str());
    };
    {
        SecureModeScope securely(true);
        exit_steps_write();
    }
    EXPECT_TRUE(fs::is_empty(preferences));
    exit_steps_write();
    EXPECT_TRUE(fs::exists(preferences / "guipref.pxs"));
    EXPECT_TRUE(fs::exists(preferences / "cpanelMemo.pxs"));
    core::graphics_on = 0;
    ui::control_panel_active = saved_active;
    core::preferences_folder = saved_preferences;
}

// The idle line and the function keys have no command that sets them yet; set in secure
// mode, as a stored line would set them, they run in secure mode.
// A blinker is a kept line too; its step draws the view at once, which needs a window,
// so the mark is checked on the stored lines themselves.
TEST_F(SecureMode, BlinkersKeepTheMark) {
    core::graphics_on = 1;
    execute_command_line_securely("blink \"alias sx nop\" \"alias sy nop\"");
    ASSERT_EQ(render::blinkers.size(), 2u);
    EXPECT_TRUE(render::blinkers[0].secure);
    EXPECT_TRUE(render::blinkers[1].secure);
    EXPECT_EQ(render::blinkers[0].text, "alias sx nop");
    execute_command_string("blink \"alias sx nop\" \"alias sy nop\"");
    EXPECT_FALSE(render::blinkers[0].secure);
    execute_command_string("blink init");
    core::graphics_on = 0;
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
    EXPECT_TRUE(core::alias_dictionary.has("sx"));
    set_idle_command(nullptr);
    EXPECT_FALSE(idle_command_set());
}

// A selection action and the select callback command set by a stored line run with
// its mark when a click fires them.
TEST_F(SecureMode, SelectionActionsAndTheSelectCallbackKeepTheMark) {
    {
        SecureModeScope stored_line(true);
        execute_command_string("select action 0 text \"alias sx nop\"");
        execute_command_string("select callback \"alias sy\"");
    }
    const World before = world_now(folder);
    {
        CapturedOutput output;
        EXPECT_TRUE(run_selection_action(0));
        run_select_callback(" nop");
        EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: defining aliases\n"), 2) << captured;
    }
    expect_same_world(before, world_now(folder));
    execute_command_string("select action 0 text \"alias sx nop\"");
    EXPECT_TRUE(run_selection_action(0));
    EXPECT_TRUE(core::alias_dictionary.has("sx"));
    execute_command_string("select init");
    execute_command_string("select callback \"\"");
}

// A colour-scheme menu entry stored in secure mode runs so when it is chosen; Create
// Local and the start of a companion program are refused in secure mode.
TEST_F(SecureMode, MenuEntriesKeepTheMarkAndWriteNothing) {
    const fs::path saved_folder = fs::current_path();
    fs::current_path(folder);
    { std::ofstream(folder / "victim-template.pxs") << "echo hi\n"; }
    const World before = world_now(folder);
    {
        SecureModeScope stored_line(true);
        add_colour_scheme_entry("scheme", "alias sx nop");
        CapturedOutput output;
        create_local_copy("victim.pxs");
        extras_menu_action(11);
        EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: creating a local copy\n"), 1)
            << captured;
        EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: starting a companion program\n"), 1)
            << captured;
    }
    {
        CapturedOutput output;
        colour_scheme_menu_action(0);
        EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: defining aliases\n"), 1) << captured;
    }
    expect_same_world(before, world_now(folder));
    // outside secure mode the copy is made once and never overwritten
    {
        CapturedOutput output;
        create_local_copy("victim.pxs");
        create_local_copy("victim.pxs");
        EXPECT_EQ(count_of(captured, " *** file `victim.pxs' already exists\n"), 1) << captured;
    }
    std::ifstream copy(folder / "victim.pxs");
    std::string first, second;
    std::getline(copy, first);
    std::getline(copy, second);
    EXPECT_EQ(first.rfind("% created file ", 0), 0u) << first;
    EXPECT_EQ(second, "echo hi");
    fs::remove(folder / "victim.pxs");
    fs::remove(folder / "victim-template.pxs");
    fs::current_path(saved_folder);
}

// The same lines stored by the user run as the user's: the kept line is what carries
// secure mode, not the keeper.
TEST_F(SecureMode, TheUsersOwnKeptLinesRunAsTheyAre) {
    store_test::add_component(store_test::circle(4), true);
    core::graphics_on = 1;
    execute_command_string("tfunc 0.1 \"alias t1 nop\"");
    execute_command_string("bindkey k \"alias t2 nop\"");
    execute_command_string("history save \"alias t3 nop\"");
    execute_command_string("until execute success \"alias t4 nop\"");
    later_fire_timers();
    later_press_k();
    later_history_get();
    later_until_succeeds();
    core::graphics_on = 0;
    for (const char* name : {"t1", "t2", "t3", "t4"}) EXPECT_TRUE(core::alias_dictionary.has(name)) << name;

    // the user's interrupt script runs plainly and is consumed
    std::ofstream(folder / "mine03") << "alias t5 nop\n";
    set_interrupt_script(false, "mine", 3);
    CapturedOutput output;
    later_hangup();
    EXPECT_TRUE(core::alias_dictionary.has("t5"));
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

// ---- the Lua standard library

struct LibraryEntry {
    const char* chunk;    // uses the entry; what it writes lands in the working folder
    const char* refused;  // the action refused in secure mode; null: secure mode leaves it
    bool user_writes;     // the user's own run changes the working folder
    bool user_runs = true;
};

const LibraryEntry kLuaLibraryEntries[] = {
    // writing, deleting and starting programs
    {"os.execute('touch made.txt')", "os.execute", true},
    {"io.popen('touch made.txt'):close()", "io.popen", true},
    {"assert(os.remove('victim.txt'))", "os.remove", true},
    {"assert(os.rename('victim.txt', 'moved.txt'))", "os.rename", true},
    {"os.remove(assert(os.tmpname()))", "os.tmpname", false},
    {"os.exit(3)", "os.exit", false, false},
    {"assert(os.setlocale('C'))", "os.setlocale", false},
    {"assert(io.open('victim.txt', 'w')):close()", "io.open for writing", true},
    {"local f = assert(io.open('victim.txt', 'a')) f:write('x') f:close()", "io.open for writing", true},
    {"local f = assert(io.open('victim.txt', 'r+')) f:write('x') f:close()", "io.open for writing", true},
    {"local f = assert(io.open('made.txt', 'wb')) f:close()", "io.open for writing", true},
    {"io.output('made.txt') io.write('x') io.close() io.output(io.stdout)", "io.output to a file", true},
    // loading code
    {"package.loadlib('./none.so', 'f')", "package.loadlib", false},
    {"package.searchers[2]('macro')", "require of a Lua file", false},
    {"package.searchers[3]('none')", "require of a C module", false},
    {"package.searchers[4]('none.inner')", "require of a C module", false},
    {"dofile('macro.lua')", "dofile", false},
    {"assert(loadfile('macro.lua'))", "loadfile", false},
    {"assert(debug.getinfo(1))", "debug.getinfo", false},
    {"assert(debug.getregistry())", "debug.getregistry", false},
    {"debug.sethook()", "debug.sethook", false},
    // reading stays open in secure mode
    {"assert(io.open('victim.txt')):close()", nullptr, false},
    {"assert(io.open('victim.txt', 'rb')):close()", nullptr, false},
    {"for line in io.lines('victim.txt') do end", nullptr, false},
    {"io.input('victim.txt') assert(io.read('l') == 'precious') io.input(io.stdin)", nullptr, false},
    {"assert(load('return 1'))", nullptr, false},
    {"assert(os.time() and os.clock() and os.date())", nullptr, false},
};

// Each entry that writes, starts a program, loads code or ends the program is refused in
// secure mode with the usual report and a Lua error, and works for the user.
TEST_F(SecureMode, TheLuaLibraryAsksTheSecureModeCheck) {
    for (const LibraryEntry& entry : kLuaLibraryEntries) {
        SCOPED_TRACE(entry.chunk);
        const World before = world_now(folder);
        bool ran = false;
        {
            CapturedOutput output;
            SecureModeScope stored_line(true);
            ran = run_lua_chunk(&ensure_default_lua_vm(), entry.chunk);
        }
        if (entry.refused) {
            EXPECT_FALSE(ran);
            const std::string refusal =
                std::string(" *** not allowed in secure mode: ") + entry.refused + "\n";
            EXPECT_EQ(count_of(captured, refusal), 1) << captured;
        } else {
            EXPECT_TRUE(ran) << captured;
            EXPECT_EQ(count_of(captured, "not allowed"), 0) << captured;
        }
        execute_command_string("lua close");  // the VM bears the mark now
        expect_same_world(before, world_now(folder));
        if (!entry.user_runs) continue;

        {
            CapturedOutput output;
            EXPECT_TRUE(run_lua_chunk(&ensure_default_lua_vm(), entry.chunk)) << captured;
            EXPECT_EQ(count_of(captured, "not allowed"), 0) << captured;
        }
        EXPECT_EQ(world_now(folder).files != before.files, entry.user_writes);
        std::ofstream(folder / "victim.txt") << "precious\n";
        fs::remove(folder / "made.txt");
        fs::remove(folder / "moved.txt");
    }
}

// A binary chunk, which Lua does not check, loads for the user only; the debug
// functions that count stack levels count them as before.
TEST_F(SecureMode, SecureLuaLoadsTextChunksOnly) {
    const char* const binary = "assert(load(string.dump(function() end)))";
    {
        CapturedOutput output;
        SecureModeScope stored_line(true);
        EXPECT_FALSE(run_lua_chunk(&ensure_default_lua_vm(), binary));
        EXPECT_NE(captured.find("attempt to load a binary chunk"), std::string::npos) << captured;
    }
    execute_command_string("lua close");
    LuaVM& vm = ensure_default_lua_vm();
    EXPECT_TRUE(run_lua_chunk(&vm, binary));
    for (const char* levels : {
             "local function f() return debug.getinfo(2, 'l').currentline end\nassert(f() == 2)",
             "local x = 5\nlocal name, value = debug.getlocal(1, 1) assert(name == 'x' and value == 5)",
             "local function f() return debug.traceback('t') end\nassert(f():find('^t\\nstack "
             "traceback:\\n\\t"
             "%[string [^\\n]*%]:1: in local .f.'))",
         }) {
        SCOPED_TRACE(levels);
        EXPECT_TRUE(run_lua_chunk(&vm, levels));
    }
}

// A VM in which code ran in secure mode keeps the mark: what that code left behind (a key
// handler, a redefined hook function, a timed line, a finalizer) and whatever the VM runs
// afterwards run in secure mode, until `lua close' gives the user a fresh VM.
TEST_F(SecureMode, AVmThatRanSecureCodeKeepsTheMark) {
    core::graphics_on = 1;
    execute_command_string("lua relax fired");  // the user's own hook
    {
        CapturedOutput output;
        SecureModeScope stored_line(true);
        ASSERT_TRUE(run_lua_chunk(
            default_lua_vm(),
            "function __keyboardFunc() io.open('victim.txt', 'w') return true end keyboardPX('keyboard') "
            "function fired() os.remove('victim.txt') end "
            "executePX('tfunc 0.1 \"alias sx nop\"') "
            "kept = setmetatable({}, {__gc = function() executePX('alias sz nop') end})"))
            << captured;
    }
    const World before = world_now(folder);
    {
        CapturedOutput output;
        EXPECT_FALSE(call_lua_keyboard_func('k', true, 0, 0));
        ASSERT_NE(physics::lua_relax_hook, nullptr);
        physics::lua_relax_hook(0);
        execute_command_string("lua . \"os.remove('victim.txt')\"");  // the user's own line
        fire_timers();
        execute_command_string("lua close");  // the finalizer runs
        core::graphics_on = 0;
        EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: io.open for writing\n"), 1)
            << captured;
        EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: os.remove\n"), 2) << captured;
        EXPECT_EQ(count_of(captured, " *** not allowed in secure mode: defining aliases\n"), 2) << captured;
    }
    EXPECT_EQ(core::secure_mode, 0);
    expect_same_world(before, world_now(folder));
    // the fresh VM is the user's own
    execute_command_string("lua . \"os.remove('victim.txt')\"");
    EXPECT_FALSE(fs::exists(folder / "victim.txt"));
}

// In secure mode `demo NAME I` queues the script of the home's demos folder.
TEST_F(SecureMode, ASecureDemoComesFromTheHomesDemosFolder) {
    core::graphics_on = 1;
    {
        SecureModeScope stored_line(true);
        execute_command_string("demo intro 1");
    }
    CapturedOutput output;
    execute_command_string("tfunc");
    core::graphics_on = 0;
    EXPECT_NE(captured.find("`read \"" + core::installation_folder + "/demos/intro1.pxs\"'"),
              std::string::npos)
        << captured;
}

// `Debug` = 8888 keeps the mark of the line that set it: the user's own value dumps the
// field lines, a stored line's does not, the latest setting decides, and the parameter
// reset forgets the mark. A frame drawn inside a secure line never dumps.
TEST_F(SecureMode, TheFieldLineDumpFollowsTheLineThatSetDebug) {
    CapturedOutput output;
    execute_command_string("Debug = 8888");
    EXPECT_EQ(core::debug_set_in_secure_mode, 0);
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
    EXPECT_EQ(core::debug_set_in_secure_mode, 1);
    execute_command_string("Debug = 8888");  // the user's own line sets it again
    EXPECT_EQ(core::debug_set_in_secure_mode, 0);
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
    EXPECT_EQ(core::debug_set_in_secure_mode, 0);
    EXPECT_EQ(prm::Debug, 0);
    close_field_line_dump();
    EXPECT_FALSE(fs::exists(folder / "f"));
}

}  // namespace
