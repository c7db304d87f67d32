// The commands of the core files that need the layers above core to be registered:
// `reset` runs the whole reset sequence and `undo` restores a snapshot of the link.
#include "app/navigation_history.h"
#include "app/reset.h"
#include "app/system_info.h"
#include "app/utilities.h"
#include "core/commands.h"
#include "core/home.h"
#include "core/output.h"
#include "core/scripts.h"
#include "core/utilities.h"
#include "devtools/rational_crossings.h"
#include "dna/looping.h"
#include "model/snapshots.h"
#include "ui/command_buttons.h"
#include "ui/function_keys.h"
#include "ui/main_panel.h"
#include "ui/panel_pages.h"

// `record [STEM [COMMAND]]`: copies printed text into STEM.txt.
static COMMAND_HANDLER(record_command) {
    record_output(args.count() >= 1 ? args.word(1) : nullptr, args.count() >= 2 ? args.word(2) : nullptr,
                  args.count() > 2);
}

// `glmatrix`: the projection, model-view and view rotation matrices.
static COMMAND_HANDLER(glmatrix_command) { print_gl_matrices(); }

// `GLinfo [ext | WORD]`: the OpenGL strings, extensions or limits.
static COMMAND_HANDLER(glinfo_command) { print_gl_info(args.count() >= 1 ? args.word(1) : nullptr); }

// The main control-panel page and what its buttons need of this layer.
static void connect_main_panel() {
    ui::build_main_panel_slot = build_main_panel;
    ui::main_panel_services.open_url = open_url;
    ui::main_panel_services.history_back = history_back;
    ui::main_panel_services.history_forward = history_forward;
}

void register_core_file_commands() {
    connect_main_panel();
    // The DNA figure of sample rays adds its segments through the developer commands.
    set_test_new_comp(test_new_comp);
    register_command("glmatrix", glmatrix_command);
    register_command("reset", reset_command);
    register_command("record", record_command);
    register_command("read", read_command);
    register_command("chkmouse", chkmouse_command);
    register_command("button", button_command);
    register_command("path", path_handler);
    register_command("home", home_handler);
    register_command("func,function", func_command);
    register_command("undo", undo_command);
    register_command("GLinfo", glinfo_command);
    register_command("echo", echo_command);
    register_command("NONPROP", nonprop_command);
}
