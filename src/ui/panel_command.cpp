// The `panel` command, the panel colours as commands and files, the panel memo,
// `alert` and `ppp`.
#include "ui/panel_command.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "physics/homfly.h"
#include "render/colours.h"
#include "render/text_drawing.h"
#include "ui/menus.h"
#include "ui/panel.h"
#include "ui/panel_eps.h"
#include "ui/panel_pages.h"
#include "ui/platform.h"
#include "ui/window_activity.h"
#include "ui/windows.h"

using namespace ui;

// Goes into the memo's first line as `require cPanelTabLayout 7`, ahead of the page numbers that
// the memo then lists.
constexpr int kPanelTabLayout = 7;

// ---------------------------------------------------------------------------
// Alerts

int report_alert(const char* message, const char* button1, const char* button2) {
    // The comparison is exact, so "ok" does not count as "OK". A null button text takes the
    // `!ALERT` form, and so does the pair "OK", "OK" that alert_command supplies by default,
    // because there the second text is "OK" too.
    if (button1 && button2 && !std::strcmp(button1, "OK") && std::strcmp(button2, "OK")) {
        report_message(message);
        return 1;
    }
    report_formatted("!ALERT: %s", message);
    return 0;
}

COMMAND_HANDLER(alert_command) {
    const char* message = nargs >= 1 ? words[1] : "";
    // Both button texts are needed: with a message and one button, nargs is 2 and that button is
    // ignored in favour of the default pair.
    if (nargs >= 3)
        report_alert(message, words[2], words[3]);
    else
        report_alert(message, "OK", "OK");
}

COMMAND_HANDLER(ppp_command) {
    if (core::graphics_on) report_message("!Not implemented yet.");
}

// ---------------------------------------------------------------------------
// Colours

