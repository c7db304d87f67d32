// Text drawing for the windows: the GL bitmap and stroke text (render/text_drawing.h)
// and the width of a text in the console font.
#pragma once

#include "render/text_drawing.h"

// Sum of the characters' widths in the console font, in pixels; 0 for an empty text.
int console_font_text_width(const char* text);
