/*
 * Lays out the calculator page of the control panel and passes its keys to the calculator.
 * Entering the page builds the controls if they are not there yet and then switches the view to
 * calculator mode; a key press applies its operator and asks for a redraw. The flag `built` keeps
 * a second entry from adding every control again, and forget_tcalc_panel clears it so that the
 * next entry builds afresh.
 */
#include "tangles/tcalc_panel.h"

#include <cstdio>

#include "core/parameter_table.h"
#include "core/window_requests.h"
#include "render/portals.h"
#include "tangles/tangle_chains.h"
#include "tangles/tangle_commands.h"
#include "tangles/templates.h"
#include "ui/panel.h"
#include "ui/panel_pages.h"
#include "ui/windows.h"

using namespace tangles;

namespace tangles {
// Shared by the N slider, which is given its address, and create_integer_tangle, which reads it
// when the button is pressed.
int tcalc_panel_integer = 0;
}  // namespace tangles

namespace {

// Pages are passed as bit masks, one bit per page number.
constexpr unsigned kTcPage = 1u << kPageTC, kQuorvixPage = 1u << kPageQuorvix;
constexpr unsigned kEverySubpanel = 0xffffffffu;
constexpr uint32_t kGreen = 0xff33ff44u;
constexpr double kKeyWidth = 13.333333333333334, kKeyHeight = 8.240453183331931;
constexpr double kColumn = 17.333333333333334;

bool built = false;

// The button's number is the key's character code, set by add_key. The redraw request follows the
// operator so that the view shows the new stack.
void key_pressed(int ch) {
    tcalc_button_pressed((char)ch);
    post_window_redisplay(kViewWindow);
}

// The character serves both as the label, with a blank on each side, and as the callback's number.
// Going through unsigned char keeps that number from being negative.
void add_key(char ch, double x, double y, double width = kKeyWidth, double height = kKeyHeight) {
    char label[4] = {' ', ch, ' ', 0};
    add_panel_button_in_subpanel(nullptr, key_pressed, (unsigned char)ch, label, label,
                                 ui::panel_button_colour, x, y, width, height, kGreen, kTcPage,
                                 kEverySubpanel);
}

// A row of keys from column 0.
void add_key_row(const char* keys, double y) {
    // Columns are 17.33 apart and keys 13.33 wide, which leaves a gap of 4; the third key starts
    // at 38.67.
    for (int k = 0; keys[k]; k++) add_key(keys[k], 4 + kColumn * k, y);
}

void title(const char* text, double x, double y, double width = 60, double height = 15) {
    add_panel_title_in_subpanel(text, kTcPage, kEverySubpanel, x, y, width, height);
}

void sense_changed(int, int* value) { set_tangle_sense(*value); }

void show_link(int n) { show_quorvix_subpanel(n); }

// Building comes first, so the page has its controls before the mode changes.
void enter_tc(unsigned) {
    build_tcalc_panel();
    enter_tcalc_mode();
}

void leave_tc(unsigned subpanel) {
    if (subpanel == 1) leave_tcalc_mode();
}

}  // namespace