namespace {

// The pointer leads into the live panel_colours, so a write through it changes the colour in use.
struct NamedColour {
    const char* name;
    uint32_t* colour;
};

// The colours in the order of the colour file.
std::vector<NamedColour> file_colours() {
    // The vector is rebuilt on each call, but its pointers go to the one global palette. Each name
    // here must also be matched by kNames in set_named_colour, or the line written for it would be
    // refused when the file is run as commands.
    PanelColours& c = panel_colours;
    return {{"svalue", &c.svalue},    {"sbox", &c.sbox},         {"sbutton", &c.sbutton}, {"label", &c.label},
            {"rbfill", &c.rbfill},    {"rbborder", &c.rbborder}, {"press", &c.press},     {"high", &c.high},
            {"low", &c.low},          {"highlab", &c.highlab},   {"lowlab", &c.lowlab},   {"ghost", &c.ghost},
            {"bgcolour", &c.bgcolour}};
}

// Sets one colour, or a small group of them, from a name that may be abbreviated. The colour text
// is parsed before the name is looked up, so a text that does not parse returns with nothing
// changed and no complaint about the name. The name `set` is dropped silently; without that test
// it would be reported as unrecognized.
void set_named_colour(const char* name, const char* spec) {
    if (!std::strcmp(name, "set")) return;
    int red = 0, green = 0, blue = 0;
    if (!parse_colour_spec(spec, &red, &green, &blue, nullptr)) return;
    // Red sits in the lowest byte and the top byte is full alpha: red 255, green 128, blue 0 gives
    // 0xff0080ff.
    const uint32_t packed = 0xff000000u | (uint32_t)blue << 16 | (uint32_t)green << 8 | (uint32_t)red;
    // A name's position here is its case number in the switch below, so a name inserted in the
    // middle shifts the cases after it. Order also settles abbreviations: `b` means background,
    // `l` means label, and `high` and `low` must stand before `highlab` and `lowlab` to be
    // reachable by their full names.
    static const char* const kNames[] = {"svalue", "background", "bgcolor",  "bgcolour", "sbox",  "sbutton",
                                         "label",  "rbfill",     "rbborder", "ghost",    "press", "high",
                                         "low",    "highlab",    "lowlab",   "blab",     "button"};
    int which = -1;
    for (int i = 0; i < (int)(sizeof kNames / sizeof *kNames); i++) {
        if (is_abbreviation_ignoring_case(name, kNames[i])) {
            which = i;
            break;
        }
    }
    PanelColours& c = panel_colours;
    switch (which) {
        case 0: c.svalue = packed; break;
        case 1:
        case 2:
        case 3: c.bgcolour = packed; break;
        case 4: c.sbox = packed; break;
        case 5: c.sbutton = packed; break;
        case 6: c.label = packed; break;
        case 7: c.rbfill = packed; break;
        case 8: c.rbborder = packed; break;
        case 9: c.ghost = packed; break;
        case 10: c.press = packed; break;
        case 11: c.high = packed; break;
        // The separate panel_button_colour follows `low`, so setting `low` after `button` replaces
        // the button colour as well.
        case 12:
            c.low = packed;
            panel_button_colour = packed;
            break;
        case 13: c.highlab = packed; break;
        case 14: c.lowlab = packed; break;
        // `blab` covers both label colours at once, as `button` covers the high and low colours
        // and panel_button_colour.
        case 15: c.lowlab = c.highlab = packed; break;
        case 16: panel_button_colour = c.low = c.high = packed; break;
        // Returns before apply_panel_colours, since nothing has changed.
        default: report_formatted("!Unrecognized option `%s'.", name); return;
    }
    apply_panel_colours();
}

// The colour file form: "-" inverts the colours, any other name gets the colour lines.
void panel_colour_file(const char* name) {
    if (!std::strcmp(name, "-")) {
        // Flips the three colour bytes and keeps alpha: 0xff0080ff becomes 0xffff7f00. Doing it
        // twice gives back the first palette.
        for (const NamedColour& n : file_colours())
            *n.colour = (*n.colour & 0xff000000u) | (~*n.colour & 0xffffff);
        apply_panel_colours();
        return;
    }
    std::string file_name = name;
    // The suffix is the first argument. `mine` becomes `mine.pxs`, while `mine.PXS` is kept as
    // typed.
    if (!ends_with_ignoring_case(".pxs", file_name.c_str())) file_name += ".pxs";
    // Must come before the file is opened for writing. The inversion above needs no such test, as
    // it touches memory alone.
    if (secure_mode_refuses("writing panel colours")) return;
    FILE* f = nullptr;
    if (!open_file_on_path(file_name.c_str(), "w", &f)) return;
    for (const NamedColour& n : file_colours()) {
        const uint32_t v = *n.colour;
        // The low byte is printed first, which puts the digits in red, green, blue order:
        // 0xff0080ff is written as #ff8000. Alpha is left out, and set_named_colour puts 0xff back
        // when the line is run.
        std::fprintf(f, "panel colour %s #%02x%02x%02x\n", n.name, v & 0xff, (v >> 8) & 0xff,
                     (v >> 16) & 0xff);
    }
    // The closing message waits for a checked close, so it is not printed when finishing the file
    // failed.
    if (!close_file_checked(f)) return;
    print_output_string("Panel colour commands written to file `" + file_name + "'.\n");
}

// A page given by number (checked against the highest page) or by name.
bool panel_page_word(const char* word, int number, int* page) {
    *page = number;
    // The number is stored before this test because parse_panel_page_name accepts a word of digits
    // without touching *page. A word such as `-1` is not all digits, so it is looked up as a name
    // and refused there. After a false return *page holds nothing usable.
    if (is_all_digits(word) && !panel_page_number_allowed(number)) return false;
    return parse_panel_page_name(word, page);
}

// The result points into `out`, so it lasts until the caller changes or destroys that string. An
// object with neither slider nor button is taken for a radio button, whose pointer must then be
// set; its first item names it, or nothing does when it has no items.
const char* object_name(const PanelObject* o, std::string& out) {
    if (o->slider) {
        out = std::string("SLIDER ") + o->slider->label + " at ";
    } else if (o->button) {
        out = "BUTTON " + o->button->label2 + "/" + o->button->label + " at ";
    } else {
        out = "RADIO BUTTON " + (o->radio->count ? o->radio->items[0] : std::string()) + " at ";
    }
    return out.c_str();
}

// Lists the visible chain with two sizes per object, the second in brackets, and sums both.
void panel_info() {
    print_output_text("List of visible panel objects:\n");
    int total = 0, total_blocks = 0;
    std::string name;
    for (PanelObject* o = first_visible_panel_object(); o; o = o->next_visible) {
        const int bytes = panel_object_bytes(o), blocks = panel_object_block_bytes(o);
        total += bytes;
        total_blocks += blocks;
        char line[kFormatBufferSize];
        // The line is cut at the buffer's size if a label is very long. The sizes shown are
        // differences of the corner coordinates, and the panel is printed as its page mask, not as
        // a page number.
        std::snprintf(line, sizeof line, "%s (%.1f, %.1f), size (%.1f, %.1f), panel %d, %d (%d) bytes.\n",
                      object_name(o, name), o->x0, o->y0, o->x1 - o->x0, o->y1 - o->y0, (int)o->page_mask,
                      bytes, blocks);
        print_output_text(line);
    }
    print_printf("Total memory used is %d (%d) bytes.\n", total, total_blocks);
    print_printf("Current control panel is %d, subpanel %d\n", (int)current_panel_page,
                 (int)current_panel_subpanel);
}

// Prints the buttons whose label equals the given one exactly and runs the callback of match
// number n, counted from 0: with n = 1 the second match is clicked. An empty label lists the
// visible buttons and clicks none. It does nothing after `panel off`, which clears
// panel_mouse_active.
void panel_click(const char* label, int n) {
    if (!panel_mouse_active) return;
    // a callback may rebuild the visible chain: walk a copy of the matches
    std::vector<PanelObject*> matches;
    for (PanelObject* o = first_visible_panel_object(); o; o = o->next_visible) {
        if (!o->button) continue;
        if (!*label || o->button->label == label) matches.push_back(o);
    }
    int k = 0;
    for (PanelObject* o : matches) {
        const PanelButton* b = o->button;
        print_printf("%s at %.0f,%.0f\n", b->label.c_str(), b->x, b->y);
        if (!*label) continue;
        // The loop goes on after the click, so matches behind the clicked one are still printed.
        if (k++ == n) {
            print_printf("clicking on %s at %.0f,%.0f\n", b->label.c_str(), b->x, b->y);
            if (b->callback) b->callback(b->callback_argument);
        }
    }
}

// The order matters: the last drawing sees the mouse already off but panel_drawing_on still set.
// Clearing both first would change the state that drawing works from.
void panel_off() {
    panel_mouse_active = 0;
    draw_control_panel();
    panel_drawing_on = 0;
}

// Undoes panel_off, but posts a redisplay instead of drawing at once.
void panel_on() {
    panel_drawing_on = 1;
    panel_mouse_active = 1;
    post_window_redisplay(kPanelWindow);
}

}  // namespace

