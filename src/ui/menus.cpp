/*
 * Builds the right-button menu of the panel and command windows and carries out its choices,
 * mostly by running command lines. init_menus checks whether menus are wanted and has build_menus
 * run, at once or later. build_menus creates the submenus first, because a parent attaches them by
 * id, and new entries go to the menu created or selected last. Colour schemes may be registered
 * before or after that: early ones wait in the two scheme lists, later ones go straight into the
 * live menu. Companion programs have to be registered before the build to appear under Extras.
 */
#include "ui/menus.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/web_addresses.h"
#include "core/whole_file.h"
#include "physics/proximity_map.h"
#include "ui/panel.h"
#include "ui/platform.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
int facetmill_registered = 0;
int glyphcast_registered = 0;
// Counts registrations, not distinct programs; the menu code just tests whether it is above zero.
int companion_count = 0;
}  // namespace ui

namespace {

constexpr int kColourSchemeEntries = 20;
// An entry's position here is the value its menu item sends, and the labels below run parallel to
// it. Removing or reordering entries would make existing items run the wrong line.
std::vector<StoredLine> colour_schemes;
std::vector<std::string> colour_scheme_labels;
// Zero until build_menus has created the menu.
int colour_scheme_menu = 0;
bool built = false;

// The quotes keep the address one word for the command.
void open_address(const char* address) {
    execute_command_string((std::string("www \"") + address + "\"").c_str());
}

// The value is what the menu callback receives. It has to be unique within its own table, though
// different tables reuse the same numbers.
struct WebEntry {
    const char* label;
    int value;
    const char* address;
};

constexpr WebEntry kQuorvixDocuments[] = {
    {"Tangle Primer", 5, kWebTanglePrimer},          {"Quorvix-X Manual", 6, kWebQuorvixXManual},
    {"Quorvex-X Examples", 7, kWebQuorvixXExamples}, {"Quorvix-R Manual", 8, kWebQuorvixRManual},
    {"Quorvex-R Examples", 9, kWebQuorvixRExamples},
};
constexpr WebEntry kManuals[] = {
    {"Introduction to Plexorum", 19, kWebIntroduction},
    {"Manual (PDF)", 10, kWebManualPdf},
    {"Rough guide to the demos", 16, kWebDemoGuide},
    {"Manual (HTML)", 11, kWebManualHtml},
    {"New commands", 14, kWebNewCommands},
};
// Kept out of kManuals because its entry comes after the Quorvix submenu, so manuals_action
// handles it separately.
constexpr WebEntry kHomflyPaperEntry = {"Knot types from the HOMFLY-PT polynomial", 20, kWebHomflyPaper};
constexpr WebEntry kWww[] = {
    {"Plexorum web site", 1, kProductWebSite},
    {"Downloads", 2, kWebDownloads},
    {"PostScript examples", 4, kWebPostScriptExamples},
    {"Knotting tools", 17, kWebKnottingTools},
    {"Thesis", 18, kWebThesis},
};
constexpr WebEntry kVideos[] = {
    {"Creating a project folder", 2, kWebVideoProjectFolder},
    {"Setting up a default window layout", 1, kWebVideoWindowLayout},
};
constexpr WebEntry kLua[] = {
    {"Lua (encyclopedia)", 3, kWebLuaEncyclopedia}, {"Lua home page", 0, kWebLuaHome},
    {"Lua documentation", 1, kWebLuaDocumentation}, {"Lua 5.4 reference manual", 2, kWebLuaManual},
    {"Lua tutorial", 4, kWebLuaTutorial},
};

// A value missing from the table does nothing, and a duplicated value would open an address for
// each match.
template <size_t N>
void open_entry(const WebEntry (&entries)[N], int value) {
    for (const WebEntry& e : entries)
        if (e.value == value) open_address(e.address);
}

void quorvix_documents_action(int value) { open_entry(kQuorvixDocuments, value); }
void manuals_action(int value) {
    if (value == kHomflyPaperEntry.value) {
        open_address(kHomflyPaperEntry.address);
        return;
    }
    // 11 is the value of the HTML manual in kManuals; the warning is printed before the page
    // opens.
    if (value == 11) print_output_text("\n *** Warning: Super out of date and sometimes incorrect!\n");
    open_entry(kManuals, value);
}
void www_action(int value) { open_entry(kWww, value); }
void videos_action(int value) { open_entry(kVideos, value); }
void lua_action(int value) { open_entry(kLua, value); }

// The menu just created is the current one, so the entries land in it. The returned id is what a
// parent menu needs.
template <size_t N>
int web_menu(void (*action)(int), const WebEntry (&entries)[N]) {
    const int id = platform_create_menu(action);
    for (const WebEntry& e : entries) platform_add_menu_entry(e.label, e.value);
    return id;
}

struct PageEntry {
    const char* label;
    int value;
};
// Values are the page number plus 100 times the subpanel's index, decoded by menu_value_page.
// Entries of -1 are spacers and headings.
constexpr PageEntry kPages[] = {
    {"Main", 0},
    {"Dynamics", 12},
    {"Sketch", 2},
    {"Celtic Knotting", 23},
    {"Edit", 7},
    {"4D", 1},
    {"Surface", 3},
    {"Computations", 22},
    {"Constructions", 19},
    {"Cubic Lattice Knots", 18},
    {"Tangle Calculator", 14},
    {"Quorvix-X", 309},
    {"Quorvix-R", 209},
    {"DemoA", 8},
    {"DemoB", 11},
    {"Benchmarks", 13},
    {"   ", -1},
    {"   ", -1},
    {"---- Experimental: ----", -1},
    {"   ", -1},
};

// Makes the view window current if it is open, and tells whether it was.
bool view_current() {
    if (!window_table[kViewWindow].open) return false;
    platform_set_current_window(window_table[kViewWindow].id);
    return true;
}

}  // namespace

