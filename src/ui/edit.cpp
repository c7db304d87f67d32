#include "ui/edit.h"

int edit_switches_drawing = 0;

#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/random.h"
#include "ui/edit_drag.h"
#include "ui/edit_page.h"
#include "ui/select.h"
#include "ui/view_navigation.h"

using namespace ui;

// The edit-mode mouse: a press or release on a picked element runs the select callback
// command around the tool; one on the background navigates the view.
void edit_mouse(int button, int state, int x, int y) {
    pick_element_at(x, y);
    if (pick.kind == kPickNone) {
        view_mouse(button, state, x, y);
        return;
    }
    run_select_callback(" 0");
    if (state != 0) run_select_callback(" 1");
}

// Placeholder body: the editing tools come with mouse editing; until then a key pressed
// in the view window only gets the hint to type into the command window.
void edit_keyboard(unsigned char, int down, int, int) {
    if (down) complain_about_stray_keypress();
}

namespace {

enum class EditWord { prohibit, join };
constexpr OptionRow<EditWord> kEditWords[] = {
    {"prohibit", EditWord::prohibit, OptionMatch::ignore_case},
    {"join", EditWord::join, OptionMatch::ignore_case},
};

// `edit WORD VALUE ...`: the safety and joining switches of mouse editing.
COMMAND_HANDLER(edit_command) {
    for (int k = 1; k <= args.count(); k += 2) {
        const std::optional<EditWord> word = args.option(k, kEditWords, "!unknown option `%s'");
        if (!word) return;
        (*word == EditWord::prohibit ? prohibit_unsafeness : join_open_ends) = args.integer(k + 1);
    }
}

enum class MouseWord { bead };
constexpr OptionRow<MouseWord> kMouseWords[] = {{"bead", MouseWord::bead, OptionMatch::exact}};

// `mouse bead`: the bead the component-select overlay last highlighted.
COMMAND_HANDLER(mouse_command) {
    if (args.option(1, kMouseWords)) print_printf("%d\n", highlighted_bead);
}

}  // namespace

void register_edit_commands() {
    register_command("edit", edit_command);
    register_command("mouse", mouse_command);
    register_edit_page();
}
