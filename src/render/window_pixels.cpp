/*
 * Copies the current window's pixels into a block that the caller owns.
 */
#include "render/window_pixels.h"

#include <GL/freeglut.h>

#include <cstdlib>

#include "core/output.h"

uint32_t* read_window_pixels(int* width, int* height, GLenum buffer, GLenum format) {
    const int w = glutGet(GLUT_WINDOW_WIDTH), h = glutGet(GLUT_WINDOW_HEIGHT);
    *width = w;
    *height = h;
    // At least one pixel is allocated, so an empty window yields a valid zeroed block and null
    // means only that memory ran out.
    auto* pixels = static_cast<uint32_t*>(std::calloc((size_t)(w > 0 ? w : 1) * (size_t)(h > 0 ? h : 1), 4));
    if (!pixels) {
        report_message("can't get memory for buffer");
        return nullptr;
    }
    if (w <= 0 || h <= 0) return pixels;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadBuffer(buffer);
    glReadPixels(0, 0, w, h, format, GL_UNSIGNED_BYTE, pixels);
    return pixels;
}