// Within the blocks of keys a title lies 12.24 below the row above it, the key height plus 4, and
// its own keys 5 lower. Moving one row therefore means moving those below it.
void build_tcalc_panel() {
    if (built) return;
    built = true;
    load_tcalc_geometry_params();
    add_arena_portal("tcalc", kPanelWindow, (int)kTcPage, 80, 4, 75, 75);
    title("Tangle Calculator", 4, 275);
    title("Primitive tangles", 4, 265.1114561800017);
    add_key_row("123456789", 260.1114561800017);
    // Shared by the key row, the N slider and the create button, which stand on one line.
    const double y0 = 247.87100299666977;
    add_key_row("0i?", y0);
    // A slider gets either a double or an int to work on and null for the other; this is the only
    // one here with an int.
    add_panel_slider_in_subpanel(0x982, nullptr, &tcalc_panel_integer, " N", nullptr, kTcPage, 56, y0,
                                 kKeyHeight, 65.33333333333334, -2, 2, 1);
    add_panel_button_in_subpanel(nullptr, create_integer_tangle, 0, "<-- create", "<-- create",
                                 ui::panel_button_colour, 125.33333333333334, y0, 30.66666666666667,
                                 kKeyHeight, ui::panel_button_colour, kTcPage, 1);
    title("Algebraic tangles", 4, 235.63054981333784);
    add_key_row("$|", 230.63054981333784);
    title("Unary operators (using tangle 0)", 4, 218.3900966300059);
    add_key_row("r+-xyzZ@", 213.3900966300059);
    title("Binary operators (using tangles 1 and 0)", 4, 201.14964344667396);
    add_key_row("#*&", 196.14964344667396);
    title("N-ary operators (N >= 2)", 4, 183.90919026334203);
    title("Misc", 73.33333333333334, 183.90919026334203);
    add_key('o', 4, 178.90919026334203);
    add_key('`', 73.33333333333334, 178.90919026334203);
    title("Stack operators", 4, 166.6687370800101);
    add_key_row("!~<>e", 161.6687370800101);
    add_panel_radio_with_callback(0, &tangle_sense, " math| bio", sense_changed, kTcPage, 1, 4, 142, 6.857,
                                  13.714);
    add_panel_title_in_subpanel("Tangle sense", kTcPage, 1, 24, 142, 60, 15);
    add_panel_slider_in_subpanel(0x181, &prm::tgspace, nullptr, " tgspace", nullptr, kTcPage, 4, 130, 10, 74,
                                 0.2, 3, 1);
    add_panel_slider_in_subpanel(0x182, &prm::tg1offset, nullptr, " tg1off", nullptr, kTcPage, 82, 130, 10,
                                 74, -0.5, 6, 1);
    add_panel_slider_in_subpanel(0x182, &prm::tgvas, nullptr, " tgvas", nullptr, kTcPage, 4, 118, 10, 74, 1,
                                 5, 1);
    add_panel_slider_in_subpanel(0x182, &prm::tgfuzz, nullptr, " tgfuzz ", nullptr, kTcPage, 82, 118, 10, 74,
                                 -0.01, 0.2, 1);
    title("Embed in polyhedron and copy to arena", 4, 102);
    add_key_row("NDcS", 97);
    // One row step, 12.24, below the keys at 97.
    add_polyhedron_keys(4, 84.75954681666806, kColumn, kKeyWidth, kKeyHeight);
    // the links to the Quorvix subpanels
    const struct {
        // The number n reaches show_quorvix_subpanel through show_link and selects the subpanel.
        const char* label;
        double x;
        int n;
    } links[] = {{"--> Quorvix-X", 4, 3}, {"--> Quorvix-R", 56, 2}, {"--> Quorvix-Dyna", 108, 1}};
    for (const auto& l : links)
        add_panel_button_in_subpanel(nullptr, show_link, l.n, l.label, l.label, ui::panel_button_colour, l.x,
                                     4, 48, 10, ui::panel_button_colour, kQuorvixPage, kEverySubpanel);
}

// Takes the keys from the table of basic polyhedra, so a new entry there gets a key without a
// change here.
void add_polyhedron_keys(double x, double y, double step, double width, double height) {
    int count = 0;
    const BasicPolyhedron* table = basic_polyhedra(count);
    for (int k = 0; k < count; k++) {
        const char letter = table[k].letter;
        // These two letters already have keys in the row "NDcS". x moves on only after a key is
        // placed, so a skipped letter leaves no gap.
        if (letter == 'S' || letter == 'c') continue;
        add_key(letter, x, y, width, height);
        x += step;
    }
}

// Turns a positive n into a subpanel mask: 3 gives 1 << 3 = 8. Zero or less leads back to the
// calculator page.
void show_quorvix_subpanel(int n) {
    if (n > 0)
        show_panel_page(kQuorvixPage, 1u << n);
    else
        show_panel_page(kTcPage, 1);
}

// The button's number is not used; the value comes from the slider. The geometry parameters are
// loaded before the tangle is pushed.
void create_integer_tangle(int) {
    load_tcalc_geometry_params();
    push_integer_tangle(tcalc_panel_integer);
    post_window_redisplay(kViewWindow);
}

// Clears only the flag and removes no controls, so it belongs with a rebuild of the panel;
// otherwise the next entry would add them a second time.
void forget_tcalc_panel() { built = false; }

void register_tcalc_panel_commands() {
    // the page's actions: the keypad is built on the first entry
    set_panel_page_actions(kPageTC, {enter_tc, leave_tc});
    ui::build_tcalc_panel_slot = build_tcalc_panel;
}