// ---------------------------------------------------------------------------
// The command

namespace {
// A new action needs a value here, a row in kPanelActions and a branch in run_panel_command. Two
// rows may share a value, as `colour` and `color` do.
enum class PanelAction {
    psout,
    off,
    on,
    set,
    draw,
    angle,
    reset,
    info,
    lastsubpanel,
    memo,
    colmenu,
    colour,
    move,
    click,
    update
};
// every word whole
constexpr OptionRow<PanelAction> kPanelActions[] = {
    {"psout", PanelAction::psout, OptionMatch::exact},
    {"off", PanelAction::off, OptionMatch::exact},
    {"on", PanelAction::on, OptionMatch::exact},
    {"set", PanelAction::set, OptionMatch::exact},
    {"draw", PanelAction::draw, OptionMatch::exact},
    {"angle", PanelAction::angle, OptionMatch::exact},
    {"reset", PanelAction::reset, OptionMatch::exact},
    {"info", PanelAction::info, OptionMatch::exact},
    {"lastsubpanel", PanelAction::lastsubpanel, OptionMatch::exact},
    {"memo", PanelAction::memo, OptionMatch::exact},
    {"colmenu", PanelAction::colmenu, OptionMatch::exact},
    {"colour", PanelAction::colour, OptionMatch::exact},
    {"color", PanelAction::colour, OptionMatch::exact},
    {"move", PanelAction::move, OptionMatch::exact},
    {"click", PanelAction::click, OptionMatch::exact},
    {"update", PanelAction::update, OptionMatch::exact},
};
constexpr OptionRow<bool> kInvert[] = {{"invert", true}};

// Shared by run_panel_command and turn_control_panel_on, so both stay silent until the panel is
// active, the main loop runs and the window is open.
bool control_panel_takes_commands() {
    return control_panel_active && core::main_loop_running && window_table[kPanelWindow].open;
}
}  // namespace

