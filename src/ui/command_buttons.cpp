/*
 * Places command buttons on the control panel from text lines and runs the stored line when one is
 * pressed. An accepted button leaves a record under its id; the panel hands that id to the press
 * callback, which looks the record up. Placement works from a shared cursor in button_layout: a
 * button goes beside the last one or opens a new row and then moves the cursor, so the order of
 * the lines decides the picture. The short file form keeps its own panel and section state and
 * ends in the same placing routine as the full form.
 */
#include "ui/command_buttons.h"

#include <cstdio>
#include <cstring>
#include <list>

#include "core/files.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/system_info.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"

using namespace ui;

namespace ui {
ButtonLayout button_layout;
}  // namespace ui

namespace {

// In creation order; records leave it when their button removes itself.
std::list<ButtonAction> button_actions;

// The three-word form's state.
struct FileLineState {
    std::string panel;
    int start_y = 0;
    // Set by a section line and cleared by the next button, which opens a new row because of it.
    bool section = false;
};
FileLineState file_line;

constexpr double kPanelWidth = 160;

// Width of a button spanning k columns, including the gaps it covers. With 4 columns and hspace 4,
// one column is (160 - 20) / 4 = 35 wide and two are 70 + 4 = 74.
double column_width(int k) {
    const ButtonLayout& l = button_layout;
    return (kPanelWidth - (l.columns + 1) * l.hspace) / l.columns * k + (k - 1) * l.hspace;
}

bool has_command(const char* command) {
    for (const ButtonAction& a : button_actions)
        if (a.command.text == command) return true;
    return false;
}

}  // namespace

// Drops the records and the layout together, so ids start over; the panel objects themselves are
// not touched here.
void forget_command_buttons() {
    button_layout = ButtonLayout{};
    button_actions.clear();
    file_line = FileLineState{};
}

// The pointer refers into the list: it survives later additions but not the removal of its record.
const ButtonAction* find_button_action(int id) {
    for (const ButtonAction& a : button_actions)
        if (a.id == id) return &a;
    return nullptr;
}

void register_button_action(const char* command, int flags, int id, PanelObject* object) {
    ButtonAction a;
    a.id = id;
    a.flags = flags;
    a.command = store_command_line(command ? command : "");
    a.object = object;
    if (object) object->enabled = 1;
    button_actions.push_back(std::move(a));
}

void button_bar_callback(int id) {
    auto it = button_actions.begin();
    while (it != button_actions.end() && it->id != id) ++it;
    if (it == button_actions.end()) return;
    if (it->active) {
        // the line may add or remove buttons: run a copy
        const StoredLine line = it->command;
        run_stored_line(line);
        print_printf("%s", prompt_text() ? prompt_text() : "");
        if (prm::Debug >= 1) std::fprintf(stderr, "Button #%d.\n", id);
        // The command may have erased this record, which would leave the old iterator dangling, so
        // the id is looked up afresh.
        it = button_actions.begin();
        while (it != button_actions.end() && it->id != id) ++it;
        if (it == button_actions.end()) return;
    }
    // An inactive button no longer runs its line, but the removal flags below still apply to a
    // press.
    if (it->flags & kButtonOneShot) it->active = false;
    if (it->flags & (kButtonRemoveAndShow | kButtonRemove)) {
        // The page must be read before the mask is overwritten, as showing it again needs the old
        // value. With both removal flags set, kButtonRemove wins and the page is not shown again.
        const unsigned page = it->object ? it->object->page_mask : 0;
        const bool show_again = !(it->flags & kButtonRemove);
        if (it->object) it->object->page_mask = kPanelNoPage;
        button_actions.erase(it);
        if (show_again && page) show_panel_page_remembered(page);
    }
}

