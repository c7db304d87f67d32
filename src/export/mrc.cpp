/*
 * Turns the link into a cube of signed bytes, saves it as an MRC density map or a flattened PGM
 * picture, and reads maps back for inspection. On the write path the grid is allocated and
 * voxelized first; a map then takes its statistics and header from the finished grid, while a
 * picture squeezes the grid into its own first slice. The reader prints the header fields, checks
 * the sizes against the file's length, then walks the data slice by slice for the statistics and
 * the middle-slice image. The put and get helpers address header fields by byte offset, in
 * little-endian order.
 */
#include "export/mrc.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/commands.h"
#include "core/files.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/system_info.h"
#include "core/whole_file.h"
#include "export/voxels.h"

using namespace exports;

namespace exports {
int mrc_grid_size = 200;
uint8_t mrc_voxel_value = 126;
double mrc_squish_multiplier = 10.0;
}  // namespace exports

namespace {

// The string must already reach past at + 3, since bytes are assigned and nothing is appended.
// Shifting fixes the byte order whatever the host uses: 200 goes out as C8 00 00 00.
void put_le32(std::string& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) out[at + (size_t)i] = (char)((v >> (8 * i)) & 0xFF);
}
void put_int(std::string& out, size_t at, int32_t v) { put_le32(out, at, (uint32_t)v); }
void put_float(std::string& out, size_t at, float v) {
    // Copying the bit pattern into an integer avoids reading a float through an integer pointer,
    // which the language leaves undefined.
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put_le32(out, at, bits);
}
void put_short(std::string& out, size_t at, int16_t v) {
    out[at] = (char)(v & 0xFF);
    out[at + 1] = (char)((v >> 8) & 0xFF);
}

int32_t get_int(const unsigned char* h, size_t at) {
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
    // overflow a signed int. The outer cast brings the sign back: FF FF FF FF reads as -1.
    return (int32_t)((uint32_t)h[at] | (uint32_t)h[at + 1] << 8 | (uint32_t)h[at + 2] << 16 |
                     (uint32_t)h[at + 3] << 24);
}
float get_float(const unsigned char* h, size_t at) {
    const uint32_t bits = (uint32_t)get_int(h, at);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}
int16_t get_short(const unsigned char* h, size_t at) {
    return (int16_t)((uint16_t)h[at] | (uint16_t)h[at + 1] << 8);
}

void put_label(std::string& out, int index, const std::string& text) {
    // Ten slots of 80 bytes start at offset 224, so index 9 covers 944 to 1023 and a larger index
    // would leave the header.
    const size_t at = 224 + 80 * (size_t)index;
    const size_t n = std::min<size_t>(text.size(), 80);
    std::memcpy(&out[at], text.data(), n);
    // A shorter text is closed with a zero byte and the blanks already in the slot stay behind it.
    // A text of 80 bytes or more fills the slot without a terminator, so a reader has to bound the
    // label by its length too.
    if (n < 80) out[at + n] = '\0';
}

enum class MrcOption { size, max, smult };
constexpr OptionRow<MrcOption> kMrcOptions[] = {
    {"-size", MrcOption::size},
    {"-max", MrcOption::max},
    {"-smult", MrcOption::smult},
};