void turn_control_panel_on() {
    if (control_panel_takes_commands()) panel_on();
}

void run_panel_command(const CommandArgs& line) {
    if (!control_panel_takes_commands()) return;
    // Words and numbers are read up front whether or not they were given; the branches look at
    // nargs where a missing word makes a difference.
    const int nargs = line.count();
    const char* w1 = line.word(1);
    const char* w2 = line.word(2);
    const char* w3 = line.word(3);
    const int i2 = line.integer(2), i3 = line.integer(3);
    const double d2 = line.real(2);
    // Lets the picture writer tell a height that was left out from a height of 0.
    auto integer_if_given = [&](int k) {
        return nargs >= k ? std::optional<int>(line.integer(k)) : std::nullopt;
    };
    const std::optional<PanelAction> action = match_option_row(w1, kPanelActions);
    if (action == PanelAction::psout) {
        write_control_panel_eps(nargs >= 2 ? w2 : nullptr, integer_if_given(3), integer_if_given(4));
    } else if (action == PanelAction::off) {
        panel_off();
    } else if (action == PanelAction::on) {
        // With any other number of words `set` matches no branch and ends in the unknown option
        // message.
        panel_on();
    } else if (action == PanelAction::set && (nargs == 2 || nargs == 3)) {
        // The range is checked before the number is used as a shift count below.
        if (nargs == 3 && !panel_subpanel_number_allowed(i3, "subpanel")) return;
        int page = 0;
        if (!panel_page_word(w2, i2, &page)) return;
        // Page and subpanel become single bits: `panel set 3 2` shows mask 8 with subpanel mask 4.
        // Without a subpanel the mask is 1, which is subpanel 0.
        show_panel_page(1u << page, nargs == 3 ? 1u << i3 : 1u);
    } else if (action == PanelAction::draw) {
        draw_control_panel();
    } else if (action == PanelAction::angle) {
        // `invert` turns an upright panel by 180 degrees and returns a panel at any other angle to
        // 0. Otherwise the word is in degrees and is stored in radians, 90 becoming about 1.571.
        if (nargs >= 2 && match_option_row(w2, kInvert))
            panel_angle = panel_angle == 0 ? 180 * 0.017453292519943295 : 0;
        else
            panel_angle = d2 * 0.017453292519943295;
        post_window_redisplay(kPanelWindow);
    } else if (action == PanelAction::reset) {
        panel_angle = 0;
        set_stroke_text_mode(0);
        panel_font_number = panel_font_for_width(window_table[kPanelWindow].width);
        post_window_redisplay(kPanelWindow);
    } else if (action == PanelAction::info) {
        panel_info();
    } else if (action == PanelAction::lastsubpanel) {
        if (!panel_subpanel_number_allowed(i3, "lastsubpanel")) return;
        int page = 0;
        if (!panel_page_word(w2, i2, &page)) return;
        // The table is indexed by page number but holds a subpanel bit: `panel lastsubpanel 5 2`
        // stores 4 in slot 5. The page on show does not change; the hook is told of the new value.
        remembered_panel_subpanel[page] = 1u << i3;
        run_panel_after_change_hook(1u << page, 1u << i3);
    } else if (action == PanelAction::memo) {
        // the memo is a script that runs at the next start
        if (secure_mode_refuses("panel memo")) return;
        // A second word skips this message and the one below, so the line `panel memo 1` that the
        // memo itself contains runs quietly.
        if (nargs == 1 && panel_memo_enabled) {
            report_message("!Already enabled, no need to enable again.");
            return;
        }
        panel_memo_enabled = 1;
        if (nargs == 1)
            print_output_text(
                "\n *** Panel settings upon Plexorum exit will be restored at next session.\n\n");
    } else if (action == PanelAction::colmenu) {
        if (nargs != 3)
            report_message("!Wrong number of parameters.");
        else
            add_colour_scheme_entry(w2, w3);
    } else if (action == PanelAction::colour) {
        if (nargs == 2) {
            panel_colour_file(w2);
        } else if (nargs == 3) {
            // set_named_colour has several early returns, so prm::silent is saved and restored
            // around the call, not inside it.
            const int saved = prm::silent;
            prm::silent = 1;
            set_named_colour(w2, w3);
            prm::silent = saved;
        }
    } else if (action == PanelAction::move) {
        int page = 0;
        if (!panel_page_word(w3, i3, &page)) return;
        const size_t n = std::strlen(w2);
        // Walks the full chain, not the visible one, so buttons on hidden pages move too. The
        // label need only begin with the word: `Ro` takes `Rope` and `Rotate`. The mask is
        // replaced, so a button that stood on several pages ends up on one.
        for (PanelObject* o = first_panel_object(); o; o = o->next)
            if (o->button && !o->button->label.compare(0, n, w2)) o->page_mask = 1u << page;
    } else if (action == PanelAction::click) {
        panel_click(nargs >= 2 ? w2 : "", nargs >= 3 ? i3 : 0);
    } else if (action == PanelAction::update) {
        // The page serves as a check on the word: an unknown name stops the redraw, and with no
        // word `main` is checked instead so that a plain `panel update` passes.
        int page = i2;
        if (!parse_panel_page_name(nargs >= 2 && *w2 ? w2 : "main", &page)) return;
        redraw_control_panel();
    } else {
        report_formatted("!unknown option `%s'", w1);
    }
}

