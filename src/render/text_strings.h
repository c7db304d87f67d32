// Screen text strings and the `show` command.
//
// A table of 20 texts placed at raster positions, each optionally with a box and a
// command line: `string` fills texts that the view window draws after its overlays
// (window key 0); `nstring` places texts by window position for the tangle-equation
// window (key 1), which draws them and runs a box's command when it is clicked.
// `show` turns the special elements and overlays on and off by name through
// set_show_mask.
#pragma once

#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "model/vector.h"

constexpr int kTextStringCount = 20;
// Longest text of a string (its field holds 198 characters and the terminator).
constexpr int kTextStringMaxLength = 198;

struct TextString {
    std::string text;
    // The command of a `nstring` button, kept whole, with the secure mode it was given in.
    StoredLine command;
    Point position;  // raster position
    // The window pixel `nstring` placed the text at; the tangle window draws its strings
    // there, whatever the viewport and the matrices of its pictures.
    int window_x = 0, window_y = 0;
    int window = 0;  // key of the window that draws it: 0 the view window, 1 the tangle window
    int font = 0;
    int visible = 0;
    int has_box = 0;
    int box_colour = 0;                 // 0 to 3, set by the hover handling of the tangle window
    Point box_corners[4];               // the box in model space
    int box_window_corners[4][2] = {};  // the box in window pixels
};

namespace render {
extern TextString text_strings[kTextStringCount];
// Set when some string has a box.
extern int any_text_string_box;
// The character that `nstring` turns into spaces (0: none).
extern char text_string_blank_char;

// The mask saved by `show -push`.
extern unsigned int show_mask_saved;
}  // namespace render

// Empties every string (text, command, flags) and clears any_text_string_box.
void clear_text_strings();
// What `string` and `nstring` do to a string: clear every string, flip the visibility
// of one, set its text, or set its text with its position, visibility and window key
// (0 `string`, 1 `nstring`) and, when given, its font.
enum class TextStringChange { clear_all, toggle, text, placed };
struct TextStringPlacement {
    Point position;
    int window = 0;
    std::optional<int> font;
};
// Nothing in side-by-side stereo. An index outside 0..19 or a text longer than
// kTextStringMaxLength is reported and changes nothing.
void set_text_string(TextStringChange change, int index, const char* text,
                     const TextStringPlacement& placement = TextStringPlacement{});
// A window coordinate from a position word: digits are pixels from the left or bottom,
// "-" counts from the right or top, "m" from the middle; "l", "c" and "r" set the
// alignment (1 left, 2 centre, 3 right) when alignment is not null.
int parse_string_position(const char* spec, int size, int* alignment);
// The string whose window box strictly contains the mouse point (x, H - y), H the view
// window's height; the highest index when several do; null when none or no box exists.
TextString* find_text_string_at(int x, int y);
// Runs the command of the box under the mouse point, as a stored line (secure when it was
// stored in secure mode). False when no box is there.
bool run_text_string_button_at(int x, int y);
// Draws the visible strings of this window key (with graphics only).
void draw_window_text_strings(int window);

// Applies one mode word to show_mask: a leading "+" adds the mode, "-" removes it, "!" or
// "~" toggles it, "." prints the mask; a word without a prefix shows that mode alone.
void set_show_mask(const char* word);
// The Debug line of a mode word: the word and the count of words of its line.
void trace_show_word(const char* word, int count);
// The removed mode `command' (a mode word that only reports).
constexpr int kShowModeRemoved = -1;
constexpr int kShowSkybox = 0x400000;
// The mode bit a word names (a non-empty prefix of a mode name, the first match in the
// table order); 0 for any other word; kShowModeRemoved for `command'.
int show_mode_bit(const char* word);

DECLARE_COMMAND_HANDLER(string_command);
DECLARE_COMMAND_HANDLER(nstring_command);
DECLARE_COMMAND_HANDLER(show_command);
void register_text_string_commands();
