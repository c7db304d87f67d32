/*
 * Draws the view once per tile and joins the pixels into one image file. The command settles
 * names, sizes and format first, then gives the tile renderer the projection of the whole picture.
 * Each pass of the loop begins a tile, draws the scene or runs a script, ends the tile and copies
 * its pixels into a band, which goes to the file when its last column is in. The chosen format and
 * the size limit outlive the command, while the tiling flag, line width and projection matrix are
 * reset at the end.
 */
#include "export/tiled_image.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "core/scripts.h"
#include "core/whole_file.h"
#include "core/window_requests.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/stereo.h"
#include "render/tile_renderer.h"

using namespace exports;

namespace exports {
int tiled_image_max_dimension = 10000;
int tiled_image_format = 1;
}  // namespace exports

namespace {

// Runs between tr_begin_tile and tr_end_tile and leaves the projection matrix alone, since that
// selects the tile. The overlays come after the pop, so the model transform does not move them.
void draw_tile_scene() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    apply_model_transform();
    frame_scene_parts().call();
    glPopMatrix();
    frame_overlays().call();
}

// Clears the tiling flag on every way out.
struct TilingScope {
    TilingScope() { set_tiling_active(true); }
    ~TilingScope() {
        set_tiling_active(false);
        set_base_line_width(1);
    }
};

