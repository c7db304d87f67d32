/*
 * Turns a block of window pixels into an image file in one of nine formats, and writes depth maps.
 * Packed pixels can first be shrunk in place; they then become an RgbImage, which write_image_file
 * hands to the writer for the chosen format. Each image writer works on the caller's open stream,
 * leaves it open, and returns false with a reason in the error string. Library failures are
 * brought back to that convention by longjmp for PNG and JPEG and by return values for TIFF, GIF
 * and JPEG 2000.
 */
#include "export/image_files.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <sys/stat.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <unordered_map>

#include "io/byte_order.h"

// ---------------------------------------------------------------------------
// Pixel blocks

void squish_packed_pixels(uint32_t* pixels, int* width, int* height, int factor, int red_shift,
                          int green_shift, int blue_shift, int alpha_shift) {
    // A factor of 1 or less leaves the block and its size as they are, and keeps zero out of the
    // divisions below.
    if (factor <= 1) return;
    // Integer division drops the remainder: a 5 x 7 block with factor 2 becomes 2 x 3, and column
    // 4 and row 6 are not read.
    const int w = *width, nw = w / factor, nh = *height / factor;
    const unsigned area = (unsigned)(factor * factor);
    // Row y of the result only reads rows at or above factor * y, so the block can be
    // overwritten in place from the first row on.
    for (int y = 0; y < nh; y++) {
        for (int x = 0; x < nw; x++) {
            unsigned r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; dy++) {
                const uint32_t* row = pixels + (size_t)(y * factor + dy) * w + (size_t)x * factor;
                for (int dx = 0; dx < factor; dx++) {
                    r += row[dx] >> red_shift & 255u;
                    g += row[dx] >> green_shift & 255u;
                    b += row[dx] >> blue_shift & 255u;
                }
            }
            // The means are cut down, not rounded: reds of 10, 11, 11 and 11 sum to 43 and give 43
            // / 4 = 10. The write lands at or before the start of the block just read, so pixels
            // still to be read are intact.
            pixels[(size_t)y * nw + x] = (r / area) << red_shift | (g / area) << green_shift |
                                         (b / area) << blue_shift | 255u << alpha_shift;
        }
    }
    *width = nw;
    *height = nh;
}

RgbImage rgb_from_packed_pixels(const uint32_t* pixels, int width, int height, int red_shift, int green_shift,
                                int blue_shift) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize((size_t)width * height * 3);
    unsigned char* out = image.rgb.data();
    // Walking the source from its last row up turns the bottom-first block into a top-first image.
    for (int y = height - 1; y >= 0; y--) {
        const uint32_t* row = pixels + (size_t)y * width;
        for (int x = 0; x < width; x++) {
            *out++ = (unsigned char)(row[x] >> red_shift);
            *out++ = (unsigned char)(row[x] >> green_shift);
            *out++ = (unsigned char)(row[x] >> blue_shift);
        }
    }
    return image;
}

// ---------------------------------------------------------------------------
// The program's own formats

static bool write_all(FILE* f, const void* data, size_t size, std::string* error) {
    if (size == 0 || std::fwrite(data, 1, size, f) == size) return true;
    *error = "write error";
    return false;
}

// Serves three formats: colour with a header is PPM, grey with a header is PGM, colour without one
// is raw.
static bool write_netpbm(FILE* f, const RgbImage& image, bool grey, bool header, std::string* error) {
    if (header && std::fprintf(f, "%s\n%d %d\n255\n", grey ? "P5" : "P6", image.width, image.height) < 0) {
        *error = "write error";
        return false;
    }
    if (!grey) return write_all(f, image.rgb.data(), image.rgb.size(), error);
    // A grey sample is the plain mean of the three channels, cut down: 10, 20 and 31 give 61 / 3 =
    // 20.
    std::vector<unsigned char> row((size_t)image.width);
    const unsigned char* p = image.rgb.data();
    for (int y = 0; y < image.height; y++) {
        for (int x = 0; x < image.width; x++, p += 3)
            row[(size_t)x] = (unsigned char)((p[0] + p[1] + p[2]) / 3);
        if (!write_all(f, row.data(), row.size(), error)) return false;
    }
    return true;
}

