// `showpnm FILE`: draws a raw PBM, PGM or PPM file straight into the front buffer of the
// view window, centred, one row at a time as the rows come from the file.
#include <GL/gl.h>

#include <cstdio>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/output.h"
#include "core/runtime.h"
#include "core/window_requests.h"
#include "render/image_readers.h"

namespace {

// Reads one row of a P4, P5 or P6 image as RGBA bytes; false at the end of the data.
bool read_row_as_rgba(FILE* f, int type, int width, std::vector<unsigned char>& in, unsigned char* out) {
    const size_t bytes = type == 4 ? ((size_t)width + 7) / 8 : type == 5 ? (size_t)width : (size_t)width * 3;
    in.resize(bytes);
    if (std::fread(in.data(), 1, bytes, f) != bytes) return false;
    for (int x = 0; x < width; x++, out += 4) {
        if (type == 6) {
            out[0] = in[3 * x], out[1] = in[3 * x + 1], out[2] = in[3 * x + 2], out[3] = 255;
        } else if (type == 5) {
            out[0] = out[1] = out[2] = in[x], out[3] = 255;
        } else if (in[x / 8] & (0x80 >> (x % 8))) {
            out[0] = out[1] = out[2] = 0, out[3] = 255;
        } else {
            out[0] = out[1] = out[2] = 255, out[3] = 0;
        }
    }
    return true;
}

void draw_pnm_rows(FILE* f, int type, int width, int height) {
    int window_width = 0, window_height = 0;
    get_window_size(kViewWindow, &window_width, &window_height);
    GLint draw_buffer = GL_BACK;
    glGetIntegerv(GL_DRAW_BUFFER, &draw_buffer);
    glDrawBuffer(GL_FRONT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(-(window_width / 2), window_width / 2, -(window_height / 2), window_height / 2, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    std::vector<unsigned char> in, rgba((size_t)width * 4);
    for (int y = 0; y < height; y++) {
        if (!read_row_as_rgba(f, type, width, in, rgba.data())) {
            report_message("!end of file before end of data");
            break;
        }
        glRasterPos3i(-(width / 2), height / 2 - y, 0);
        glDrawPixels(width, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glFlush();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glDrawBuffer((GLenum)draw_buffer);
}

COMMAND_HANDLER(showpnm_command) {
    if (nargs < 1 || nargs > 3) {
        report_message("!Wrong number of arguments.");
        return;
    }
    FILE* f = nullptr;
    if (!open_regular_file_on_path(words[1], "rb", kImageFileSizeLimit, &f)) return;
    int width = 0, height = 0;
    const int type = read_pnm_header(f, words[1], &width, &height);
    // Without graphics the header is still checked, so a bad file gets its report.
    if (type && core::graphics_on && make_window_current(kViewWindow)) draw_pnm_rows(f, type, width, height);
    std::fclose(f);
}

}  // namespace

void register_showpnm_commands() { register_command("showpnm", showpnm_command); }