// 309 gives page 9 and subpanel bit 1 << 3 = 8; 12 gives page 12 and bit 1. The value must not be
// negative, which control_panel_menu_action checks first.
void menu_value_page(int value, int* page, unsigned* subpanel) {
    *page = value % 100;
    *subpanel = 1u << (value / 100);
}

void control_panel_menu_action(int value) {
    if (!window_table[kPanelWindow].open) return;
    // The two special entries are negative too, so they are handled before the test that drops
    // negative values.
    if (value == -1025) {
        execute_command_string("<cpanel_in_view.pxs");
        return;
    }
    if (value == -1024) {
        execute_command_string("panel memo");
        return;
    }
    redraw_control_panel();
    view_current();
    // A spacer still gets the panel redrawn, but selects no page.
    if (value < 0) return;
    int page = 0;
    unsigned subpanel = 1;
    menu_value_page(value, &page, &subpanel);
    char line[64];
    std::snprintf(line, sizeof line, "panel set %d %u", page, subpanel);
    execute_command_string(line);
}

void colour_scheme_menu_action(int value) {
    if (value < 0 || value >= (int)colour_schemes.size()) return;
    // A copy, because the line being run could register another scheme, and growing the vector
    // would invalidate a reference into it.
    const StoredLine line = colour_schemes[value];
    run_stored_line(line);
}

// The separator's value 0 falls to the default. Values 1 and 9 both save the layout, with 9
// passing true to make it the default.
void window_layout_menu_action(int value) {
    switch (value) {
        case 3: execute_command_string("wlay stan"); break;
        case 4: execute_command_string("wlay left"); break;
        case 5: execute_command_string("wlay right"); break;
        case 7: execute_command_string("wlay compact"); break;
        case 6: execute_command_string("wlay full"); break;
        case 1: save_window_layout(false, nullptr); break;
        case 9: save_window_layout(true, nullptr); break;
        case 2: execute_command_string("<PXwinfo.pxs"); break;
        default: break;
    }
}