void write_mrc_map(const char* word) {
    // A missing or empty word gives "knot.mrc". The ending alone picks the format: "a.PGM" becomes
    // a picture, "a.mrc" keeps its name and "a" becomes "a.mrc".
    std::string name = word && *word ? word : "knot";
    const bool pgm = ends_with_ignoring_case(".pgm", name.c_str());
    if (!pgm && !ends_with_ignoring_case(".mrc", name.c_str())) name += ".mrc";
    if (secure_mode_refuses(pgm ? "writing a PGM image" : "writing an MRC file")) return;
    const int size = mrc_grid_size;
    // the grid is made and filled before the file is opened: a failure leaves no file
    std::vector<uint8_t> grid;
    // The fill byte 128 is -128 when read as signed, the lowest value a voxel can have.
    if (!allocate_voxel_grid(grid, size, 128)) return;
    voxelize_link(grid.data(), size, 33, (int)std::lround(prm::cyl_rad), mrc_voxel_value, 10);
    if (pgm) {
        // The projection overwrites the first slice, so from here on the grid no longer holds the
        // voxels, and only its first size * size bytes are written.
        project_grid_along_z(grid.data(), size, mrc_squish_multiplier);
        const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
            std::fprintf(f, "P5\n%d %d\n255\n", size, size);
            const size_t bytes = (size_t)size * size;
            return std::fwrite(grid.data(), 1, bytes, f) == bytes ? 1 : 0;
        });
        if (written) print_printf("PGM image written to file `%s'\n", name.c_str());
        return;
    }
    // The header carries the statistics, so it can be built only after the voxels are in place.
    // Its first label gets the name with the ending added above.
    const std::string header = mrc_header_bytes(size, mrc_grid_statistics(grid), name);
    const int written = write_file_whole(name.c_str(), false, [&](FILE* f) {
        if (std::fwrite(header.data(), 1, header.size(), f) != header.size()) return 0;
        return std::fwrite(grid.data(), 1, grid.size(), f) == grid.size() ? 1 : 0;
    });
    if (written)
        print_printf("MRC data of size %dx%dx%d written to file `%s'\n", size, size, size, name.c_str());
}

COMMAND_HANDLER(mrcout_command) {
    // Only a word with a leading dash is looked up as an option. No word, another word, or a
    // lookup that yields nothing leads to the write path.
    const std::optional<MrcOption> option =
        args.count() >= 1 && args.word(1)[0] == '-' ? args.option(1, kMrcOptions) : std::nullopt;
    if (!option) {
        write_mrc_map(args.count() >= 1 ? args.word(1) : nullptr);
        return;
    }
    switch (*option) {
        case MrcOption::size:
            if (args.count() >= 2) {
                // The upper limit keeps the voxel count within 64 bits: 2000000 cubed is 8e18,
                // below the signed limit of about 9.22e18. A refused value leaves the old size in
                // place.
                if (args.integer(2) < 5 || args.integer(2) > 2000000) {
                    report_formatted("!bad value (%d) for size", args.integer(2));
                    return;
                }
                mrc_grid_size = args.integer(2);
            }
            print_printf("current size set to %dx%dx%d voxels\n", mrc_grid_size, mrc_grid_size,
                         mrc_grid_size);
            break;
        case MrcOption::max:
            // The cast keeps the low eight bits, so 300 is stored as 44. The statistics and the
            // projection read the byte as signed, so 200 counts there as -56.
            if (args.count() >= 2) mrc_voxel_value = (uint8_t)args.integer(2);
            print_printf("maximum value set to %d\n", (int)mrc_voxel_value);
            break;
        case MrcOption::smult:
            if (args.count() >= 2) mrc_squish_multiplier = args.real(2);
            print_printf("squish multiplier set to %f\n", mrc_squish_multiplier);
            break;
    }
}

// section.pgm in the working folder, as the write path's opener would make it.
FILE* open_section_image() {
    if (secure_mode_refuses("writing section.pgm")) return nullptr;
    struct stat st;
    // lstat looks at the directory entry itself, so a symbolic link whose target is missing counts
    // as an existing file too.
    if (prm::noclobber && ::lstat("section.pgm", &st) == 0) {
        print_output_text("file `section.pgm' already exists, ignoring save...\n");
        return nullptr;
    }
    FILE* f = nullptr;
    if (!open_whole_file_at("section.pgm", "wb", &f)) {
        report_message("!can't open file `section.pgm' for write");
        return nullptr;
    }
    return f;
}

}  // namespace

