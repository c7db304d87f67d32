// Readers of the raster images used as textures, backdrops and pictures: raw PBM, PGM
// and PPM, PAM, and the run-length coded PIX (24-bit colour) and MATTE (8-bit grey).
// Each reader opens its file along the read path, reports every failure itself and
// returns a buffer from std::malloc that the caller releases with std::free; a null
// result means failure (already reported). Width and height come back through the
// out-parameters and always lie in 1..kMaxImageSize.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int kMaxImageSize = 8192;
// Room of one header line: at most 299 characters and the terminating zero.
constexpr int kHeaderLineSize = 300;

namespace render {
// Shifts that place the channel bytes of a 32-bit pixel. Start-up sets them from the
// host byte order so that the bytes lie in memory as red, green, blue, alpha: 0, 8, 16,
// 24 on a little-endian host (the initial 24, 16, 8, 0 serve a big-endian one).
extern int pixel_red_shift, pixel_green_shift, pixel_blue_shift, pixel_alpha_shift;
}  // namespace render
void set_pixel_shifts_for_host();
inline uint32_t pack_pixel(unsigned r, unsigned g, unsigned b, unsigned a) {
    return (uint32_t)r << render::pixel_red_shift | (uint32_t)g << render::pixel_green_shift |
           (uint32_t)b << render::pixel_blue_shift | (uint32_t)a << render::pixel_alpha_shift;
}

namespace render {
// The `3dop` flag anagtex: in anaglyph mode load_pam keeps the colours of a texture
// (printing "loading anaglyph texture") instead of turning them grey. 0 at start.
extern char anagtex;
}  // namespace render

// Reads the next header line into LINE (kHeaderLineSize bytes): tabs become blanks,
// carriage returns and line feeds are removed, empty lines and lines beginning with
// "#" are skipped. Returns 0 after "!end of file before end of data".
int read_header_line(FILE* f, char* line);

// The header of a raw PNM file up to its first sample: the magic "P4", "P5" or "P6",
// the size (on one line, or the width and the height on two), and for P5 and P6 the
// maximum sample value, which must be at most 255 (samples are single bytes). Returns
// the type 4, 5 or 6, or 0 after a report.
int read_pnm_header(FILE* f, const char* name, int* width, int* height);

// A raw PGM or PPM as RGB bytes: PGM rows in file order (grey g as g, g, g), PPM rows
// bottom-up.
unsigned char* read_raw_pnm(const char* name, int* width, int* height);
// A raw PPM as 32-bit pixels, bottom-up, alpha 255; with USE_KEY a pixel of the key
// colour gets alpha 0 (its colour kept).
uint32_t* read_ppm_with_key(const char* name, int key_red, int key_green, int key_blue, int use_key,
                            int* width, int* height);

// PAM tuple types as read_pam_header gives them.
enum PamType { kPamGrayscale = 1, kPamRgb = 2, kPamRgbAlpha = 3, kPamGrayscaleAlpha = 4, kPamSlide = 5 };
// Reads a PAM header through its "ENDHDR" line; returns 1, or 0 after a report.
int read_pam_header(FILE* f, int* width, int* height, int* depth, int* maxval, int* type);
// A PAM as 32-bit pixels, bottom-up. GRAYSCALE and SLIDE give the inverted grey as
// colour and alpha (GRAYSCALE with GREY set keeps the grey as colour); the alpha of RGB
// and RGB_ALPHA is multiplied by ALPHA_FACTOR, rounded and kept within 0..255.
uint32_t* load_pam(const char* name, int grey, double alpha_factor, int* width, int* height);
uint32_t* load_pam_opaque(const char* name, int* width, int* height);
uint32_t* load_pam_with_alpha(const char* name, double alpha_factor, int* width, int* height);

// The PIX/MATTE header: five big-endian 16-bit words (width, height, two ignored
// offsets, bits per pixel). Returns 24 (PIX) or 8 (MATTE), or 0 after a report.
int read_pix_header(FILE* f, const char* name, int* width, int* height);
// A PIX or MATTE image as RGB bytes, rows in file order.
unsigned char* read_pix_rgb(const char* name, int* width, int* height);
// A PIX or MATTE image as 32-bit pixels, bottom-up, keyed as read_ppm_with_key.
uint32_t* read_pix_with_key(const char* name, int key_red, int key_green, int key_blue, int use_key,
                            int* width, int* height);