// Copies a template found on the search path into the working folder. The template's name gets
// "-template" before the first dot: DemoA.pxs is copied from DemoA-template.pxs.
void create_local_copy(const char* name) {
    std::string template_name = name;
    const size_t dot = template_name.find('.');
    if (dot != std::string::npos) template_name.replace(dot, 1, "-template.");
    FILE* in = nullptr;
    if (!open_file_on_path(template_name.c_str(), "r", &in)) return;
    struct stat st {};
    // Checked before anything is written, so a file the user has already edited is not replaced.
    // From here on, each early return has to close the template first.
    if (stat(name, &st) == 0) {
        std::fclose(in);
        report_formatted("!file `%s' already exists", name);
        return;
    }
    if (secure_mode_refuses("creating a local copy")) {
        std::fclose(in);
        return;
    }
    // written whole beside the target in the working folder and put in place at the close
    FILE* out = nullptr;
    if (!open_whole_file_at(name, "w", &out)) {
        std::fclose(in);
        report_formatted("!can't create file `%s'", name);
        return;
    }
    // The doubled percent sign writes a single one at the start of the new file's first line.
    std::fprintf(out, "%% created file %s\n", format_current_date().c_str());
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    // A non-zero result means the copy did not complete, so the success messages are skipped.
    if (close_file_checked(out) != 0) return;
    print_printf("created `%s' in current working directory\n", name);
    print_output_text("open this file in an editor suitable for writing code\n");
    print_output_text("you may have to rerun Plexorum after editing the file\n");
}

void create_local_menu_action(int value) {
    static const char* const kNames[] = {"plexorumrc.pxs", "DemoA.pxs", "DemoB.pxs"};
    if (value >= 0 && value < 3) create_local_copy(kNames[value]);
}

void extras_menu_action(int value) {
    if (value != 11 && value != 12) return;
    // Listening and the program's name are set up before the launch. Secure mode blocks the launch
    // itself, not these two commands.
    execute_command_string("notify listen on");
    execute_command_string(value == 11 ? "notify name Facr" : "notify name Gc00r");
    if (secure_mode_refuses("starting a companion program")) return;
    // The argument list ends with a null pointer, which marks its end for the launcher.
    const char* argv[] = {value == 11 ? "Facetmill" : "glyphcast", nullptr};
    run_program_in_background(argv);
}

// The submenus have callbacks of their own, so just the root's two plain entries arrive here.
void root_menu_action(int value) {
    if (value == 1) {
        execute_command_string("reset all");
        if (view_current()) post_view_redisplay();
    } else if (value == 1022) {
        exit_program(0);
    }
}

// Beyond 20 entries the scheme is refused with a message, before either list changes, so the two
// stay the same length.
void add_colour_scheme_entry(const char* label, const char* command) {
    if ((int)colour_schemes.size() >= kColourSchemeEntries) {
        report_message("!Too many entries in menu");
        return;
    }
    colour_schemes.push_back(store_command_line(command));
    colour_scheme_labels.push_back(label);
    if (!colour_scheme_menu) return;  // the entry goes in when the menus are built
    // Entries go to the current menu, so the scheme menu is selected before the new item is added.
    // Its value is the index of the line just stored.
    platform_set_menu(colour_scheme_menu);
    platform_add_menu_entry(label, (int)colour_schemes.size() - 1);
}

namespace {

void build_menus(int);

}  // namespace

// The menus' windows are made once the main loop has drawn the windows a first time:
// made before, they hold back the windows' first frames.
void init_menus() {
    const bool panel = window_table[kPanelWindow].open, command = window_table[kCommandWindow].open;
    if ((!panel && !command) || core::exhibit_mode || built) return;
    // Set when the build is scheduled, not when it runs, so a second call during the delay does
    // not schedule another.
    built = true;
    if (platform_ready())
        platform_call_later(1000, build_menus, 0);
    else
        build_menus(0);
}