MrcStatistics mrc_grid_statistics(const std::vector<uint8_t>& grid) {
    MrcStatistics s;
    // An empty grid keeps the zero defaults and returns before the division by the grid size.
    if (grid.empty()) return s;
    // One pass counts the byte values, and the sums then take 256 steps whatever the grid size.
    // The counters are wider than an int because a large cube can hold more than 2^31 equal bytes.
    long long counts[256] = {};
    for (uint8_t b : grid) counts[b]++;
    // The start values are the opposite ends of the signed range, so the first value present
    // replaces both.
    int lo = 127, hi = -128;
    double sum = 0, squares = 0;
    for (int b = 0; b < 256; b++) {
        if (!counts[b]) continue;
        const int v = (int8_t)(uint8_t)b;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += (double)v * counts[b];
        squares += (double)v * v * counts[b];
    }
    const double n = (double)grid.size(), mean = sum / n;
    s.amin = (float)lo;
    s.amax = (float)hi;
    s.amean = (float)mean;
    // This is the deviation from the mean. Three bytes of -128 and one of 126 give a mean of -64.5
    // and a mean square of 16257, so the result is about 109.99. Rounding can push the difference
    // slightly below zero for a nearly uniform grid, and the max keeps a NaN out of the header.
    s.rms = (float)std::sqrt(std::max(0.0, squares / n - mean * mean));
    return s;
}

std::string mrc_header_bytes(int size, const MrcStatistics& stats, const std::string& file_name) {
    // The string starts as zeros, so a field that is not set below reads as 0.
    std::string h(1024, '\0');
    for (int i = 0; i < 3; i++) put_int(h, 4 * (size_t)i, size);
    // Mode 0 announces signed bytes, which is how the grid is stored.
    put_int(h, 12, 0);
    for (int i = 0; i < 3; i++) put_int(h, 28 + 4 * (size_t)i, size);
    // The cell edge grows with the grid: 200 voxels give 4600 on each axis.
    for (int i = 0; i < 3; i++) put_float(h, 40 + 4 * (size_t)i, (float)size * 23);
    for (int i = 0; i < 3; i++) put_float(h, 52 + 4 * (size_t)i, 90);
    for (int i = 0; i < 3; i++) put_int(h, 64 + 4 * (size_t)i, i + 1);
    put_float(h, 76, stats.amin);
    put_float(h, 80, stats.amax);
    put_float(h, 84, stats.amean);
    put_short(h, 96, 108);
    // in the extra bytes: the format version that MRC2014 readers look for
    put_int(h, 108, 20140);
    std::memcpy(&h[208], "MAP ", 4);
    // the machine stamp of little-endian data
    h[212] = 0x44;
    h[213] = 0x41;
    put_float(h, 216, stats.rms);
    // the labels that hold text (readers check the count against them)
    put_int(h, 220, 3);
    // The ten label slots are blanked before the texts go in; in the other order the fill would
    // erase them.
    std::memset(&h[224], ' ', 800);
    char text[200];
    put_label(h, 0, "Filename: " + file_name);
    std::snprintf(text, sizeof text, "Creator: Plexorum %.4f (build %d%s)", core::program_version,
                  core::build_number, core::build_suffix ? core::build_suffix : "");
    put_label(h, 1, text);
    put_label(h, 2, "Creation Date: " + format_utc_timestamp());
    return h;
}

void project_grid_along_z(uint8_t* grid, int size, double multiplier) {
    const size_t n = (size_t)size, slice = n * n;
    for (size_t xy = 0; xy < slice; xy++) {
        long long sum = 0;
        // A column is summed before its z = 0 byte is replaced, and no other column reads that
        // byte, so the grid can serve as its own output.
        for (size_t z = 0; z < n; z++) sum += (int8_t)grid[xy + slice * z];
        const double v = std::round(multiplier * ((double)sum / size));
        // With a multiplier of 10, a mean of 12.34 gives 123, a mean of 30 is capped at 255 and a
        // negative mean becomes 0.
        grid[xy] = (uint8_t)(v < 0 ? 0 : v > 255 ? 255 : v);
    }
}