// A 24-bit BMP: file and information headers (little-endian), then the rows bottom
// first as blue, green, red, each padded to four bytes.
static bool write_bmp(FILE* f, const RgbImage& image, std::string* error) {
    // Rounds up to a multiple of four: a width of 5 needs 15 bytes, and (15 + 3) & ~3 gives 16,
    // one byte of padding.
    const uint32_t row_size = ((uint32_t)image.width * 3 + 3) & ~3u;
    const uint32_t data_size = row_size * (uint32_t)image.height;
    // The two headers take 14 and 40 bytes. Fields not set below stay zero, among them the
    // compression field, where zero means uncompressed.
    unsigned char header[54] = {'B', 'M'};
    auto put32 = [&](int at, uint32_t v) {
        for (int k = 0; k < 4; k++) header[at + k] = (unsigned char)(v >> (8 * k));
    };
    auto put16 = [&](int at, uint32_t v) {
        header[at] = (unsigned char)v;
        header[at + 1] = (unsigned char)(v >> 8);
    };
    put32(2, 54 + data_size);
    put32(10, 54);
    put32(14, 40);
    put32(18, (uint32_t)image.width);
    put32(22, (uint32_t)image.height);
    put16(26, 1);
    put16(28, 24);
    put32(34, data_size);
    // 72 / 0.0254 is 2834.6, rounded to 2835.
    put32(38, 2835);  // 72 dots per inch, in dots per metre
    put32(42, 2835);
    if (!write_all(f, header, sizeof header, error)) return false;
    // The loop fills just the first 3 x width bytes, so the padding at the end of each row keeps
    // these zeros.
    std::vector<unsigned char> row(row_size, 0);
    for (int y = image.height - 1; y >= 0; y--) {
        const unsigned char* p = image.rgb.data() + (size_t)y * image.width * 3;
        for (int x = 0; x < image.width; x++, p += 3) {
            row[(size_t)x * 3] = p[2];
            row[(size_t)x * 3 + 1] = p[1];
            row[(size_t)x * 3 + 2] = p[0];
        }
        if (!write_all(f, row.data(), row.size(), error)) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// PNG

static void png_error_jump(png_structp png, png_const_charp message) {
    // libpng's error handler must not return, so after storing the message it jumps to the setjmp
    // in write_png, which cleans up.
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message;
    png_longjmp(png, 1);
}
static void png_warning_ignored(png_structp, png_const_charp) {}

static bool write_png(FILE* f, const RgbImage& image, std::string* error) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, error, png_error_jump, png_warning_ignored);
    if (!png) {
        *error = "not enough memory";
        return false;
    }
    // Created before setjmp and not changed between it and an error, so the pointer still has a
    // defined value after the jump back.
    png_infop info = png_create_info_struct(png);
    // setjmp returns 0 on the first pass and nonzero when png_error_jump comes back, so this block
    // is the cleanup for the libpng calls below. If png_create_info_struct failed, no message was
    // set and the empty string gets one.
    if (!info || setjmp(png_jmpbuf(png))) {
        if (error->empty()) *error = "not enough memory";
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (png_uint_32)image.width, (png_uint_32)image.height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; y++) png_write_row(png, image.rgb.data() + (size_t)y * image.width * 3);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// ---------------------------------------------------------------------------
// JPEG

namespace {
// The manager must stay the first member: libjpeg gets a pointer to it, and jpeg_error_jump casts
// that pointer back to the whole structure.
struct JpegErrorJump {
    jpeg_error_mgr manager;
    jmp_buf jump;
    std::string* error;
};
}  // namespace

// Replaces libjpeg's default handler, which would end the process. The message is stored before
// the jump back to write_jpeg.
static void jpeg_error_jump(j_common_ptr info) {
    auto* e = reinterpret_cast<JpegErrorJump*>(info->err);
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    *e->error = text;
    longjmp(e->jump, 1);
}

static bool write_jpeg(FILE* f, const RgbImage& image, double quality, std::string* error) {
    jpeg_compress_struct info;
    JpegErrorJump errors;
    // The error manager has to be in place before jpeg_create_compress, because creation itself
    // can already fail and call error_exit.
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpeg_error_jump;
    errors.error = error;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f);
    info.image_width = (JDIMENSION)image.width;
    info.image_height = (JDIMENSION)image.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // The 0 to 1 quality becomes libjpeg's 0 to 100 scale: 0.85 gives 85, and 1.2 is clamped to
    // 100.
    jpeg_set_quality(&info, (int)std::lround(std::clamp(quality, 0.0, 1.0) * 100), TRUE);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which both picks the row and ends the loop. The
    // cast is needed because libjpeg's row type is not const.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.rgb.data() + (size_t)info.next_scanline * image.width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// ---------------------------------------------------------------------------
// TIFF, written through the caller's stream

static tsize_t tiff_read(thandle_t h, tdata_t data, tsize_t size) {
    return (tsize_t)std::fread(data, 1, (size_t)size, static_cast<FILE*>(h));
}
static tsize_t tiff_write(thandle_t h, tdata_t data, tsize_t size) {
    return (tsize_t)std::fwrite(data, 1, (size_t)size, static_cast<FILE*>(h));
}
// Returns the new position, as libtiff expects, not the zero of fseeko; -1 marks a failure.
static toff_t tiff_seek(thandle_t h, toff_t offset, int whence) {
    FILE* f = static_cast<FILE*>(h);
    if (fseeko(f, (off_t)offset, whence) != 0) return (toff_t)-1;
    return (toff_t)ftello(f);
}
static int tiff_close(thandle_t) { return 0; }  // the caller closes the stream
static toff_t tiff_size(thandle_t h) {
    FILE* f = static_cast<FILE*>(h);
    // by seeking: the stream need not be one of a descriptor
    const off_t at = ftello(f);
    if (at < 0 || fseeko(f, 0, SEEK_END) != 0) return 0;
    const off_t size = ftello(f);
    fseeko(f, at, SEEK_SET);
    return size < 0 ? 0 : (toff_t)size;
}
static int tiff_map(thandle_t, tdata_t*, toff_t*) { return 0; }
static void tiff_unmap(thandle_t, tdata_t, toff_t) {}

static bool write_tiff(FILE* f, const RgbImage& image, std::string* error) {
    // Silences libtiff's own messages. The handlers are global to the library, so this holds for
    // later TIFF work in the process too.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFClientOpen("image", "w", static_cast<thandle_t>(f), tiff_read, tiff_write, tiff_seek,
                               tiff_close, tiff_size, tiff_map, tiff_unmap);
    if (!tif) {
        *error = "cannot start the TIFF file";
        return false;
    }
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, (uint32_t)image.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, (uint32_t)image.height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // libtiff works out the rows per strip from the size and sample fields, so those must be set
    // first.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    bool ok = true;
    for (int y = 0; y < image.height && ok; y++)
        ok =
            TIFFWriteScanline(tif, const_cast<unsigned char*>(image.rgb.data() + (size_t)y * image.width * 3),
                              (uint32_t)y, 0) == 1;
    // TIFFClose returns no status, so the flush comes first to catch a failed write. tiff_close
    // does nothing, which leaves f open for the caller.
    if (ok) ok = TIFFFlush(tif) == 1;
    TIFFClose(tif);
    if (!ok) *error = "write error";
    return ok;
}

