/*
 * Decodes image files into pixel buffers. A loader opens the file, hands it to a FileCloser, lets
 * a header reader check the format and size, allocates the buffer and fills it row by row. Any
 * failure on that path frees what was allocated and returns null, and the caller's width and
 * height are written only on success. The PNM, PAM and PIX header readers leave the file at the
 * first data byte, so they must run before the sample loops. Loaders of 32-bit pixels go through
 * pack_pixel and so depend on the shared channel shifts.
 */
#include "render/image_readers.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/files.h"
#include "core/output.h"
#include "core/parameters.h"
#include "render/stereo.h"

using namespace render;

namespace render {
int pixel_red_shift = 24, pixel_green_shift = 16, pixel_blue_shift = 8, pixel_alpha_shift = 0;
char anagtex = 0;
}  // namespace render

// Looks at the first byte in memory of the integer 1: it is 1 when the low byte comes first.
// Pixels packed before this call use the initial shifts, so it has to run before the first image
// is loaded. On a little-endian host red 0x11, green 0x22, blue 0x33, alpha 0xFF pack to
// 0xFF332211, which lies in memory as 11 22 33 FF.
void set_pixel_shifts_for_host() {
    const uint32_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    if (first == 1) {
        pixel_red_shift = 0, pixel_green_shift = 8, pixel_blue_shift = 16, pixel_alpha_shift = 24;
    } else {
        pixel_red_shift = 24, pixel_green_shift = 16, pixel_blue_shift = 8, pixel_alpha_shift = 0;
    }
}

namespace {

// Closes the file when the reader returns, however it returns.
struct FileCloser {
    FILE* f;
    ~FileCloser() {
        // The test is needed because fclose must not be given a null pointer.
        if (f) std::fclose(f);
    }
};

// Both limits are inclusive. Passing this check bounds the later buffer sizes: 8192 x 8192 pixels
// of 4 bytes make 268435456 bytes, which fits a 32-bit size_t.
bool size_acceptable(int width, int height) {
    if (width >= 1 && width <= kMaxImageSize && height >= 1 && height <= kMaxImageSize) return true;
    print_printf("unacceptable size of (%d, %d) for image, aborting load\n", width, height);
    return false;
}

// Reads exactly N bytes; a short read reports the end of the file.
bool read_bytes(FILE* f, unsigned char* out, size_t n) {
    // With an item size of 1 fread returns a byte count, so anything below n is a short read. The
    // bytes that did arrive stay in the buffer, and the callers drop them.
    if (std::fread(out, 1, n, f) == n) return true;
    report_message("!end of file before end of data");
    return false;
}

// Widens to size_t before multiplying, so the product is not formed in int. The memory is
// uninitialised and may be null; callers test it and own it.
void* allocate_pixels(int width, int height, size_t bytes_per_pixel) {
    return std::malloc((size_t)width * (size_t)height * bytes_per_pixel);
}

}  // namespace

// Loops until a line with content turns up, so callers never see comments or empty lines between
// header entries.
int read_header_line(FILE* f, char* line) {
    for (;;) {
        if (!std::fgets(line, kHeaderLineSize, f)) {
            // Leaves an empty string behind, so the buffer is terminated even after a failure.
            line[0] = 0;
            report_message("!end of file before end of data");
            return 0;
        }
        // Compacts the line in place: w never gets ahead of r, so no character is overwritten
        // before it has been read.
        char* w = line;
        for (const char* r = line; *r; r++) {
            if (*r == '\r' || *r == '\n') continue;
            *w++ = *r == '\t' ? ' ' : *r;
        }
        *w = 0;
        // Tested after the line ends are removed, so a bare "\r\n" counts as empty. Only the first
        // character decides: a line that starts with a blank is returned, even if "#" follows.
        if (line[0] && line[0] != '#') return 1;
    }
}

