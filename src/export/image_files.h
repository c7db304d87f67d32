// Image files from blocks of pixels: the program's own PPM, PGM and raw RGB, a 24-bit
// BMP, and PNG, JPEG, TIFF (LZW), GIF (256 colours) and JPEG 2000 through their
// libraries; the float and 8-bit depth maps. Nothing here touches OpenGL: the caller
// reads the window and hands the pixels over, so tests can feed pixels of their own.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Format codes, as the `imgout` settings keep them.
enum ImageFormat {
    kImagePpm = 1,
    kImagePgm = 2,
    kImageRaw = 4,
    kImageBmp = 8,
    kImageJpeg = 16,
    kImagePng = 32,
    kImageTiff = 64,
    kImageGif = 128,
    kImageJp2 = 256,
};

// An image of 8-bit red, green and blue samples, the top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // 3 x width x height bytes
};

// Reduces a block of packed 32-bit pixels (OpenGL's order: the bottom row first) in
// place by an integer factor: the new size is the old one divided by the factor (the
// columns left over at the right and the rows left over at the top are dropped), each
// new pixel's red, green and blue are the integer means of its factor x factor block,
// and its alpha is 255. The channels sit at the given bit shifts.
void squish_packed_pixels(uint32_t* pixels, int* width, int* height, int factor, int red_shift,
                          int green_shift, int blue_shift, int alpha_shift);

// The red, green and blue bytes of a packed block (bottom row first), top row first.
RgbImage rgb_from_packed_pixels(const uint32_t* pixels, int width, int height, int red_shift, int green_shift,
                                int blue_shift);

// Writes the image in the format (one of ImageFormat) to the open stream, which the
// caller closes. JPEG_QUALITY (0 to 1) serves JPEG only. False after a failure, with
// its reason in *error.
bool write_image_file(FILE* f, int format, const RgbImage& image, double jpeg_quality, std::string* error);

// The 256-colour palette (r, g, b per entry, 768 bytes) and one index per pixel that
// the GIF writer uses: the image's own colours when it has at most 256, else a
// median cut of its colours.
void quantise_to_256_colours(const RgbImage& image, std::vector<unsigned char>& palette,
                             std::vector<unsigned char>& indices);

// The depth map of the view window: one value per pixel as OpenGL reads them (bottom
// row first), each already mapped to 0 at the far point and 1 at the near point.
struct DepthMap {
    int width = 0;
    int height = 0;
    float near_distance = 0, far_distance = 0;  // along the line of sight
    float near_depth = 0, far_depth = 0;        // their window depths
    std::vector<float> values;
};

// "PXDM", the size, the range and the values unclamped, top row first; big-endian.
void write_float_depth_map(FILE* f, const DepthMap& map);
// A P5 PGM of the values clamped to 0..1 times 255, rounded half away from zero.
void write_pgm_depth_map(FILE* f, const DepthMap& map);