// ---------------------------------------------------------------------------
// GIF: 256 colours at most

namespace {
// A box of the median cut: a range of the colour list.
struct ColourBox {
    // Half-open: begin is included, end is not. The weight is the number of pixels, not of
    // colours, in the range.
    size_t begin, end;
    long long weight;
};
struct WeightedColour {
    std::array<unsigned char, 3> rgb;
    long long count;
};
}  // namespace

void quantise_to_256_colours(const RgbImage& image, std::vector<unsigned char>& palette,
                             std::vector<unsigned char>& indices) {
    const size_t n = (size_t)image.width * image.height;
    palette.assign(768, 0);
    indices.assign(n, 0);
    std::unordered_map<uint32_t, long long> counts;
    for (size_t i = 0; i < n; i++) {
        const unsigned char* p = &image.rgb[3 * i];
        counts[(uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]]++;
    }
    std::vector<WeightedColour> colours;
    colours.reserve(counts.size());
    for (const auto& [key, count] : counts)
        colours.push_back(
            {{(unsigned char)(key >> 16), (unsigned char)(key >> 8), (unsigned char)key}, count});
    // A fixed order, so equal images give equal files.
    std::sort(colours.begin(), colours.end(),
              [](const WeightedColour& a, const WeightedColour& b) { return a.rgb < b.rgb; });

    std::vector<std::array<unsigned char, 3>> entries;
    if (colours.size() <= 256) {
        // Each colour is its own entry here, so the nearest match below is exact and no colour
        // changes.
        for (const WeightedColour& c : colours) entries.push_back(c.rgb);
    } else {
        // Median cut: split the heaviest box along its widest channel at the weighted
        // median until there are 256 boxes; each entry is its box's weighted mean.
        std::vector<ColourBox> boxes = {{0, colours.size(), (long long)n}};
        while (boxes.size() < 256) {
            size_t pick = boxes.size();
            int channel = 0;
            for (size_t b = 0; b < boxes.size(); b++) {
                // A box with one colour cannot be split, however heavy. The boxes share out more
                // than 256 colours, so while there are fewer than 256 of them, one can still be
                // split.
                if (boxes[b].end - boxes[b].begin < 2) continue;
                if (pick == boxes.size() || boxes[b].weight > boxes[pick].weight) pick = b;
            }
            if (pick == boxes.size()) break;
            // A copy, because boxes[pick] is overwritten before box.end and box.weight are used
            // for the second half.
            ColourBox box = boxes[pick];
            int widest = -1;
            for (int c = 0; c < 3; c++) {
                int lo = 255, hi = 0;
                for (size_t i = box.begin; i < box.end; i++) {
                    lo = std::min(lo, (int)colours[i].rgb[(size_t)c]);
                    hi = std::max(hi, (int)colours[i].rgb[(size_t)c]);
                }
                if (hi - lo > widest) widest = hi - lo, channel = c;
            }
            std::sort(colours.begin() + (long)box.begin, colours.begin() + (long)box.end,
                      [channel](const WeightedColour& a, const WeightedColour& b) {
                          // Equal channel values fall back to the whole colour, so the order, and
                          // with it the cut, is the same on each run.
                          return a.rgb[(size_t)channel] != b.rgb[(size_t)channel]
                                     ? a.rgb[(size_t)channel] < b.rgb[(size_t)channel]
                                     : a.rgb < b.rgb;
                      });
            // The first half takes colours while its pixel count stays within half the weight.
            // Counts 2, 3, 4, 1 weigh 10: 2 and 3 reach 5, adding 4 would pass it, so the cut
            // falls after two colours. The bound of end - 1 leaves the second half at least one
            // colour.
            long long half = 0;
            size_t cut = box.begin;
            while (cut < box.end - 1 && half + colours[cut].count <= box.weight / 2)
                half += colours[cut++].count;
            // A first colour that alone outweighs half, as with counts 7 and 3, is taken anyway;
            // an empty half would have no mean.
            if (cut == box.begin) half += colours[cut++].count;
            boxes[pick] = {box.begin, cut, half};
            boxes.push_back({cut, box.end, box.weight - half});
        }
        for (const ColourBox& box : boxes) {
            long long sum[3] = {0, 0, 0};
            for (size_t i = box.begin; i < box.end; i++)
                for (int c = 0; c < 3; c++) sum[c] += colours[i].rgb[(size_t)c] * colours[i].count;
            // Adding half the weight before the division rounds to nearest: a sum of 11 over 4
            // pixels gives (11 + 2) / 4 = 3. The weight is at least 1, as neither half of a split
            // is empty.
            std::array<unsigned char, 3> mean;
            for (int c = 0; c < 3; c++)
                mean[(size_t)c] = (unsigned char)((sum[c] + box.weight / 2) / box.weight);
            entries.push_back(mean);
        }
    }
    for (size_t e = 0; e < entries.size(); e++)
        for (int c = 0; c < 3; c++) palette[3 * e + (size_t)c] = entries[e][(size_t)c];

    // Each distinct colour maps to its nearest entry (found once per colour).
    std::unordered_map<uint32_t, unsigned char> nearest;
    for (size_t i = 0; i < n; i++) {
        const unsigned char* p = &image.rgb[3 * i];
        const uint32_t key = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
        auto found = nearest.find(key);
        if (found == nearest.end()) {
            int best = 0;
            long best_distance = LONG_MAX;
            for (size_t e = 0; e < entries.size(); e++) {
                long d = 0;
                for (int c = 0; c < 3; c++) {
                    const long diff = (long)p[c] - entries[e][(size_t)c];
                    d += diff * diff;
                }
                // Strictly less, so of two equally near entries the lower index wins.
                if (d < best_distance) best_distance = d, best = (int)e;
            }
            found = nearest.emplace(key, (unsigned char)best).first;
        }
        indices[i] = found->second;
    }
}

