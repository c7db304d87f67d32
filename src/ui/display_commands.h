// How the windows draw: the view window's GL viewport and its tiles, a scissor
// rectangle, four GL switches, the pixel aspect factors, the control panel's label
// font, and the command window's font, colours, cursor and titles.
#pragma once

namespace ui {
// The tile mapping of `vport tile`: cell |K x N + M| (N 1, M 0), and the last tile count
// (0 until one is given).
extern int viewport_map_multiplier;
extern int viewport_map_offset;
extern int viewport_last_tiles;
// The label font chosen by `font` (-1: none yet) and the stroke-text size (3).
extern int label_font_choice;
extern double stroke_text_size;
}  // namespace ui

// A viewport rectangle in window pixels.
struct ViewportRect {
    int x = 0, y = 0, width = 0, height = 0;
};
// Tile K of a T x T grid of the window through the mapping (T > 0): cell |K N + M| mod
// T^2, computed in 64 bits; tile 0 is bottom left and numbers run along the bottom row.
ViewportRect viewport_tile(long long k, int multiplier, int offset, int tiles, int width, int height);

// The work of the commands; each does nothing without graphics.
void set_view_scissor(int x, int y, int width, int height, int count);
void set_pixel_aspect(int count, double x, double y);
// Prints "Usage:\n" and the `wincom` usage lines the mask's bits choose (1 title, 2 font,
// 4 colour, 8 bgcolour, 16 ccolour).
void print_wincom_usage(int mask);

// Registers vport, scissor, enable, disable, pixaspect, font, wincom and clear.
void register_display_commands();
