// Textures of the tubes: one 2-D texture laid over the knot drawing, its image from a
// file, a checkerboard, the view window's pixels or the row-by-row `teximage` canvas, its
// coordinates from the tube itself (the `texture` drawing style) or made by GL.
#pragma once

#include <string>
#include <vector>

#include "model/vector.h"

namespace render {
// 1 while the tubes are textured (the knot drawer then enables 2-D texturing for its
// frame).
extern int texture_on;
}  // namespace render

// The image waiting for upload: 3 bytes per pixel, 4 when it came from a PAM file
// (pending_texture_alpha set; uploaded as RGBA). Rows of `width` pixels, bottom row
// first as GL takes them.
struct PendingTexture {
    unsigned char* pixels = nullptr;  // from std::malloc, or null
    int width = 128, height = 128;
};
namespace render {
extern PendingTexture pending_texture_image;
extern unsigned char pending_texture_alpha;
}  // namespace render

// The coordinate modes of texture_coordinate_mode.
constexpr int kTextureTubeCoordinates = 2, kTextureObjectLinear = 4, kTextureEyeLinear = 8,
              kTextureSphereMap = 16;

namespace render {
extern unsigned current_texture_id;
extern float texture_env_mode;       // GL_MODULATE
extern int texture_coordinate_mode;  // kTextureSphereMap
extern int texture_repeat_u, texture_repeat_v;
extern double texture_alpha_factor;  // 1.0
extern int texture_save_ppm;         // toggled by `texture write`; read by nothing
}  // namespace render

// The `teximage` canvas: RGB bytes, row 0 first (the bottom row of the texture).
struct TextureCanvas {
    std::vector<unsigned char> rgb;
    int width = 0, height = 0;
    std::string name = "not set";
    bool rows_set = false;
};
namespace render {
extern TextureCanvas texture_image;
}  // namespace render

// Drops the pending image.
void clear_pending_texture();
// A mipmapped texture of the pixels (GL_RGB or GL_RGBA FORMAT, unsigned bytes), clamped,
// linear; returns its name. With graphics only (0 without).
unsigned create_mipmapped_texture(const unsigned char* pixels, int width, int height, unsigned format);
unsigned create_rgb_mipmapped_texture(const unsigned char* pixels, int width, int height);
// Uploads the pending image as the current texture and frees it; "!Attempt to bind null
// texture!" when nothing is pending.
void upload_texture();
// The application mode and the coordinate generation of texture_coordinate_mode to GL.
void apply_texture_modes();
// Every component's texture repeats: U around (-1 nsegments; 4 when 0 or MODE 0), V
// along (-1 beads x ncurve; 0 from the first component's length, or each component's own
// length in modes 0 and 1).
void set_texture_repeats(int u, int v, int mode);
// Reads an image file into the pending image (".pix" PIX/MATTE, ".pam" PAM with alpha,
// otherwise PPM/PGM with ".ppm" added unless present). True when an image was read.
bool load_texture_image(const char* name);
// A W x H checkerboard of 8-pixel squares as the pending image; false after the report
// when a size lies outside 1..8192.
bool make_checkerboard_texture(int width, int height);

// The texture transform the BROKEN page's sliders set: rotations about x, y and z in
// degrees, the translation and the scale factors.
struct TextureTransform {
    double rotation[3] = {0, 0, 0};
    double translation[3] = {0, 0, 0};
    double scale[3] = {1, 1, 1};
};
namespace render {
extern TextureTransform texture_transform;
// The matrix the transformed hook applies to each corner's (s, t, 0, 1); the identity
// until rebuild_texture_transform first runs.
extern Matrix4 texture_matrix;
}  // namespace render
// The per-quad texture-coordinate function of the texture styles (`texture`, `tbroken`,
// `t2broken`): it fills quad_texture_coords for the quad about to be drawn.
using TextureCoordinateHook = void (*)();
namespace render {
extern TextureCoordinateHook texture_coordinate_hook;
}  // namespace render
// The tube's own coordinates; the drawing-style buttons put it back.
void default_texture_coordinate_hook();
// The tube's own coordinates moved by texture_matrix.
void transformed_texture_coordinate_hook();
// texture_matrix := home rotation x translate x rotate about x, y, z x scale, from
// texture_transform; installs the transformed hook, sets dirty and redraws the view.
void rebuild_texture_transform();
