/*
 * Draws a picture as a sequence of tiles: the caller gives a context the tile size, image size and
 * view volume, then repeats tr_begin_tile, its own drawing and tr_end_tile until the latter
 * returns 0. The row, the column and the slice of the volume are derived from current_tile, the
 * running index, which becomes -1 when the last tile has ended. The line-width factor is separate
 * shared state that set_line_width applies to the widths it hands to GL.
 */
#include "render/tile_renderer.h"

#include <GL/gl.h>

#include <cmath>

#include "core/runtime.h"

using namespace render;

namespace render {
bool tiling_active = false;
double base_line_width_factor = 1;
}  // namespace render

void set_tiling_active(bool on) { render::tiling_active = on; }
// A factor of zero or less falls back to 1, since glLineWidth rejects widths that are not
// positive.
void set_base_line_width(double factor) { render::base_line_width_factor = factor > 0 ? factor : 1; }
void set_line_width(double width) {
    if (core::graphics_on) glLineWidth((GLfloat)(width * render::base_line_width_factor));
}

namespace {

void setup(TileRenderContext* ctx) {
    const int w = ctx->tile_width_nb, h = ctx->tile_height_nb;
    // Rounds up so that a partial tile at the edge still counts: 1000 pixels in tiles of 256 give
    // (1000 + 255) / 256 = 4 columns. A borderless size of 0 gives 0 columns instead of a division
    // by zero.
    ctx->columns = w > 0 ? (ctx->image_width + w - 1) / w : 0;
    ctx->rows = h > 0 ? (ctx->image_height + h - 1) / h : 0;
}

void set_volume(TileRenderContext* ctx, bool perspective, double left, double right, double bottom,
                double top, double near, double far) {
    if (!ctx) return;
    ctx->perspective = perspective;
    ctx->left = left;
    ctx->right = right;
    ctx->bottom = bottom;
    ctx->top = top;
    ctx->near = near;
    ctx->far = far;
}

}  // namespace

TileRenderContext* tr_create_context() { return new TileRenderContext(); }

void tr_delete_context(TileRenderContext* ctx) { delete ctx; }

void tr_tile_size(TileRenderContext* ctx, int width, int height, int border) {
    // A refused size leaves the earlier one in force. The border comes off both sides, so a width
    // of 256 with a border of 10 covers 236 new image pixels per tile.
    if (!ctx || border < 0 || width < 1 || height < 1 || width < 2 * border || height < 2 * border) return;
    ctx->tile_border = border;
    ctx->tile_width = width;
    ctx->tile_height = height;
    ctx->tile_width_nb = width - 2 * border;
    ctx->tile_height_nb = height - 2 * border;
    setup(ctx);
}

void tr_set_tile_buffer(TileRenderContext* ctx, int format, int type, void* buffer) {
    if (!ctx) return;
    ctx->tile_format = format;
    ctx->tile_type = type;
    ctx->tile_buffer = buffer;
}

void tr_set_image_size(TileRenderContext* ctx, int width, int height) {
    if (!ctx) return;
    ctx->image_width = width;
    ctx->image_height = height;
    setup(ctx);
    // Restarts the count, so a pass that was broken off begins again with its first tile.
    ctx->current_tile = 0;
}

void tr_set_row_order(TileRenderContext* ctx, int order) {
    if (ctx && (order == kTileRowsTopToBottom || order == kTileRowsBottomToTop)) ctx->row_order = order;
}

void tr_set_ortho(TileRenderContext* ctx, double left, double right, double bottom, double top, double near,
                  double far) {
    set_volume(ctx, false, left, right, bottom, top, near, far);
}

void tr_set_frustum(TileRenderContext* ctx, double left, double right, double bottom, double top, double near,
                    double far) {
    set_volume(ctx, true, left, right, bottom, top, near, far);
}

void tr_set_perspective(TileRenderContext* ctx, double fovy, double aspect, double near, double far) {
    // Half the height of the near plane: fovy is the full angle in degrees, and pi / 360 halves it
    // while turning it into radians. For 90 degrees the tangent is 1 and h equals near.
    const double h = near * std::tan(fovy * 3.14159265 / 360);
    tr_set_frustum(ctx, -aspect * h, aspect * h, -h, h, near, far);
}

