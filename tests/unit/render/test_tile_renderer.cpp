// The tile renderer's grid and per-tile volumes (no graphics: the arithmetic alone).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/runtime.h"
#include "render/tile_renderer.h"

namespace {

// 1000 = 3 * 256 + 232 gives four columns, and 600 = 2 * 256 + 88 gives three rows, so 12 tiles in
// all.
TEST(TileRenderer, AnImageOf1000WithTilesOf256HasANarrowLastColumn) {
    core::graphics_on = 0;
    TileRenderContext* ctx = tr_create_context();
    tr_tile_size(ctx, 256, 256, 0);
    tr_set_image_size(ctx, 1000, 600);
    EXPECT_EQ(tr_query(ctx, 106), 4);
    EXPECT_EQ(tr_query(ctx, 105), 3);
    tr_set_row_order(ctx, kTileRowsTopToBottom);
    tr_set_row_order(ctx, 7);  // refused
    EXPECT_EQ(tr_query(ctx, 111), kTileRowsTopToBottom);
    std::vector<int> widths, rows, columns;
    int tiles = 0;
    do {
        // Tile width, row and column are asked for between begin and end, while the tile is under
        // way. tr_end_tile returns false after the last one, and the limit of 100 stops the loop
        // if it never does.
        tr_begin_tile(ctx);
        widths.push_back(tr_query(ctx, 109));
        rows.push_back(tr_query(ctx, 107));
        columns.push_back(tr_query(ctx, 108));
        tiles++;
    } while (tr_end_tile(ctx) && tiles < 100);
    EXPECT_EQ(tiles, 12);
    EXPECT_EQ(rows.front(), 2);  // top to bottom: the top row first
    EXPECT_EQ(columns.front(), 0);
    EXPECT_EQ(rows.back(), 0);
    // Columns run left to right, so the fourth tile closes the first row with the remaining 232
    // pixels.
    EXPECT_EQ(widths[3], 232);
    EXPECT_EQ(widths[0], 256);
    EXPECT_EQ(tr_query(ctx, 107), -1);  // none under way after the last
    tr_delete_context(ctx);
    // A null context is accepted and answers 0.
    EXPECT_EQ(tr_query(nullptr, 105), 0);
}

// The whole volume is 4 wide and 2.5 high. Neither image side is a multiple of its tile side, so
// the last column has 200 pixels and the last row 100, and their volumes must shrink in
// proportion.
TEST(TileRenderer, TheTilesVolumesTileTheWholeVolume) {
    core::graphics_on = 0;
    TileRenderContext* ctx = tr_create_context();
    tr_tile_size(ctx, 300, 200, 0);
    tr_set_image_size(ctx, 800, 500);
    tr_set_frustum(ctx, -2, 2, -1, 1.5, 1, 10);
    double area = 0;
    double lowest = 1e9, highest = -1e9, leftmost = 1e9, rightmost = -1e9;
    int tiles = 0;
    do {
        const TileVolume v = tr_begin_tile(ctx);
        // a tile's volume is its share of the whole: its pixels over the image's
        EXPECT_NEAR((v.right - v.left) / 4.0, tr_query(ctx, 109) / 800.0, 1e-12);
        EXPECT_NEAR((v.top - v.bottom) / 2.5, tr_query(ctx, 110) / 500.0, 1e-12);
        area += (v.right - v.left) * (v.top - v.bottom);
        lowest = std::min(lowest, v.bottom);
        highest = std::max(highest, v.top);
        leftmost = std::min(leftmost, v.left);
        rightmost = std::max(rightmost, v.right);
        tiles++;
    } while (tr_end_tile(ctx) && tiles < 100);
    EXPECT_EQ(tiles, 3 * 3);
    // The summed area and the outer edges are checked together, since either could be right alone
    // while tiles overlap or leave gaps.
    EXPECT_NEAR(area, 4.0 * 2.5, 1e-9);
    EXPECT_NEAR(leftmost, -2, 1e-12);
    EXPECT_NEAR(rightmost, 2, 1e-12);
    EXPECT_NEAR(lowest, -1, 1e-12);
    EXPECT_NEAR(highest, 1.5, 1e-12);
    tr_delete_context(ctx);
}

TEST(TileRenderer, PerspectiveGivesTheSymmetricFrustum) {
    TileRenderContext* ctx = tr_create_context();
    // Half of 90 degrees at near distance 1 gives top = tan 45 = 1, and the aspect of 2 makes
    // right = 2.
    tr_set_perspective(ctx, 90, 2, 1, 10);
    EXPECT_NEAR(ctx->top, 1, 1e-8);
    EXPECT_NEAR(ctx->right, 2, 1e-8);
    EXPECT_NEAR(ctx->left, -2, 1e-8);
    EXPECT_TRUE(ctx->perspective);
    tr_delete_context(ctx);
}

}  // namespace