static int gif_output(GifFileType* gif, const GifByteType* data, int size) {
    return (int)std::fwrite(data, 1, (size_t)size, static_cast<FILE*>(gif->UserData));
}

static bool write_gif(FILE* f, const RgbImage& image, std::string* error) {
    std::vector<unsigned char> palette, indices;
    quantise_to_256_colours(image, palette, indices);
    int status = 0;
    GifFileType* gif = EGifOpen(f, gif_output, &status);
    if (!gif) {
        *error = GifErrorString(status);
        return false;
    }
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (int e = 0; map && e < 256; e++)
        map->Colors[e] =
            GifColorType{palette[3 * (size_t)e], palette[3 * (size_t)e + 1], palette[3 * (size_t)e + 2]};
    bool ok = map && EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height; y++)
        ok = EGifPutLine(gif, indices.data() + (size_t)y * image.width, image.width) == GIF_OK;
    if (!ok) *error = GifErrorString(gif->Error);
    GifFreeMapObject(map);
    // Closing always runs, since it frees gif. It also writes the end of the file, so it can still
    // turn a good result into a failure; an earlier error message is kept.
    if (EGifCloseFile(gif, &status) != GIF_OK && ok) {
        *error = GifErrorString(status);
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------------------
// JPEG 2000, written through the caller's stream

static OPJ_SIZE_T opj_write_to(void* data, OPJ_SIZE_T size, void* user) {
    return std::fwrite(data, 1, size, static_cast<FILE*>(user));
}
static OPJ_OFF_T opj_skip_in(OPJ_OFF_T count, void* user) {
    return fseeko(static_cast<FILE*>(user), (off_t)count, SEEK_CUR) == 0 ? count : -1;
}
static OPJ_BOOL opj_seek_to(OPJ_OFF_T offset, void* user) {
    return fseeko(static_cast<FILE*>(user), (off_t)offset, SEEK_SET) == 0;
}
static void opj_quiet(const char*, void*) {}

static bool write_jp2(FILE* f, const RgbImage& image, std::string* error) {
    opj_cparameters_t parameters;
    // The library's default is six resolutions, which takes a shorter side of at least 32 pixels
    // (1 << 5). For a side of 20 the loop below steps down to five, since 1 << 4 is 16.
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // lossless
    parameters.cp_disto_alloc = 1;
    // Resolutions the image is large enough for (each halves the size).
    while (parameters.numresolution > 1 &&
           std::min(image.width, image.height) < (1 << (parameters.numresolution - 1)))
        parameters.numresolution--;
    opj_image_cmptparm_t components[3];
    std::memset(components, 0, sizeof components);
    for (opj_image_cmptparm_t& c : components) {
        c.dx = c.dy = 1;
        c.w = (OPJ_UINT32)image.width;
        c.h = (OPJ_UINT32)image.height;
        c.prec = 8;
        c.sgnd = 0;
    }
    opj_image_t* picture = opj_image_create(3, components, OPJ_CLRSPC_SRGB);
    if (!picture) {
        *error = "not enough memory";
        return false;
    }
    picture->x0 = picture->y0 = 0;
    picture->x1 = (OPJ_UINT32)image.width;
    picture->y1 = (OPJ_UINT32)image.height;
    const size_t n = (size_t)image.width * image.height;
    for (size_t i = 0; i < n; i++)
        for (int c = 0; c < 3; c++) picture->comps[c].data[i] = image.rgb[3 * i + (size_t)c];
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_JP2);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    bool ok = codec && stream;
    if (ok) {
        opj_set_info_handler(codec, opj_quiet, nullptr);
        opj_set_warning_handler(codec, opj_quiet, nullptr);
        opj_set_error_handler(codec, opj_quiet, nullptr);
        // The null stands where a function to free the user data could go, so destroying the
        // stream leaves f open.
        opj_stream_set_user_data(stream, f, nullptr);
        opj_stream_set_write_function(stream, opj_write_to);
        opj_stream_set_skip_function(stream, opj_skip_in);
        opj_stream_set_seek_function(stream, opj_seek_to);
        // The calls must run in this order, and && stops at the first that fails.
        ok = opj_setup_encoder(codec, &parameters, picture) && opj_start_compress(codec, picture, stream) &&
             opj_encode(codec, stream) && opj_end_compress(codec, stream);
    }
    if (!ok) *error = "the JPEG 2000 encoder failed";
    if (stream) opj_stream_destroy(stream);
    if (codec) opj_destroy_codec(codec);
    opj_image_destroy(picture);
    return ok;
}