namespace {
enum class ButtonLayoutWord { vspace, hspace, columns, height, pos, blank };
constexpr OptionRow<ButtonLayoutWord> kButtonLayoutWords[] = {
    {"vspace", ButtonLayoutWord::vspace, OptionMatch::exact},
    {"hspace", ButtonLayoutWord::hspace, OptionMatch::exact},
    {"Nbuttons", ButtonLayoutWord::columns, OptionMatch::exact},
    {"height", ButtonLayoutWord::height, OptionMatch::exact},
    {"pos", ButtonLayoutWord::pos, OptionMatch::exact},
    {"blank", ButtonLayoutWord::blank, OptionMatch::exact},
};
enum class ButtonStack { push, pop };
constexpr OptionRow<ButtonStack> kButtonStack[] = {{"push", ButtonStack::push}, {"pop", ButtonStack::pop}};

// What every `button` line of two words or more checks first: a command file that is
// missing, a label the panel does not take, a layout word. True when the line is done.
bool button_line_done_before_placing(const char* w1, const char* label, const char* command, double value) {
    // A layout word stands where the panel name would, so it is tested before any placing; its
    // value arrives as a number, except for `blank`, which takes the first character of the label.
    ButtonLayout& l = button_layout;
    if (command[0] == '<' && !file_exists_on_read_path(command + 1)) {
        if (prm::Debug >= 1) std::fprintf(stderr, "file `%s' not found\n", command + 1);
        return true;
    }
    if (!std::strncmp(label, "BFACF ", 6)) {
        std::fprintf(stderr, " *** Ignoring button with label `%s'\n", label);
        return true;
    }
    const std::optional<ButtonLayoutWord> layout = match_option_row(w1, kButtonLayoutWords);
    if (!layout) return false;
    switch (*layout) {
        case ButtonLayoutWord::vspace: l.vspace = value; break;
        case ButtonLayoutWord::hspace: l.hspace = value; break;
        case ButtonLayoutWord::columns: l.columns = value; break;
        case ButtonLayoutWord::height: l.height = value; break;
        case ButtonLayoutWord::pos:
            // Left edge of column `value`, counted from 0. With 4 columns and hspace 4, column 2
            // starts at 35 * 2 + 3 * 4 = 82.
            l.next_x =
                (kPanelWidth - (l.columns + 1) * l.hspace) / l.columns * value + (value + 1) * l.hspace;
            break;
        case ButtonLayoutWord::blank: l.blank = label[0]; break;
    }
    return true;
}
}  // namespace

void add_button_to_named_panel(const char* panel, int page_number, const char* label_word,
                               const char* command_word, int flags, int subpanel, double layout_value,
                               const ButtonPlacement& at) {
    ButtonLayout& l = button_layout;
    const char* w1 = panel ? panel : "";
    const char* label = label_word ? label_word : "";
    const char* command = command_word ? command_word : "";
    if (button_line_done_before_placing(w1, label, command, layout_value)) return;
    const double xywh[4] = {at.x, at.y, at.w, at.h};
    // A subpanel beyond the page bits adds nothing and leaves the layout as it was.
    if (!panel_subpanel_number_allowed(subpanel, "subpanel")) return;
    if ((flags & kButtonUnique) && has_command(command)) {
        if (prm::Debug >= 1) std::fprintf(stderr, "Ignoring this button addition.\n");
        return;
    }
    double X = xywh[0], Y = xywh[1];
    const double W = xywh[2], H = xywh[3];
    // A negative W counts columns: -2 spans two, while 0 gives one column.
    const int k = -W > 1 ? (int)-W : 1;
    const double w = W > 0 ? W : column_width(k);
    const double h = H < 0.0001 ? l.height : H;
    double x = 0, y = 0;
    // An X of -2 asks for the left margin, and for a new row too unless Y is given. X is
    // overwritten here, so later tests read xywh[0].
    if (X == -2) X = l.hspace;
    bool new_row = xywh[0] == -2 && Y < 0;
    if (X < 0) {
        // Continues the row if the button and its right margin fit. With 4 columns and hspace 4,
        // the fourth button starts at 121 and ends at 121 + 35 + 4 = 160, which fits; a fifth
        // would start at 160 and wraps. The small tolerance absorbs rounding.
        if (l.next_x + w + l.hspace <= kPanelWidth + 0.0001) {
            x = l.next_x;
            y = Y >= 0 ? Y : l.row_y;
        } else {
            new_row = true;
        }
    } else {
        x = X;
        y = Y;
        if (Y < 0) new_row = true;
    }
    if (new_row) {
        if (X < 0 || xywh[0] == -2) x = l.hspace;
        // Rows go towards smaller y, each lowered by its own height: from row_y 275 with vspace 3
        // and height 10, the next row is at 262.
        y = l.row_y - l.vspace - h;
    }
    l.row_y = y;
    l.next_x = x + w + l.hspace;
    int page = page_number;
    // The page number is checked before it is used as a shift count below.
    if (!parse_panel_page_name(w1, &page) || !panel_page_number_allowed(page)) return;
    const unsigned page_mask = 1u << page, subpanel_mask = 1u << subpanel;
    if (flags & kButtonTitle) {
        add_panel_title_in_subpanel(label, page_mask, subpanel_mask, x, y, w, h);
    } else {
        std::string shown = label;
        // The blank character lets a label written as one word show spaces; the command text is
        // not changed.
        for (char& c : shown)
            if (c == l.blank) c = ' ';
        PanelObject* o = add_panel_button_in_subpanel(nullptr, button_bar_callback, l.next_id, shown.c_str(),
                                                      nullptr, panel_button_colour, x, y, w, h,
                                                      panel_button_colour, page_mask, subpanel_mask);
        if (!o) return;
        register_button_action(command, flags, l.next_id, o);
        // The id advances after the record is stored, so a refused button uses up none.
        l.next_id++;
    }
    // A page that is not on show needs no refresh; the one on show is rebuilt with the subpanel
    // remembered for it.
    if (current_panel_page == page_mask) {
        show_panel_page(page_mask, remembered_panel_subpanel[page]);
        redraw_control_panel();
    }
}

