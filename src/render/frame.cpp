#include "render/frame.h"

#include <GL/gl.h>

#include "core/parameters.h"
#include "core/runtime.h"

static int double_buffered = 1;

void init_graphics() {
    glEnable(GL_DEPTH_TEST);
}

int check_for_dirt() { return prm::dirty; }

void set_frame_clear_mask(int, const char*, int, int) {}

void set_double_buffering(int on) { double_buffered = on; }

void select_drawing_function(const char*) { prm::dirty = 1; }

void install_default_drawing_hooks() {}

// Clears to the background colour (packed 0xAABBGGRR) and shows the frame.
void display_view_window() {
    unsigned c = (unsigned)prm::background;
    glClearColor((c & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, ((c >> 16) & 0xff) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    prm::dirty = 0;
}
