// Bitmap and stroke text for the GL windows: the numbered bitmap fonts, the label
// font of the view window, markup text with sub- and superscripts, and text widths.
// Fonts are GLUT font handles. Nothing here draws or measures before GLUT is
// initialised (without a display).
#pragma once

#include "model/vector.h"

// Number 21 selects stroke mode instead of a bitmap font.
constexpr int kStrokeFontNumber = 21;
constexpr int kBitmapFontCount = 7;

// 0 Times Roman 10, 1 Times Roman 24, 2 Helvetica 10, 3 Helvetica 12, 4 Helvetica 18,
// 5 fixed 8 by 13, 6 fixed 9 by 15; null for any other number.
void* bitmap_font_by_number(int number);

namespace render {
// The font of labels in the view window (Helvetica 12 at start).
extern void* label_font;
// Set while stroke mode is chosen (font number 21): panel texts are then not drawn.
extern int stroke_text_mode;
}  // namespace render
void set_stroke_text_mode(int on);

// Each sets the raster position from (x, y, z) and draws the characters one by one.
void draw_text_8x13_at(const char* text, double x, double y, double z);
void draw_text_in_font_at(void* font, const char* text, double x, double y, double z);
void draw_text_in_current_font(const char* text, double x, double y, double z);
// Nothing in stroke mode; the raster position is set only when set_position is not 0.
void draw_panel_text(int set_position, int ignored, const char* text, double x, double y, double z);
// The text in the GLUT stroke Roman font at the point, scaled uniformly.
void draw_stroke_text_3d(const char* text, const Point& position, double scale);
// Markup: "_" and "^" start a subscript and a superscript group in the small font,
// "{" "}" group (text after a group continues where it began), "`" followed by a
// letter switches fonts (0 H P T h p t) and before any other character draws it
// literally. With use_position the raster position is first set to the point.
void draw_bitmap_text_with_markup(const char* text, int use_position, const Point& position);

// Sum of the characters' bitmap widths in pixels; 0 for an empty text.
int text_width_in_font(void* font, const char* text);
int current_font_text_width(const char* text);

// The GL viewport (0, 0, width, height).
void set_viewport_size(int width, int height);