bool read_mrc_file(const char* path, int* nx_out, int* ny_out, int* nz_out) {
    FILE* f = nullptr;
    if (!open_regular_file_on_path(path, "rb", kImageFileSizeLimit, &f) || !f) return false;
    // From here the file is closed on every return, including the early ones.
    std::unique_ptr<FILE, int (*)(FILE*)> file(f, std::fclose);
    struct stat st;
    // A failed fstat leaves the size at 0, and the length check further down then refuses the
    // data.
    const long long file_size = ::fstat(::fileno(f), &st) == 0 ? (long long)st.st_size : 0;
    unsigned char h[1024];
    if (std::fread(h, 1, sizeof h, f) != sizeof h) {
        report_message("!unexpected end of file before end of data");
        return false;
    }
    const int nx = get_int(h, 0), ny = get_int(h, 4), nz = get_int(h, 8), mode = get_int(h, 12);
    print_printf("nx = %d, ny = %d, nz = %d\n", nx, ny, nz);
    print_printf("mode = %d\n", mode);
    print_printf("nxstart = %d, nystart = %d, nzstart = %d\n", get_int(h, 16), get_int(h, 20),
                 get_int(h, 24));
    print_printf("mx = %d, my = %d, mz = %d\n", get_int(h, 28), get_int(h, 32), get_int(h, 36));
    print_printf("xlen = %f, ylen = %f, zlen = %f\n", get_float(h, 40), get_float(h, 44), get_float(h, 48));
    print_printf("alpha = %f, beta = %f, gamma = %f\n", get_float(h, 52), get_float(h, 56), get_float(h, 60));
    print_printf("mapc = %d, mapr = %d, maps = %d\n", get_int(h, 64), get_int(h, 68), get_int(h, 72));
    const float amin = get_float(h, 76), amax = get_float(h, 80);
    print_printf("amin = %f, amax = %f, amean = %f\n", amin, amax, get_float(h, 84));
    print_printf("ispg = %d, nsymbt = %d\n", get_short(h, 88), get_short(h, 90));
    print_printf("next = %d\n", get_int(h, 92));
    print_printf("creatid = %d\n", get_short(h, 96));
    print_output_text("30 bytes of extra data ignored\n");
    print_printf("nint = %d, nreal = %d\n", get_short(h, 128), get_short(h, 130));
    print_output_text("28 bytes of extra data ignored\n");
    print_printf("idtype = %d, lens = %d\nnd1 = %d, nd2 = %d, vd1 = %d, vd2 = %d\n", get_short(h, 160),
                 get_short(h, 162), get_short(h, 164), get_short(h, 166), get_short(h, 168),
                 get_short(h, 170));
    print_output_text("tiltangles:");
    for (int i = 0; i < 6; i++) print_printf(" %f", get_float(h, 172 + 4 * (size_t)i));
    print_output_text("\n");
    print_printf("xorg = %f, yorg = %f, zorg = %f\n", get_float(h, 196), get_float(h, 200),
                 get_float(h, 204));
    char cmap[5] = {};
    // Zero bytes are shown as blanks, since the first one would end the printed string.
    for (int i = 0; i < 4; i++) cmap[i] = h[208 + i] ? (char)h[208 + i] : ' ';
    print_printf("cmap = `%s'\n", cmap);
    print_printf("stamp, first byte = %d\n", h[212]);
    print_printf("rms = %f\n", get_float(h, 216));
    print_printf("nlabl = %d\n", get_int(h, 220));
    for (int i = 0; i < 10; i++) {
        std::string label((const char*)h + 224 + 80 * i, 80);
        // Without a zero byte find returns npos, and substr then keeps all 80 characters.
        label = label.substr(0, label.find('\0'));
        print_output_string("label [" + std::to_string(i) + "] = `" + label + "'\n");
    }
    // Positive sizes are needed below, where nz is a divisor and the mean is divided by the count.
    if (nx <= 0 || ny <= 0 || nz <= 0) {
        report_formatted("!bad sizes %d, %d, %d in the MRC header", nx, ny, nz);
        return false;
    }
    double lo = 1e12, hi = -1e12, sum = 0;
    // the product is formed in floating point first: three sizes of up to 2^31 each pass
    // any integer, and a file too short for them is refused before the count is kept
    const double values = (double)nx * (double)ny * (double)nz;
    // 9e18 lies below the 64-bit limit, so the integer product cannot overflow; a larger product
    // is marked with -1.
    const long long count = values < 9e18 ? (long long)nx * ny * nz : -1;
    bool ok = true;
    if (mode != 0 && mode != 2) {
        report_formatted("!can't handle mode %d", mode);
        ok = false;
    } else {
        const long long value_bytes = mode == 0 ? 1 : 4;
        const long long slice_values = (long long)nx * ny;
        // This check comes before the slice buffer is allocated, so a header cannot ask for more
        // memory than the file's length backs. For example, 100 x 100 x 50 floats need 1024 +
        // 2000000 bytes; a longer file passes.
        if (count < 0 || 1024 + values * value_bytes > (double)file_size || count / nz != slice_values) {
            report_message("!unexpected end of file before end of data");
            return false;
        }
        // A null result is allowed here: the statistics are still gathered and only the picture is
        // left out.
        FILE* section = open_section_image();
        std::unique_ptr<FILE, void (*)(FILE*)> section_file(section, [](FILE* s) {
            if (s) close_file_checked(s);
        });
        if (section) std::fprintf(section, "P5\n%d %d\n255\n", nx, ny);
        std::vector<unsigned char> slice((size_t)(slice_values * value_bytes));
        std::vector<unsigned char> picture;
        for (int z = 0; z < nz; z++) {
            if (std::fread(slice.data(), 1, slice.size(), f) != slice.size()) {
                report_message("!unexpected end of file before end of data");
                return false;
            }
            // The division drops the remainder, so 200 slices give number 100 and a single slice
            // gives number 0.
            const bool middle = z == nz / 2;
            if (middle) picture.resize((size_t)slice_values);
            for (long long i = 0; i < slice_values; i++) {
                double v;
                if (mode == 0) {
                    v = (int8_t)slice[(size_t)i];
                    if (middle) picture[(size_t)i] = slice[(size_t)i];
                } else {
                    v = get_float(slice.data(), 4 * (size_t)i);
                    if (middle) {
                        // The header's range is mapped to 0 .. 252: with amin -1 and amax 1, a
                        // value of 0.5 becomes 189. A zero or non-finite range gives 0 throughout.
                        const double range = (double)amax - amin;
                        const double b = range != 0 && std::isfinite(range) ? (v - amin) * 252 / range : 0;
                        // Both comparisons are false for a NaN, so it becomes 0, as does a value
                        // outside the range; the cast to int then sees only numbers it can
                        // represent.
                        picture[(size_t)i] = (unsigned char)(b > 0 && b < 256 ? (int)b : 0);
                    }
                }
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                sum += v;
            }
            if (middle && section) std::fwrite(picture.data(), 1, picture.size(), section);
        }
    }
    print_printf("min = %f, max = %f, mean = %f\n", lo, hi, sum / (double)count);
    // An unhandled mode leaves here, after the header has been printed. The output sizes are
    // written only on success.
    if (!ok) return false;
    print_printf("MRC data read from file `%s'\n", path);
    *nx_out = nx;
    *ny_out = ny;
    *nz_out = nz;
    return true;
}

// These values repeat the initializers at the top of the file, so a changed default has to be
// changed in both places.
void reset_mrc_settings() {
    mrc_grid_size = 200;
    mrc_voxel_value = 126;
    mrc_squish_multiplier = 10.0;
}

void register_mrc_commands() { register_command("mrcout", mrcout_command); }
