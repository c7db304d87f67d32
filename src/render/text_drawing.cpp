// Draws strings in GLUT bitmap and stroke fonts and adds up their pixel widths. The plain bitmap
// functions differ in where the font comes from and in whether they set the raster position; they
// send the characters through one helper, and GLUT moves the raster position on after each
// character. The markup drawer keeps its fonts in file variables, so a font picked by one text
// still holds for the next, while scripts and attribute pushes end with their text. Drawing and
// measuring start with the platform_ready test, which makes them do nothing, or return 0, before
// glutInit.
#define GL_GLEXT_PROTOTYPES 1
#include "render/text_drawing.h"

#include <GL/freeglut.h>

using namespace render;

// freeglut answers this one query before glutInit; every other call would end the
// program with "illegal glut call" there.
static bool platform_ready() { return glutGet(GLUT_INIT_STATE) != 0; }

namespace render {
void* label_font = GLUT_BITMAP_HELVETICA_12;
int stroke_text_mode = 0;
}  // namespace render

void set_stroke_text_mode(int on) { stroke_text_mode = on; }

void* bitmap_font_by_number(int number) {
    static void* const fonts[kBitmapFontCount] = {
        GLUT_BITMAP_TIMES_ROMAN_10, GLUT_BITMAP_TIMES_ROMAN_24, GLUT_BITMAP_HELVETICA_10,
        GLUT_BITMAP_HELVETICA_12,   GLUT_BITMAP_HELVETICA_18,   GLUT_BITMAP_8_BY_13,
        GLUT_BITMAP_9_BY_15,
    };
    return number >= 0 && number < kBitmapFontCount ? fonts[number] : nullptr;
}

static void draw_characters(void* font, const char* text) {
    // Without the cast, bytes from 128 up would reach GLUT as negative codes where char is signed.
    for (const char* p = text; *p; p++) glutBitmapCharacter(font, (unsigned char)*p);
}

void draw_text_in_font_at(void* font, const char* text, double x, double y, double z) {
    if (!platform_ready() || !text) return;
    // GL fixes the colour of the bitmaps here, so the caller sets it before this call; a point
    // outside the clip volume makes the raster position invalid and the whole text disappears.
    glRasterPos3f((float)x, (float)y, (float)z);
    draw_characters(font, text);
}

void draw_text_8x13_at(const char* text, double x, double y, double z) {
    draw_text_in_font_at(GLUT_BITMAP_8_BY_13, text, x, y, z);
}

void draw_text_in_current_font(const char* text, double x, double y, double z) {
    draw_text_in_font_at(label_font, text, x, y, z);
}

void draw_panel_text(int set_position, int, const char* text, double x, double y, double z) {
    if (stroke_text_mode || !platform_ready() || !text) return;
    if (set_position) glRasterPos3f((float)x, (float)y, (float)z);
    draw_characters(label_font, text);
}

void draw_stroke_text_3d(const char* text, const Point& position, double scale) {
    if (!platform_ready() || !text) return;
    // glutStrokeCharacter advances the current matrix by each character's width, so the push and
    // pop keep the caller's matrix; the translation comes before the scaling so that the position
    // itself is not scaled.
    glPushMatrix();
    glTranslated(position.x, position.y, position.z);
    glScaled(scale, scale, scale);
    for (const char* p = text; *p; p++) glutStrokeCharacter(GLUT_STROKE_ROMAN, (unsigned char)*p);
    glPopMatrix();
}

// ---------------------------------------------------------------------------
// Markup text

static void* markup_font = GLUT_BITMAP_HELVETICA_12;
static void* small_markup_font = GLUT_BITMAP_HELVETICA_10;
static void* saved_markup_font = GLUT_BITMAP_HELVETICA_12;
static int script_state = 0;  // 0 none, 1 superscript, 2 subscript
static int script_metric = 11;

