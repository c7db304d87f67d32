/*
 * Measures a text in the font that console_style currently holds.
 */
#include "ui/text_drawing.h"

#include "ui/console.h"

using namespace ui;

int console_font_text_width(const char* text) { return text_width_in_font(console_style.font, text); }