// ---------------------------------------------------------------------------

bool write_image_file(FILE* f, int format, const RgbImage& image, double jpeg_quality, std::string* error) {
    // Cleared first, because write_png takes an empty string to mean that no reason has been given
    // yet.
    error->clear();
    bool ok = false;
    switch (format) {
        case kImagePpm: ok = write_netpbm(f, image, false, true, error); break;
        case kImagePgm: ok = write_netpbm(f, image, true, true, error); break;
        case kImageRaw: ok = write_netpbm(f, image, false, false, error); break;
        case kImageBmp: ok = write_bmp(f, image, error); break;
        case kImageJpeg: ok = write_jpeg(f, image, jpeg_quality, error); break;
        case kImagePng: ok = write_png(f, image, error); break;
        case kImageTiff: ok = write_tiff(f, image, error); break;
        case kImageGif: ok = write_gif(f, image, error); break;
        case kImageJp2: ok = write_jp2(f, image, error); break;
        default: *error = "unknown image format"; return false;
    }
    // Catches stream errors that a writer did not notice itself.
    if (ok && std::ferror(f)) {
        *error = "write error";
        ok = false;
    }
    return ok;
}

// ---------------------------------------------------------------------------
// Depth maps

void write_float_depth_map(FILE* f, const DepthMap& map) {
    // Written big-endian, the highest byte comes first, so the file starts with the letters P, X,
    // D, M in that order.
    const int32_t magic = 'P' << 24 | 'X' << 16 | 'D' << 8 | 'M';
    const int32_t width = map.width, height = map.height;
    write_int_be(&magic, f);
    write_int_be(&width, f);
    write_int_be(&height, f);
    write_float_be(&map.near_distance, f);
    write_float_be(&map.far_distance, f);
    write_float_be(&map.near_depth, f);
    write_float_be(&map.far_depth, f);
    // The map has its bottom row first, the file its top row, hence the count down.
    for (int y = map.height - 1; y >= 0; y--)
        for (int x = 0; x < map.width; x++) write_float_be(&map.values[(size_t)y * map.width + x], f);
}

void write_pgm_depth_map(FILE* f, const DepthMap& map) {
    std::fprintf(f, "P5\n%d %d\n255\n", map.width, map.height);
    std::vector<unsigned char> row((size_t)map.width);
    for (int y = map.height - 1; y >= 0; y--) {
        for (int x = 0; x < map.width; x++) {
            // Clamping first keeps the product within 0 to 255: 0.5 gives 127.5, rounded to 128,
            // and a value above 1, nearer than the near point, gives 255.
            const float v = std::clamp(map.values[(size_t)y * map.width + x], 0.0f, 1.0f);
            row[(size_t)x] = (unsigned char)std::lround(v * 255.0f);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
}