COMMAND_HANDLER(imtile_command) {
    if (!core::graphics_on) return;
    // Handled before the secure-mode check, because changing the limit writes no file.
    if (args.count() == 2 && std::strcmp(args.word(1), "maxdimen") == 0 && args.is_number(2)) {
        tiled_image_max_dimension = args.integer(2);
        print_printf("maximum image dimension set to %d\n", tiled_image_max_dimension);
        return;
    }
    if (secure_mode_refuses("writing image files")) return;
    std::string name = args.count() >= 1 ? args.word(1) : "knot";
    std::string script;
    // `<foo` writes foo.ppm or foo.raw and runs foo.pxs for each tile in place of the built-in
    // scene.
    if (name[0] == '<') {
        name = name.substr(1);
        script = name + ".pxs";
    }
    int width = 0, height = 0;
    get_window_size(kViewWindow, &width, &height);
    // Declared ahead of the parameter checks, so every return below also resets the flag and the
    // line width.
    TilingScope tiling;
    const int nx = args.count() >= 2 ? args.integer(2) : 2;
    const int ny = args.count() >= 3 ? args.integer(3) : nx;
    const int tw = args.count() >= 4 ? args.integer(4) : width;
    const int th = args.count() >= 5 ? args.integer(5) : height;
    if (nx <= 0 || ny <= 0 || tw <= 0 || th <= 0) {
        report_message("!bad values for one or more parameters");
        return;
    }
    // Multiplied as long long, so large arguments cannot overflow int before the limit is tested:
    // 3 tiles of 4000 pixels make 12000, which exceeds 10000, and the message then suggests
    // `imtile maxdimen 12000`.
    const long long final_w = (long long)nx * tw, final_h = (long long)ny * th;
    if (final_w > tiled_image_max_dimension || final_h > tiled_image_max_dimension) {
        const long long larger = std::max(final_w, final_h);
        report_formatted(
            "!final image size exceeds maximum of %d pixels.  Enter the command `imtile maxdimen %lld' "
            "and retry.",
            tiled_image_max_dimension, larger);
        return;
    }
    // Lines widen with the smaller tile count: a 2x3 grid draws with base width 2.
    set_base_line_width(std::min(nx, ny));
    // An extension in the name also changes the remembered format, which later names without an
    // extension follow.
    if (ends_with_ignoring_case(".raw", name.c_str()))
        tiled_image_format = 4;
    else if (ends_with_ignoring_case(".ppm", name.c_str()))
        tiled_image_format = 1;
    else
        name += tiled_image_format == 4 ? ".raw" : ".ppm";
    if (tw > width || th > height) {
        report_message("!Tile dimensions should not exceed viewport dimensions.");
        return;
    }
    // the projection in force: 0 perspective, 1 orthographic, 2 an eye's off-axis frustum
    const int projection = render::projection_is_orthographic;
    static const char* const kProjectionNames[] = {"perspective", "orthographic", "frustum"};
    print_printf(
        "Rendering a tiled image with %d tiles (%dx%d) of size %dx%d pixels (%lldx%lld pixels total size), "
        "projection is %s.\n\t",
        nx * ny, nx, ny, tw, th, final_w, final_h,
        kProjectionNames[projection == 1 || projection == 2 ? projection : 0]);
    std::vector<unsigned char> tile, band;
    try {
        tile.assign((size_t)tw * th * 3, 0);
    } catch (const std::bad_alloc&) {
        report_message("!malloc of tile buffer failed!");
        return;
    }
    try {
        // For 2x2 tiles of 800x600 the tile takes 1,440,000 bytes and the band, two tiles wide,
        // 2,880,000.
        band.assign((size_t)final_w * th * 3, 0);
    } catch (const std::bad_alloc&) {
        report_message("!malloc of tile row buffer failed!");
        return;
    }
    make_window_current(kViewWindow);
    glReadBuffer(render::double_buffered ? GL_BACK : GL_FRONT);
    TileRenderContext* ctx = tr_create_context();
    tr_tile_size(ctx, tw, th, 0);
    tr_set_tile_buffer(ctx, GL_RGB, GL_UNSIGNED_BYTE, tile.data());
    tr_set_image_size(ctx, (int)final_w, (int)final_h);
    // Bands are written as they are finished and PPM stores the top row first, so the top tiles
    // must come first.
    tr_set_row_order(ctx, kTileRowsTopToBottom);
    if (projection == 2) {
        tr_set_frustum(ctx, render::frustum_left, render::frustum_right, render::frustum_bottom,
                       render::frustum_top, render::frustum_near, render::frustum_far);
    } else if (projection != 1) {
        const double aspect =
            (double)width / height * prm::aspect * render::tile_aspect_scale / render::tile_fov_scale;
        tr_set_perspective(ctx, render::last_perspective_fov, aspect, render::last_perspective_near,
                           render::last_perspective_far);
    } else {
        const double a = render::ortho_half_extents[0], b = render::ortho_half_extents[1],
                     c = render::ortho_half_extents[2];
        tr_set_ortho(ctx, -a * render::tile_aspect_scale, a * render::tile_aspect_scale,
                     -b * render::tile_fov_scale, b * render::tile_fov_scale, -c, c);
    }
    FILE* f = nullptr;
    if (!open_whole_file(name.c_str(), "wb", &f, true)) {
        report_formatted("!couldn't open image file `%s'", name.c_str());
        tr_delete_context(ctx);
        return;
    }
    if (tiled_image_format == 1)
        std::fprintf(f, "P6\n# PPM file created by Plexorum\n%lld %lld\n255\n", final_w, final_h);
    // Rows must be packed without padding to match tile_stride. With the GL default of 4, a tile
    // 101 pixels wide would use 304 bytes a row instead of 303 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Kept because each tile is drawn with its own projection; the matrix is loaded back after the
    // loop, however it ended.
    double saved_projection_matrix[16];
    glGetDoublev(GL_PROJECTION_MATRIX, saved_projection_matrix);
    bool interrupted = false, stopped = false;
    int done = 0;
    const size_t band_stride = (size_t)final_w * 3, tile_stride = (size_t)tw * 3;
    for (;;) {
        if (core::scripts_enabled == 0) {
            print_output_text("\n\n *** imtile aborted!\n     Incomplete image data written.\n\n");
            interrupted = true;
            break;
        }
        tr_begin_tile(ctx);
        // Read while the tile is current; the values are used after tr_end_tile has finished with
        // it.
        const int column = tr_query(ctx, 108), tile_w = tr_query(ctx, 109), tile_h = tr_query(ctx, 110);
        if (!script.empty()) {
            // a tile script that cannot be run ends the picture after the bands written
            if (!run_script_file(script.c_str())) {
                stopped = true;
                break;
            }
        } else {
            draw_tile_scene();
        }
        const int more = tr_end_tile(ctx);
        print_printf("%d \t", done++);
        // Columns start at multiples of the full tile width, though only tile_w pixels are copied:
        // with 100-pixel tiles, column 2 starts 600 bytes into each band row.
        for (int r = 0; r < th; r++)
            std::memcpy(band.data() + (size_t)r * band_stride + (size_t)column * tile_stride,
                        tile.data() + (size_t)r * tile_stride, (size_t)tile_w * 3);
        // GL delivers the bottom row first, so the band is written from row tile_h - 1 down to 0,
        // which leaves out unused rows of a shorter tile.
        if (column == tr_query(ctx, 106) - 1 || (!more && column >= 0))
            for (int r = tile_h - 1; r >= 0; r--)
                std::fwrite(band.data() + (size_t)r * band_stride, 1, band_stride, f);
        if (!more) break;
    }
    // Only a loop left early needs this call; a completed one ends through tr_end_tile.
    if (interrupted || stopped) tr_restore_viewport(ctx);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(saved_projection_matrix);
    glMatrixMode(GL_MODELVIEW);
    tr_delete_context(ctx);
    // The file is closed after an aborted run too, but success is reported only for a whole
    // picture whose close succeeded.
    const bool written = close_file_checked(f) != 0;
    if (!interrupted && !stopped && written) {
        print_printf("\n%s image written to file `%s', size %lldx%lld pixels.\n",
                     tiled_image_format == 4 ? "RAW" : "PPM", name.c_str(), final_w, final_h);
        prm::dirty = 1;
    }
}

}  // namespace

void register_tiled_image_commands() { register_command("imtile", imtile_command); }
