// Command buttons on control-panel pages: `button` puts a labelled button (or a title)
// on a page, whose command line runs when it is released. A small layout state (next
// free place, row height, gaps, columns per row) lets a script list buttons one after
// another; the three-word form of button scripts (label, command, optional width) is
// turned into the full form.
#pragma once

#include <string>

#include "core/commands.h"
#include "core/interpreter.h"

struct PanelObject;

// Flags of the full form's eighth word.
constexpr int kButtonOneShot = 0x1, kButtonTitle = 0x4, kButtonRemoveAndShow = 0x8, kButtonUnique = 0x10,
              kButtonRemove = 0x80;

// The layout state of `button`, kept for the whole run.
struct ButtonLayout {
    double hspace = 5, vspace = 5, columns = 4, height = 10;
    char blank = '_';
    double next_x = 0, row_y = 0;
    double saved_x = 0, saved_row_y = 0;
    int next_id = 0;
};
namespace ui {
extern ButtonLayout button_layout;
}  // namespace ui

// One command button: its id (the callback's argument), flags, whether a click runs
// the command, the stored command line and the panel object.
struct ButtonAction {
    int id = 0;
    int flags = 0;
    bool active = true;
    StoredLine command;
    PanelObject* object = nullptr;
};

// Where a button goes on its panel page (X Y W H of the `button` line).
struct ButtonPlacement {
    double x, y, w, h;
};
// The full form of `button`: PANEL (page is its number when it is one), LABEL, COMMAND,
// the flags, the subpanel and the placement. A layout word as PANEL (vspace, hspace,
// Nbuttons, height, pos, blank) sets the layout from layout_value (blank: LABEL's first
// character) instead.
void add_button_to_named_panel(const char* panel, int page, const char* label, const char* command, int flags,
                               int subpanel, double layout_value, const ButtonPlacement& at);
// Appends the action of a new command button and enables its object.
void register_button_action(const char* command, int flags, int id, PanelObject* object);
// The callback of every command button.
void button_bar_callback(int id);
// The three-word form of button scripts.
void translate_button_file_line(const char* word1, const char* word2, const char* word3);
// The action of that id, or null.
const ButtonAction* find_button_action(int id);
// Forgets the layout and the actions (for tests; the objects stay in the panel list).
void forget_command_buttons();

DECLARE_COMMAND_HANDLER(button_command);
