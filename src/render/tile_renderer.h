// The tile renderer: an image larger than the window cut into a grid of tiles, each
// drawn at window resolution with a projection that shows only its part of the whole
// volume, and read back. It owns the arithmetic of the grid and of the per-tile volumes;
// the GL work (viewport, projection, read-back) happens only with graphics on.
#pragma once

#include <cstdint>

constexpr int kTileRowsTopToBottom = 112;
constexpr int kTileRowsBottomToTop = 113;

namespace render {
// Set while the tiles of a tiled image are rendered (the text-object overlay skips
// itself then).
extern bool tiling_active;
// The factor of every line width the renderer sets: min(columns, rows) of the grid while
// a tiled image is rendered, so that lines keep their look in the larger picture; 1
// otherwise.
extern double base_line_width_factor;
}  // namespace render
void set_tiling_active(bool on);
void set_base_line_width(double factor);
// glLineWidth of WIDTH times the base factor.
void set_line_width(double width);

struct TileRenderContext {
    int image_width = 0, image_height = 0;
    int tile_width = 256, tile_height = 256;
    int tile_width_nb = 256, tile_height_nb = 256;  // without the border
    int tile_border = 0;
    int tile_format = 0, tile_type = 0;
    void* tile_buffer = nullptr;
    bool perspective = true;
    double left = 0, right = 0, bottom = 0, top = 0, near = 0, far = 0;
    int row_order = kTileRowsBottomToTop;
    int rows = 0, columns = 0;
    int current_tile = -1;
    int current_tile_width = 0, current_tile_height = 0;
    int current_row = 0, current_column = 0;
    int saved_viewport[4] = {0, 0, 0, 0};
};

// The volume of the tile under way (left, right, bottom, top), as trBeginTile applies it.
struct TileVolume {
    double left = 0, right = 0, bottom = 0, top = 0;
};

TileRenderContext* tr_create_context();
void tr_delete_context(TileRenderContext* ctx);
void tr_tile_size(TileRenderContext* ctx, int width, int height, int border);
void tr_set_tile_buffer(TileRenderContext* ctx, int format, int type, void* buffer);
void tr_set_image_size(TileRenderContext* ctx, int width, int height);
void tr_set_row_order(TileRenderContext* ctx, int order);
void tr_set_ortho(TileRenderContext* ctx, double left, double right, double bottom, double top, double near,
                  double far);
void tr_set_frustum(TileRenderContext* ctx, double left, double right, double bottom, double top, double near,
                    double far);
void tr_set_perspective(TileRenderContext* ctx, double fovy, double aspect, double near, double far);
// Sets up the tile under way and gives its volume.
TileVolume tr_begin_tile(TileRenderContext* ctx);
// 1 while tiles remain, 0 after the last (the saved viewport is then restored).
int tr_end_tile(TileRenderContext* ctx);
// 100 tile width ... 111 row order; 0 for other codes and a null context.
int tr_query(const TileRenderContext* ctx, int code);
// After an early exit: the viewport saved before the first tile back in force.
void tr_restore_viewport(TileRenderContext* ctx);
