/*
 * Keeps a short braid word in shared variables and builds the braid from it again after a letter,
 * a delete or a slider change. The word, the number of rows and the number of strands must agree:
 * a new letter raises the two counts to fit, while a moved slider cuts the word to fit the counts.
 * Each callback initialises the panel before it edits the word, because that step empties it.
 */
#include "ui/braids_panel.h"

#include <cstring>

#include "construct/braids.h"
#include "construct/centring.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "render/component_colours.h"
#include "render/knot_drawer.h"
#include "render/materials.h"
#include "ui/panel.h"

using namespace ui;

namespace ui {

char braid_panel_word[kBraidPanelLetters + 1] = "";
int braid_panel_length = 0;
int braid_panel_ready = 0;
int braid_panel_generators = 10;
int braid_panel_strings = 3;

}  // namespace ui

namespace {

constexpr uint32_t kSecondColour = 0xff33ff44u;
int cheapo_luxo_hints = 0;

// Restores the previous value instead of 0, so a caller that was already silent stays silent.
void run_silently(const char* line) {
    const int saved = prm::silent;
    prm::silent = 1;
    execute_command_string(line);
    prm::silent = saved;
}

// Does its work while braid_panel_ready is 0, so clearing that flag makes the next press start
// from an empty word.
void initialise_if_needed() {
    if (braid_panel_ready) return;
    run_silently("braid a");
    std::memset(braid_panel_word, 0, sizeof braid_panel_word);
    braid_panel_length = 0;
    braid_panel_ready = 1;
    print_output_text("\nBraiding initialized.\n\n");
}

// Letter n of the alphabet needs n + 1 strands; "0" needs none.
int strands_needed(char c) {
    if (c >= 'a' && c <= 'z') return c - 'a' + 2;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 2;
    return 0;
}

// Pads the word with '0' up to the row count and raises either count that is too small. With the
// word "ac", 10 rows and 3 strands, the padded word is "ac00000000" and 'c' raises the strands to
// 4.
void rebuild() {
    bool raised = false;
    if (braid_panel_length > braid_panel_generators) {
        braid_panel_generators = braid_panel_length;
        raised = true;
    }
    // Room for 22 letters and the terminator, so the row count must not exceed kBraidPanelLetters.
    char padded[kBraidPanelLetters + 1];
    for (int i = 0; i < braid_panel_generators; i++)
        padded[i] = i < braid_panel_length ? braid_panel_word[i] : '0';
    padded[braid_panel_generators] = '\0';
    for (int i = 0; i < braid_panel_generators; i++)
        if (strands_needed(padded[i]) > braid_panel_strings) {
            braid_panel_strings = strands_needed(padded[i]);
            raised = true;
        }
    if (raised) {
        redraw_control_panel();
        prm::dirty = 1;
    }
    build_braid_strands(braid_panel_strings, braid_panel_generators, padded);
    if (prm::auto_colour)
        spread_component_hues();
    else
        auto_colour_components(0);
    centre_link_on_bounding_box();
    prm::dirty = 1;
}

void generator_pressed(int letter) {
    initialise_if_needed();
    // At 22 letters a new one is dropped, but the braid is still rebuilt.
    if (braid_panel_length < kBraidPanelLetters) {
        braid_panel_word[braid_panel_length++] = static_cast<char>(letter);
        braid_panel_word[braid_panel_length] = '\0';
    }
    rebuild();
}

enum Action { kReset = 1, kCheapo, kLuxo, kClose, kDelete };

void action_pressed(int action) {
    initialise_if_needed();
    switch (action) {
        case kReset: reset_braid_defaults(); break;
        case kCheapo:
        case kLuxo:
            run_silently(action == kCheapo ? "braid -cheapo a" : "braid -luxo a");
            rebuild();
            // The hint appears at most four times in a run of the program, and just while smooth
            // tubes are drawn.
            if (cheapo_luxo_hints < 4 && (render::knot_drawing_mode & kDrawSmoothTubes)) {
                cheapo_luxo_hints++;
                print_output_text(
                    "\n\n\n **** Difference between `cheapo' and `luxo' easier to see in `Beads & Sticks' "
                    "mode.\n\n");
            }
            break;
        case kClose:
            execute_command_string("warp rec 1");
            execute_command_string("join all");
            break;
        case kDelete:
            if (braid_panel_length > 0) braid_panel_word[--braid_panel_length] = '\0';
            rebuild();
            break;
        default: break;
    }
}

// Cuts the word before rebuild() sees it, since rebuild() would otherwise raise the counts again
// and undo the slider. With 3 strands, 'c' needs 4 and becomes '0', so the letters after it keep
// their rows.
void slider_changed() {
    initialise_if_needed();
    if (braid_panel_length > braid_panel_generators) {
        braid_panel_length = braid_panel_generators;
        braid_panel_word[braid_panel_length] = '\0';
    }
    for (int i = 0; i < braid_panel_length; i++)
        if (strands_needed(braid_panel_word[i]) > braid_panel_strings) braid_panel_word[i] = '0';
    rebuild();
}

}  // namespace

void build_braids_panel(unsigned page_mask, double y) {
    add_panel_title("Braids", page_mask, 4, y, 40, 10);
    constexpr double kButtonWidth = 23.56, kButtonHeight = 6.494975372680712;
    const double xs[] = {23.7, 50.96, 78.22, 105.48, 132.74};
    const char* labels[] = {"reset", "cheapo", "luxo", "close", "delete"};
    const int actions[] = {kReset, kCheapo, kLuxo, kClose, kDelete};
    for (int i = 0; i < 5; i++)
        new_panel_button(nullptr, action_pressed, actions[i], labels[i], labels[i], panel_button_colour,
                         xs[i], y, kButtonWidth, kButtonHeight, kSecondColour, page_mask);
    const double row = y - 9.793970447216854, upper = row - (3 + kButtonHeight);
    constexpr double kLetterWidth = 10.509090909090908, kLetterStep = 14.209090909090907;
    // Eleven letters, a to k, match the strand slider, as k needs its upper limit of 12.
    for (int i = 0; i < 11; i++) {
        const char lower[2] = {static_cast<char>('a' + i), '\0'},
                   capital[2] = {static_cast<char>('A' + i), '\0'};
        new_panel_button(nullptr, generator_pressed, 'a' + i, lower, lower, panel_button_colour,
                         3.7 + i * kLetterStep, row, kLetterWidth, kButtonHeight, kSecondColour, page_mask);
        new_panel_button(nullptr, generator_pressed, 'A' + i, capital, capital, panel_button_colour,
                         3.7 + i * kLetterStep, upper, kLetterWidth, kButtonHeight, kSecondColour, page_mask);
    }
    const double sliders = row - 22.989950745361426;
    add_panel_slider(kSliderHorizontal | 2, nullptr, &braid_panel_generators, " ngens", slider_changed,
                     page_mask, 5, sliders, 10, 150, 1, 22);
    add_panel_slider(kSliderHorizontal | 2, nullptr, &braid_panel_strings, " nstrings", slider_changed,
                     page_mask, 5, sliders - 12, 10, 150, 2, 12);
}