// Takes the header line by line through read_header_line. On success the file stands just after
// the last header line, which is where the callers start reading samples.
int read_pnm_header(FILE* f, const char* name, int* width, int* height) {
    char line[kHeaderLineSize];
    if (!read_header_line(f, line)) return 0;
    int type = 0;
    // The digit becomes the type, so "P6" gives 6; anything else leaves 0, which is refused below.
    if (line[0] == 'P' && line[1] >= '4' && line[1] <= '6') type = line[1] - '0';
    if (!type) {
        report_formatted("file `%s' not a PBM, PGM or PPM file", name);
        return 0;
    }
    if (!read_header_line(f, line)) return 0;
    int w = 0, h = 0;
    // The count of converted numbers tells the two layouts apart: "640 480" gives 2, while "640"
    // alone gives 1 and the height is taken from the next header line.
    const int n = std::sscanf(line, "%d %d", &w, &h);
    if (n < 1) {
        report_message("!Something horrible has happened!");
        return 0;
    }
    if (n == 1) {
        if (!read_header_line(f, line)) return 0;
        if (std::sscanf(line, "%d", &h) != 1) {
            report_message("!Something horrible has happened!");
            return 0;
        }
    }
    // Type 4 has no maximum value line, so reading one would swallow the start of its data.
    if (type != 4) {
        if (!read_header_line(f, line)) return 0;
        int maxval = 0;
        if (std::sscanf(line, "%d", &maxval) == 1 && maxval > 255) {
            report_formatted("!file `%s' has samples of more than one byte (maximum %d), can't read it", name,
                             maxval);
            return 0;
        }
    }
    // Also catches zero and negative numbers, which sscanf accepts. The out-parameters are set
    // only after this test.
    if (!size_acceptable(w, h)) return 0;
    *width = w, *height = h;
    return type;
}

// Packs a row of w RGB byte triples into pixels; with use_key, a pixel of the key colour
// gets alpha 0 (else 255). Returns how many became transparent.
static int key_rgb_row(const unsigned char* rgb, uint32_t* out, int w, int key_red, int key_green,
                       int key_blue, int use_key) {
    int transparent = 0;
    for (int x = 0; x < w; x++) {
        const unsigned char* p = rgb + 3 * x;
        unsigned alpha = 255;
        // The bytes compare as 0..255, so a key component outside that range matches no pixel.
        // Both the zero alpha and the count depend on the condition.
        if (use_key && p[0] == key_red && p[1] == key_green && p[2] == key_blue) alpha = 0, transparent++;
        out[x] = pack_pixel(p[0], p[1], p[2], alpha);
    }
    return transparent;
}

// Handles types 5 and 6 in one loop; a type 4 header parses but is refused here. The buffer has
// three bytes per pixel for both types.
unsigned char* read_raw_pnm(const char* name, int* width, int* height) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "rb", kImageFileSizeLimit, &f)) return nullptr;
    FileCloser closer{f};
    int w = 0, h = 0;
    const int type = read_pnm_header(f, name, &w, &h);
    if (!type) return nullptr;
    if (type != 5 && type != 6) {
        report_message("!Can handle only raw (binary) PPM or PGM files.");
        return nullptr;
    }
    auto* pixels = static_cast<unsigned char*>(allocate_pixels(w, h, 3));
    if (!pixels) {
        report_message("!not enough memory for the image");
        return nullptr;
    }
    const size_t row_bytes = (size_t)w * 3;
    unsigned char* row = pixels;
    for (int y = 0; y < h; y++) {
        if (type == 5) {
            row = pixels + (size_t)y * row_bytes;
            // The grey bytes go to the row's last third, then spread forwards in place.
            unsigned char* grey = row + 2 * (size_t)w;
            if (!read_bytes(f, grey, (size_t)w)) break;
            // Writing ends at byte 3x + 2 and reading is at 2w + x, so a grey byte is not
            // overwritten before its turn. With w = 4 the greys lie at 8..11: x = 2 writes 6..8
            // and reads 10, and x = 3 writes 9..11 after reading 11.
            for (int x = 0; x < w; x++) row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = grey[x];
        } else {
            // The first row of the file goes to the end of the buffer: with h = 3, y = 0 fills row
            // 2 and y = 2 fills row 0.
            row = pixels + (size_t)(h - 1 - y) * row_bytes;
            if (!read_bytes(f, row, row_bytes)) break;
        }
        // The successful exit sits inside the loop. Height is at least 1, so the code after the
        // loop is reached only through a short read.
        if (y == h - 1) {
            if (prm::verbose) print_printf("file of size %dx%d read.\n", w, h);
            *width = w, *height = h;
            return pixels;
        }
    }
    std::free(pixels);
    return nullptr;
}

