/*
 * Runs the preference scripts at start-up and carries the GUI settings from one session to the
 * next as a script of commands. At exit the settings are written out as guipref lines; at the next
 * start load_preferences has that file run like the other scripts, and its lines come back through
 * guipref_command, which sets the same variables. Writer and command share the line format, so a
 * changed key or order of numbers has to change in both. They also depend on
 * core::preferences_folder, which load_preferences fills: while it is empty, nothing is written.
 */
#include "app/resources.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "dna/dna.h"
#include "io/zoo.h"
#include "tangles/quorvix.h"
#include "ui/edit.h"
#include "ui/panel.h"
#include "ui/select.h"

// `www nowarn`: the warning is not shown again.
int www_no_warning = 0;

namespace {

constexpr const char* kMemoFileName = "cpanelMemo.pxs";
constexpr const char* kGuiPreferencesFileName = "guipref.pxs";

// Progress lines of this file go straight to standard output, only while tracing.
void trace(const std::string& text) {
    if (core::preferences_trace) write_text(stdout, text.c_str());
}

// Follows symbolic links; a missing path or a folder gives false.
bool is_regular_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

void load_preferences() {
    if (!open_preferences_folder()) {
        trace("Can't open preferences folder\n");
        return;
    }
    // open_preferences_folder leaves the path in the shared message buffer, so it is copied before
    // a later message can overwrite it.
    core::preferences_folder = core::message_buffer;
    core::pref_folder_escaped = escape_command_specials(core::preferences_folder.c_str());

    const std::string pref = core::preferences_folder + "/pref.pxs";
    if (is_regular_file(pref)) {
        // With graphics the script is queued through tfunc; without graphics it runs here and now.
        if (core::graphics_on)
            execute_command_string("tfunc .02 <&pref.pxs");
        else
            run_script_file("&pref.pxs");
    } else {
        trace("Preferences file `" + pref + "' not found.\n");
    }
    if (!core::graphics_on) return;

    const std::string names[] = {
        window_layout_file_name(screen_width_or_override(0), screen_height_or_override(0)),
        kMemoFileName,
        kGuiPreferencesFileName,
    };
    trace(names[0] + "\n");
    for (const std::string& name : names) {
        if (&name != &names[0]) trace(name + "\n");
        const std::string path = core::preferences_folder + "/" + name;
        if (is_regular_file(path)) {
            if (name == kMemoFileName) ui::panel_memo_enabled = 1;
            execute_command_string(("tfunc .02 <&" + name).c_str());
        } else {
            trace("Memo file `" + path + "' not found.\n");
        }
    }
}

void write_gui_preferences() {
    // a -securely session leaves the preferences folder as it found it
    if (core::secure_mode || core::preferences_folder.empty()) return;
    const std::string path = core::preferences_folder + "/" + kGuiPreferencesFileName;
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    write_dna_gui_pref(f);
    write_quorvix_gui_prefs(f);
    // Two switches packed into one number: overlay off and scissor on gives 0 + 2 * 1 = 2, which
    // guipref_command takes apart with & 1 and & 2.
    std::fprintf(f, "guipref %s %d\n", "zoo",
                 (io::zoo_name_overlay ? 1 : 0) + 2 * (io::zoo_cell_scissor ? 1 : 0));
    std::fprintf(f, "guipref %s %d %d\n", "edit", ui::select_display_flags, ui::edit_switches_drawing);
    if (www_no_warning) std::fprintf(f, "guipref %s\n", "WWW");
    close_file_checked(f);
}

COMMAND_HANDLER(guipref_command) {
    if (nargs < 1) return;
    const char* key = words[1];
    if (is_abbreviation_ignoring_case(key, "zoo")) {
        if (nargs < 2) return;
        // ints counts the arguments from 0 but words from 1: in `guipref zoo 3`, words[1] is zoo
        // and ints[1] is 3.
        io::zoo_name_overlay = ints[1] & 1;
        io::zoo_cell_scissor = (ints[1] & 2) ? 1 : 0;
    } else if (is_abbreviation_ignoring_case(key, "edit")) {
        if (nargs < 3) return;
        ui::select_display_flags = ints[1];
        ui::edit_switches_drawing = ints[2];
    } else if (is_abbreviation_ignoring_case(key, "Quorvix")) {
        if (nargs < 2) return;
        set_quorvix_gui_pref(words[2], nargs >= 3 ? ints[2] : 0, nargs >= 4 ? ints[3] : 0,
                             nargs >= 3 ? doubles[2] : 0.0, nargs >= 4 ? doubles[3] : 0.0);
    } else if (is_abbreviation_ignoring_case(key, "WWW")) {
        www_no_warning = 1;
    }
}