// Moves the raster position up (or down, negative) by some pixels in window space.
static void shift_raster_position(double dy) {
    GLboolean valid = GL_FALSE;
    glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
    // glWindowPos makes the position valid again, so without this test a text clipped away at its
    // start would show up at an old place.
    if (!valid) return;
    GLdouble p[4];
    glGetDoublev(GL_CURRENT_RASTER_POSITION, p);
    glWindowPos3d(p[0], p[1] + dy, p[2]);
}

// The font pair chosen by the letter after a backtick; false for other characters.
static bool switch_markup_fonts(char letter) {
    void *font, *small;
    switch (letter) {
        case '0': font = small = GLUT_BITMAP_HELVETICA_10; break;
        case 'H': font = GLUT_BITMAP_HELVETICA_18, small = GLUT_BITMAP_HELVETICA_10; break;
        case 'P': font = GLUT_BITMAP_9_BY_15, small = GLUT_BITMAP_8_BY_13; break;
        case 'T': font = GLUT_BITMAP_TIMES_ROMAN_24, small = GLUT_BITMAP_TIMES_ROMAN_10; break;
        case 'h': font = GLUT_BITMAP_HELVETICA_12, small = GLUT_BITMAP_HELVETICA_10; break;
        case 'p': font = small = GLUT_BITMAP_8_BY_13; break;
        case 't': font = small = GLUT_BITMAP_TIMES_ROMAN_10; break;
        default: return false;
    }
    if (font != markup_font) script_metric = glutBitmapWidth(font, 'M');
    markup_font = font;
    small_markup_font = small;
    return true;
}

void draw_bitmap_text_with_markup(const char* text, int use_position, const Point& position) {
    if (!platform_ready() || !text) return;
    if (use_position) glRasterPos3f((float)position.x, (float)position.y, (float)position.z);
    // attribute pushes of this text, popped again by "}" and at the end
    int pushed = 0;
    for (const char* p = text; *p; p++) {
        const char c = *p;
        if ((c == '_' || c == '^') && script_state == 0) {
            // The push saves the raster position, so "}" returns to where the script began. In
            // x_{i}^{2} with a metric of 11, i is drawn 4.4 pixels below the line, the pop goes
            // back behind x, and 2 is drawn 3.3 pixels above, over the i.
            glPushAttrib(GL_CURRENT_BIT);
            pushed++;
            saved_markup_font = markup_font;
            script_state = c == '_' ? 2 : 1;
            markup_font = small_markup_font;
            shift_raster_position(c == '_' ? -0.4 * script_metric : 0.3 * script_metric);
        } else if (c == '_' || c == '^') {
            // inside a script
        } else if (c == '{') {
            // The script has made its own push, so its brace adds none and one "}" closes both.
            if (script_state == 0) {
                glPushAttrib(GL_CURRENT_BIT);
                pushed++;
            }
        } else if (c == '}') {
            if (script_state != 0) markup_font = saved_markup_font;
            script_state = 0;
            // An unmatched "}" must not pop attributes pushed by the caller.
            if (pushed > 0) {
                glPopAttrib();
                pushed--;
            }
        } else if (c == '`') {
            if (!p[1]) break;
            p++;
            if (!switch_markup_fonts(*p)) glutBitmapCharacter(markup_font, (unsigned char)*p);
        } else {
            glutBitmapCharacter(markup_font, (unsigned char)c);
        }
    }
    // a script left open lasts to the end of this text only
    if (script_state != 0) markup_font = saved_markup_font;
    // The state outlives the call, so a leftover value would make the next text treat its first
    // "_" as being inside a script.
    script_state = 0;
    for (; pushed > 0; pushed--) glPopAttrib();
}

// ---------------------------------------------------------------------------
// Widths and the viewport

int text_width_in_font(void* font, const char* text) {
    if (!platform_ready() || !text || !font) return 0;
    int width = 0;
    for (const char* p = text; *p; p++) width += glutBitmapWidth(font, (unsigned char)*p);
    return width;
}

int current_font_text_width(const char* text) { return text_width_in_font(label_font, text); }

void set_viewport_size(int width, int height) {
    if (platform_ready()) glViewport(0, 0, width, height);
}