// Reads each row into a small RGB buffer and lets key_rgb_row expand it into the 32-bit image, so
// only one row of raw data is held at a time.
uint32_t* read_ppm_with_key(const char* name, int key_red, int key_green, int key_blue, int use_key,
                            int* width, int* height) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "rb", kImageFileSizeLimit, &f)) return nullptr;
    FileCloser closer{f};
    int w = 0, h = 0;
    const int type = read_pnm_header(f, name, &w, &h);
    if (!type) return nullptr;
    if (type != 6) {
        report_message("!Can handle only raw (binary) PPM files.");
        return nullptr;
    }
    auto* pixels = static_cast<uint32_t*>(allocate_pixels(w, h, 4));
    unsigned char* row = static_cast<unsigned char*>(std::malloc((size_t)w * 3));
    if (!pixels || !row) {
        // Either allocation may have failed alone; free ignores a null pointer, so both can be
        // released without a test.
        std::free(pixels);
        std::free(row);
        report_message("!not enough memory for the image");
        return nullptr;
    }
    int transparent = 0;
    for (int y = 0; y < h; y++) {
        if (!read_bytes(f, row, (size_t)w * 3)) {
            std::free(pixels);
            std::free(row);
            return nullptr;
        }
        transparent +=
            key_rgb_row(row, pixels + (size_t)(h - 1 - y) * w, w, key_red, key_green, key_blue, use_key);
    }
    std::free(row);
    if (prm::verbose) print_printf("file of size %dx%d read (%d trans).\n", w, h, transparent);
    *width = w, *height = h;
    return pixels;
}

// Collects the entries in any order until the end line. Values start at 0, which stands for "not
// given"; a repeated entry replaces the earlier one.
int read_pam_header(FILE* f, int* width, int* height, int* depth, int* maxval, int* type) {
    char line[kHeaderLineSize];
    if (!read_header_line(f, line)) return 0;
    if (std::strncmp(line, "P7", 2) != 0) {
        report_message("!not a PAM file");
        return 0;
    }
    int w = 0, h = 0, d = 0, m = 0, t = 0;
    for (;;) {
        if (!read_header_line(f, line)) return 0;
        // The first letter picks the entry. Here `continue` goes on to the next header line,
        // whereas `break` leaves the switch and reaches the `break` that ends the loop.
        switch (line[0]) {
            case 'E': break;
            case 'W': std::sscanf(line, "WIDTH %d", &w); continue;
            case 'H': std::sscanf(line, "HEIGHT %d", &h); continue;
            case 'D': std::sscanf(line, "DEPTH %d", &d); continue;
            case 'M': std::sscanf(line, "MAXVAL %d", &m); continue;
            case 'T':
                // The whole line has to match, including the single blank; an unknown tuple type
                // leaves t at 0 and the header is refused after its end line.
                if (!std::strcmp(line, "TUPLTYPE GRAYSCALE"))
                    t = kPamGrayscale;
                else if (!std::strcmp(line, "TUPLTYPE RGB"))
                    t = kPamRgb;
                else if (!std::strcmp(line, "TUPLTYPE RGBA") || !std::strcmp(line, "TUPLTYPE RGB_ALPHA"))
                    t = kPamRgbAlpha;
                else if (!std::strcmp(line, "TUPLTYPE GRAYSCALE_ALPHA"))
                    t = kPamGrayscaleAlpha;
                else if (!std::strcmp(line, "TUPLTYPE SLIDE"))
                    t = kPamSlide;
                continue;
            default: report_formatted("!unknown header entry `%s'", line); return 0;
        }
        break;
    }
    // Only zeros are caught here. A negative width or height gets through and is refused by
    // load_pam.
    if (!w || !h || !d || !m || !t) {
        report_message("!can't understand header information");
        return 0;
    }
    *width = w, *height = h, *depth = d, *maxval = m, *type = t;
    return 1;
}

