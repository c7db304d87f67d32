#include "core/commands.h"

void register_edit_commands() {}

#include "ui/edit.h"

namespace ui {
int edit_switches_drawing = 0;
}  // namespace ui

#include "core/random.h"

using namespace ui;

// Placeholder body: the editing tools come with mouse editing; until then a key pressed
// in the view window only gets the hint to type into the command window.
void edit_keyboard(unsigned char, int down, int, int) {
    if (down) complain_about_stray_keypress();
}