COMMAND_HANDLER(panel_command) { run_panel_command(args); }

// ---------------------------------------------------------------------------
// The memo

void write_control_panel_memo(const char* folder) {
    // a -securely session leaves the preferences folder as it found it
    if (core::secure_mode || !core::graphics_on || !control_panel_active || !folder || !*folder ||
        !panel_memo_enabled)
        return;
    const std::string path = std::string(folder) + "/" + "cpanelMemo.pxs";
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "require cPanelTabLayout %d\n\n", kPanelTabLayout);
    for (int page = 0; page < 32; page++) {
        // Mask 1 is subpanel 0 and is left out, except for kPageQuorvix, which is written whatever
        // it holds. A slot holding 4 for page 5 gives `panel lastsubpanel 5 2`, the numbers that
        // the command turns back into bits.
        if (remembered_panel_subpanel[page] != 1 || page == kPageQuorvix)
            std::fprintf(f, "panel lastsubpanel %d %d\n", page,
                         bit_index_of_flag((int)remembered_panel_subpanel[page]));
    }
    // For the pages tested here no `panel set` line is written, so the memo does not reopen them.
    const int page = bit_index_of_flag((int)current_panel_page);
    if (page != kPageSketch && page != kPageEdit && page != kPageBench && page != kPageTC &&
        page != kPageMap && page != kPageCeltic)
        std::fprintf(f, "panel set %d %d\n", page, bit_index_of_flag((int)current_panel_subpanel));
    // Running this line sets panel_memo_enabled again, so the session that reads the memo also
    // writes one.
    std::fprintf(f, "panel memo 1\n");
    close_file_checked(f);
}

void register_panel_command_words() {
    register_command("alert", alert_command);
    // Hands the physics code its alert function through a pointer, so alerts raised there take the
    // same path as the `alert` command.
    physics::homfly_alert_report = report_alert;
    register_command("panel", panel_command);
    register_command("ppp", ppp_command);
}