// Reads pixel by pixel, turns each tuple into r, g, b and a according to its type, optionally
// greys the colour, and packs it. Rows are stored from the bottom up.
uint32_t* load_pam(const char* name, int grey, double alpha_factor, int* width, int* height) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "rb", kImageFileSizeLimit, &f)) return nullptr;
    FileCloser closer{f};
    int w = 0, h = 0, depth = 0, maxval = 0, type = 0;
    if (!read_pam_header(f, &w, &h, &depth, &maxval, &type)) return nullptr;
    if (w > kMaxImageSize || h > kMaxImageSize) {
        report_message("!image too large");
        return nullptr;
    }
    if (w < 1 || h < 1) {
        report_message("!can't understand header information");
        return nullptr;
    }
    if (maxval > 255) {
        report_formatted("!file `%s' has samples of more than one byte (maximum %d), can't read it", name,
                         maxval);
        return nullptr;
    }
    auto* pixels = static_cast<uint32_t*>(allocate_pixels(w, h, 4));
    if (!pixels) {
        report_message("!can't get memory in load_pam ()");
        return nullptr;
    }
    if (prm::verbose >= 2)
        print_printf("loading %dx%dx%d PAM image of type %d/%d\n", w, h, depth, maxval, type);
    // Colours are turned grey only in anaglyph mode, and only while anagtex is off.
    const bool grey_out = anaglyph_on && !anagtex;
    if (anaglyph_on && anagtex) print_output_text("loading anaglyph texture\n");
    // Bytes per pixel follow from the tuple type, not from the depth entry.
    const size_t bytes = type == kPamRgbAlpha ? 4 : type == kPamRgb ? 3 : type == kPamGrayscaleAlpha ? 2 : 1;
    // The limits are tested on the double, before the conversion, because converting a negative or
    // too large double to unsigned is undefined. Alpha 255 with factor 0.5 gives 127.5, which
    // rounds to 128; with factor 2 it stops at 255.
    auto scaled_alpha = [alpha_factor](double a) -> unsigned {
        const double v = std::round(a * alpha_factor);
        return v <= 0 ? 0u : v >= 255 ? 255u : (unsigned)v;
    };
    // RGB files carry no alpha, so one value derived from full opacity serves every pixel.
    const unsigned rgb_alpha = scaled_alpha(255);
    unsigned char p[4];
    for (int y = 0; y < h; y++) {
        uint32_t* out = pixels + (size_t)(h - 1 - y) * w;
        for (int x = 0; x < w; x++) {
            if (!read_bytes(f, p, bytes)) {
                std::free(pixels);
                return nullptr;
            }
            unsigned r, g, b, a;
            switch (type) {
                case kPamGrayscale:
                    // A sample of 200 gives colour 55 and alpha 55; with grey set the colour stays
                    // 200 and the alpha is still 55.
                    r = g = b = grey ? p[0] : 255 - p[0];
                    a = 255 - p[0];
                    break;
                case kPamGrayscaleAlpha:
                    // Colour and alpha are taken as stored: neither the inversion nor alpha_factor
                    // applies to this type.
                    r = g = b = p[0];
                    a = p[1];
                    break;
                case kPamSlide: r = g = b = a = 255 - p[0]; break;
                case kPamRgb: r = p[0], g = p[1], b = p[2], a = rgb_alpha; break;
                default: r = p[0], g = p[1], b = p[2], a = scaled_alpha(p[3]); break;
            }
            // A plain average that leaves alpha alone: 200, 100, 30 become 110.
            if (grey_out) r = g = b = (r + g + b) / 3;
            out[x] = pack_pixel(r, g, b, a);
        }
    }
    *width = w, *height = h;
    return pixels;
}

// The factor 1.0 gives RGB images alpha 255; types that bring or derive their own alpha keep it,
// so the result can still be transparent.
uint32_t* load_pam_opaque(const char* name, int* width, int* height) {
    return load_pam(name, 0, 1.0, width, height);
}

// The factor reaches only RGB and RGB_ALPHA images, as in load_pam.
uint32_t* load_pam_with_alpha(const char* name, double alpha_factor, int* width, int* height) {
    return load_pam(name, 0, alpha_factor, width, height);
}

int read_pix_header(FILE* f, const char* name, int* width, int* height) {
    unsigned char h[10];
    if (!read_bytes(f, h, sizeof h)) return 0;
    // The high byte comes first: 2 and 128 give 2 * 256 + 128 = 640. Two bytes cannot give a
    // negative number, but 0 and sizes up to 65535 are possible, hence the size check below.
    const int w = h[0] << 8 | h[1], ht = h[2] << 8 | h[3], bits = h[8] << 8 | h[9];
    if (bits != 24 && bits != 8) {
        report_formatted("!file `%s' is not a PIX or MATTE file", name);
        return 0;
    }
    if (!size_acceptable(w, ht)) return 0;
    *width = w, *height = ht;
    return bits;
}