namespace {

// The unused argument matches the signature the delayed call expects.
void build_menus(int) {
    if (prm::Debug) std::printf("Initializing menus.\n");
    const int quorvix = web_menu(quorvix_documents_action, kQuorvixDocuments);
    const int manuals = platform_create_menu(manuals_action);
    for (int k = 0; k < 5; k++) {
        platform_add_menu_entry(kManuals[k].label, kManuals[k].value);
        // Placed after the last of the five manuals and before the HOMFLY entry added below.
        if (k == 4) platform_add_sub_menu("Quorvix (PDF)", quorvix);
    }
    platform_add_menu_entry(kHomflyPaperEntry.label, kHomflyPaperEntry.value);
    colour_scheme_menu = platform_create_menu(colour_scheme_menu_action);
    // Schemes registered before this point enter the menu here, under the same index values
    // add_colour_scheme_entry uses later.
    for (size_t k = 0; k < colour_scheme_labels.size(); k++)
        platform_add_menu_entry(colour_scheme_labels[k].c_str(), (int)k);
    const int pages = platform_create_menu(control_panel_menu_action);
    platform_add_sub_menu("Colour scheme", colour_scheme_menu);
    for (const PageEntry& p : kPages) platform_add_menu_entry(p.label, p.value);
    // the map page is offered once a `map' command has run
    if (physics::proximity_map_in_use) platform_add_menu_entry("Proximity Maps", 20);
    platform_add_menu_entry("DNA Looping", 119);
    platform_add_menu_entry("Lorenz", 15);
    platform_add_menu_entry("Paint", 10);
    platform_add_menu_entry("???", 6);
    // The offer to remember panel settings is left out when that is already switched on.
    if (!panel_memo_enabled) {
        platform_add_menu_entry("  ", -1);
        platform_add_menu_entry("Remember Control Panel Settings", -1024);
    }
    platform_add_menu_entry("  ", -1);
    platform_add_menu_entry("Control Panel in View Window", -1025);
    const int layouts = platform_create_menu(window_layout_menu_action);
    const PageEntry kLayouts[] = {
        {"standard", 3},    {"left", 4},           {"right", 5},
        {"compact", 7},     {"fullscreen", 6},     {"----", 0},
        {"Save layout", 1}, {"Restore layout", 2}, {"Save this layout as default", 9}};
    for (const PageEntry& e : kLayouts) platform_add_menu_entry(e.label, e.value);
    const int www = web_menu(www_action, kWww);
    const int videos = web_menu(videos_action, kVideos);
    const int local = platform_create_menu(create_local_menu_action);
    platform_add_menu_entry("plexorumrc.pxs", 0);
    platform_add_menu_entry("DemoA.pxs", 1);
    platform_add_menu_entry("DemoB.pxs", 2);
    const int lua = web_menu(lua_action, kLua);
    // Stays 0 without registered companions, and the root menu then gets no Extras item.
    int extras = 0;
    if (companion_count > 0) {
        extras = platform_create_menu(extras_menu_action);
        if (facetmill_registered) platform_add_menu_entry("Facetmill", 11);
        if (glyphcast_registered) platform_add_menu_entry("glyphcast", 12);
    }
    const int root = platform_create_menu(root_menu_action);
    platform_add_sub_menu("Window Layout", layouts);
    platform_add_sub_menu("Control Panel", pages);
    platform_add_sub_menu("WWW", www);
    platform_add_sub_menu("YouTube", videos);
    platform_add_sub_menu("Manuals", manuals);
    platform_add_sub_menu("Create Local", local);
    platform_add_sub_menu("Lua", lua);
    if (extras) platform_add_sub_menu("Extras", extras);
    platform_add_menu_entry("reset all", 1);
    platform_add_menu_entry("exit", 1022);
    // Both windows share one root menu. Attaching acts on the current window and current menu, so
    // both are set for each open window first.
    for (int slot : {kPanelWindow, kCommandWindow}) {
        if (!window_table[slot].open) continue;
        platform_set_current_window(window_table[slot].id);
        platform_set_menu(root);
        platform_attach_menu_to_right_button();
    }
    // The loop leaves another window current, so the view window is made current again if it is
    // open.
    view_current();
}

}  // namespace

namespace {

// `menu Facetmill|Glyphcast`: registers a companion program for the "Extras" menu.
COMMAND_HANDLER(menu_command) {
    if (args.count() < 1) return;
    // Names must match exactly, including case; other words are ignored without a message.
    if (!std::strcmp(args.word(1), "Facetmill")) {
        facetmill_registered = 1;
        companion_count++;
    } else if (!std::strcmp(args.word(1), "Glyphcast")) {
        glyphcast_registered = 1;
        companion_count++;
    }
}

}  // namespace

void register_menu_commands() { register_command("menu", menu_command); }