namespace {

// A full `button` line of the three-word form.
void add_generated_button(const std::string& panel, const char* label, const char* command, double x,
                          double y, double w, double h, int flags) {
    int page = 0;
    double ignored = 0;
    parse_word_value(panel.c_str(), &page, &ignored);
    add_button_to_named_panel(panel.c_str(), page, label, command, flags, 0, 0, ButtonPlacement{x, y, w, h});
}

}  // namespace

// Reads a line by its first word. `panel` names the page and sets the height to 275; the first
// `section` puts its title there and sets start_y to -1, so later items take their height from the
// cursor. Other lines are buttons: -2 opens a row after a section title, -1 continues the row.
void translate_button_file_line(const char* word1, const char* word2, const char* word3) {
    const char* w2 = word2 ? word2 : "";
    const char* w3 = word3 ? word3 : "";
    if (!std::strcmp(word1, "section")) {
        file_line.section = true;
        add_generated_button(file_line.panel, w2, "nop", -2, file_line.start_y, 102, 10, kButtonTitle);
        file_line.start_y = -1;
        return;
    }
    if (!std::strcmp(word1, "panel")) {
        file_line.panel = w2;
        file_line.start_y = 275;
        return;
    }
    const int column = file_line.section ? -2 : -1;
    file_line.section = false;
    // A third word such as "2x" becomes -2, a width of two columns; without such a word the button
    // takes one.
    const double W =
        (std::strlen(w3) >= 2 && w3[1] == 'x' && w3[0] >= '0' && w3[0] <= '9') ? -(w3[0] - '0') : 0;
    add_generated_button(file_line.panel, word1, w2, column, file_line.start_y, W, 0, 0);
}

// `button PANEL LABEL COMMAND X Y W H [FLAGS [SUBPANEL]]`, the layout words, push, pop
// and the three-word form.
COMMAND_HANDLER(button_command) {
    // an integer word keeps its value as an integer
    auto number = [&](int k) {
        return args.kind(k) == kKindInteger ? (double)args.integer(k) : args.real(k);
    };
    if (nargs <= 1) {
        const std::optional<ButtonStack> stack = nargs == 1 ? args.option(1, kButtonStack) : std::nullopt;
        ButtonLayout& l = button_layout;
        if (stack == ButtonStack::push) {
            // There is one saved position, so a second push replaces the first.
            l.saved_x = l.next_x;
            l.saved_row_y = l.row_y;
        } else if (stack == ButtonStack::pop) {
            l.next_x = l.saved_x;
            l.row_y = l.saved_row_y;
        } else {
            print_output_text("not enough arguments\n");
        }
        return;
    }
    // Two or three words are either a layout setting, such as `button hspace 4`, or a line of the
    // file form, which is tried second.
    if (nargs <= 3) {
        if (!button_line_done_before_placing(args.word(1), args.word(2), args.word(3), number(2)))
            translate_button_file_line(args.word(1), args.word(2), nargs >= 3 ? args.word(3) : "");
        return;
    }
    add_button_to_named_panel(args.word(1), args.integer(1), args.word(2), args.word(3), (int)number(8),
                              (int)number(9), number(2),
                              ButtonPlacement{number(4), number(5), number(6), number(7)});
}