namespace {

// Decodes the rows of a PIX (24 bits) or MATTE (8 bits) file as RGB bytes in file
// order. A packet that runs past the end of its row refuses the file.
unsigned char* decode_pix_rows(FILE* f, const char* name, int bits, int w, int h) {
    auto* pixels = static_cast<unsigned char*>(allocate_pixels(w, h, 3));
    if (!pixels) {
        report_message("!not enough memory for the image");
        return nullptr;
    }
    // A packet is a run length followed by the pixel: blue, green, red for PIX, one grey byte for
    // MATTE.
    const size_t packet = bits == 24 ? 4 : 2;
    unsigned char p[4];
    for (int y = 0; y < h; y++) {
        unsigned char* row = pixels + (size_t)y * w * 3;
        for (int x = 0; x < w;) {
            if (!read_bytes(f, p, packet)) {
                std::free(pixels);
                return nullptr;
            }
            const int count = p[0];
            // Has to come before the run is written, since it keeps the writes inside the row.
            // With w = 5, runs of 3 and 2 fill a row; 3 and then 3 are refused, as only 2 pixels
            // are left. A run of 0 passes and adds nothing.
            if (count > w - x) {
                report_formatted("!file `%s': a run of %d pixels passes the end of row %d", name, count, y);
                std::free(pixels);
                return nullptr;
            }
            const unsigned char r = bits == 24 ? p[3] : p[1], g = bits == 24 ? p[2] : p[1], b = p[1];
            for (int k = 0; k < count; k++, x++) row[3 * x] = r, row[3 * x + 1] = g, row[3 * x + 2] = b;
        }
    }
    return pixels;
}

// Shared front half of both PIX loaders. The caller owns the returned RGB buffer.
unsigned char* open_and_decode_pix(const char* name, int* width, int* height) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(name, "rb", kImageFileSizeLimit, &f)) return nullptr;
    FileCloser closer{f};
    int w = 0, h = 0;
    const int bits = read_pix_header(f, name, &w, &h);
    if (!bits) return nullptr;
    print_output_text(bits == 24 ? "Image is 24-bit PIX.\n" : "Image is 8-bit MATTE.\n");
    unsigned char* pixels = decode_pix_rows(f, name, bits, w, h);
    if (pixels) *width = w, *height = h;
    return pixels;
}

}  // namespace

// No key is applied here, so the report gives 0 transparent pixels.
unsigned char* read_pix_rgb(const char* name, int* width, int* height) {
    int w = 0, h = 0;
    unsigned char* pixels = open_and_decode_pix(name, &w, &h);
    if (!pixels) return nullptr;
    if (prm::verbose) print_printf("file of size %dx%d read (%d trans).\n", w, h, 0);
    *width = w, *height = h;
    return pixels;
}

// Decodes the whole file to RGB first and then packs it, so both buffers exist at once; the RGB
// one is freed on each way out.
uint32_t* read_pix_with_key(const char* name, int key_red, int key_green, int key_blue, int use_key,
                            int* width, int* height) {
    int w = 0, h = 0;
    unsigned char* rgb = open_and_decode_pix(name, &w, &h);
    if (!rgb) return nullptr;
    auto* pixels = static_cast<uint32_t*>(allocate_pixels(w, h, 4));
    if (!pixels) {
        std::free(rgb);
        report_message("!not enough memory for the image");
        return nullptr;
    }
    int transparent = 0;
    for (int y = 0; y < h; y++) {
        // Source rows run in file order and target rows from the bottom up, so this step does the
        // flip.
        transparent += key_rgb_row(rgb + (size_t)y * w * 3, pixels + (size_t)(h - 1 - y) * w, w, key_red,
                                   key_green, key_blue, use_key);
    }
    std::free(rgb);
    if (prm::verbose) print_printf("file of size %dx%d read (%d trans).\n", w, h, transparent);
    *width = w, *height = h;
    return pixels;
}