TileVolume tr_begin_tile(TileRenderContext* ctx) {
    TileVolume v;
    // Without a grid the volume stays all zero and GL is not touched.
    if (!ctx || ctx->columns <= 0 || ctx->rows <= 0) return v;
    // Both 0 and the -1 of a finished pass start a new one. The viewport is saved only here,
    // because later tiles would save the viewport of the tile before them.
    if (ctx->current_tile <= 0) {
        setup(ctx);
        ctx->current_tile = 0;
        if (core::graphics_on) glGetIntegerv(GL_VIEWPORT, ctx->saved_viewport);
    }
    const int t = ctx->current_tile;
    // Row 0 is the bottom row of the image. With 3 rows of 4 columns, tile 2 lies in column 2 of
    // row 2 when going from top to bottom, and of row 0 otherwise.
    ctx->current_row =
        ctx->row_order == kTileRowsTopToBottom ? ctx->rows - t / ctx->columns - 1 : t / ctx->columns;
    ctx->current_column = t % ctx->columns;
    const int border = ctx->tile_border;
    // The last column takes what is left of the image plus both borders: 1000 pixels in borderless
    // tiles of 256 leave 1000 - 3 * 256 = 232. The last row works the same way.
    ctx->current_tile_width = ctx->current_column < ctx->columns - 1
                                  ? ctx->tile_width
                                  : 2 * border + ctx->image_width - (ctx->columns - 1) * ctx->tile_width_nb;
    ctx->current_tile_height = ctx->current_row < ctx->rows - 1
                                   ? ctx->tile_height
                                   : 2 * border + ctx->image_height - (ctx->rows - 1) * ctx->tile_height_nb;
    const double w = ctx->right - ctx->left, h = ctx->top - ctx->bottom;
    // Pixel positions are scaled to the volume. The border is subtracted, so neighbouring tiles
    // overlap and the first one starts a little outside the image.
    v.left = ctx->left + w * (ctx->current_column * ctx->tile_width_nb - border) / ctx->image_width;
    v.right = v.left + w * ctx->current_tile_width / ctx->image_width;
    v.bottom = ctx->bottom + h * (ctx->current_row * ctx->tile_height_nb - border) / ctx->image_height;
    v.top = v.bottom + h * ctx->current_tile_height / ctx->image_height;
    if (core::graphics_on) {
        glViewport(0, 0, ctx->current_tile_width, ctx->current_tile_height);
        GLint mode;
        // The caller's matrix mode is put back, but the projection stays replaced; loading another
        // one before tr_end_tile would lose this tile's slice.
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (ctx->perspective)
            glFrustum(v.left, v.right, v.bottom, v.top, ctx->near, ctx->far);
        else
            glOrtho(v.left, v.right, v.bottom, v.top, ctx->near, ctx->far);
        glMatrixMode((GLenum)mode);
    }
    return v;
}

int tr_end_tile(TileRenderContext* ctx) {
    if (!ctx || ctx->current_tile < 0) return 0;
    if (core::graphics_on) {
        glFlush();
        GLint row_length, skip_rows, skip_pixels;
        glGetIntegerv(GL_PACK_ROW_LENGTH, &row_length);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &skip_rows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &skip_pixels);
        // The border is skipped, and the full borderless size is read for edge tiles too, so the
        // buffer needs room for a whole tile each time.
        if (ctx->tile_buffer)
            glReadPixels(ctx->tile_border, ctx->tile_border, ctx->tile_width_nb, ctx->tile_height_nb,
                         (GLenum)ctx->tile_format, (GLenum)ctx->tile_type, ctx->tile_buffer);
        glPixelStorei(GL_PACK_ROW_LENGTH, row_length);
        glPixelStorei(GL_PACK_SKIP_ROWS, skip_rows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, skip_pixels);
    }
    ctx->current_tile++;
    if (ctx->current_tile < ctx->rows * ctx->columns) return 1;
    tr_restore_viewport(ctx);
    ctx->current_tile = -1;
    return 0;
}

// Leaves current_tile alone, so after an early exit tr_set_image_size is needed to start over at
// tile 0.
void tr_restore_viewport(TileRenderContext* ctx) {
    if (!ctx || !core::graphics_on) return;
    const int* v = ctx->saved_viewport;
    glViewport(v[0], v[1], v[2], v[3]);
}

int tr_query(const TileRenderContext* ctx, int code) {
    if (!ctx) return 0;
    // Row and column read as -1 once a pass has ended; the other values stay available.
    const bool under_way = ctx->current_tile >= 0;
    switch (code) {
        case 100: return ctx->tile_width;
        case 101: return ctx->tile_height;
        case 102: return ctx->tile_border;
        case 103: return ctx->image_width;
        case 104: return ctx->image_height;
        case 105: return ctx->rows;
        case 106: return ctx->columns;
        case 107: return under_way ? ctx->current_row : -1;
        case 108: return under_way ? ctx->current_column : -1;
        case 109: return ctx->current_tile_width;
        case 110: return ctx->current_tile_height;
        case 111: return ctx->row_order;
        default: return 0;
    }
}
