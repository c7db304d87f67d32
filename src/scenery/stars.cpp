/*
 * Decodes a binary star catalogue and lists its bright stars through the `star` command. The
 * command opens the file named by star_catalogue_path, passes it with the limit to
 * read_star_catalogue, closes it, and prints the kept records with format_star. Fields are put
 * together byte by byte in little-endian order, so the result does not depend on the machine's own
 * byte order.
 */
#include "scenery/stars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/commands.h"
#include "core/files.h"
#include "core/options.h"
#include "core/output.h"

using namespace scenery;

namespace scenery {
std::string star_catalogue_path = "BSC5";
}  // namespace scenery

namespace {

constexpr int kHeaderBytes = 28;
constexpr int kEntryBytes = 32;

// The bytes are widened to uint32_t before the shifts: as a plain int, a top byte of 128 or more
// shifted by 24 would run into the sign bit.
int32_t int32_le(const unsigned char* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

uint64_t uint64_le(const unsigned char* p) {
    uint64_t v = 0;
    for (int k = 7; k >= 0; k--) v = v << 8 | p[k];
    return v;
}

float float_le(const unsigned char* p) {
    const uint32_t bits = static_cast<uint32_t>(int32_le(p));
    float f;
    // The bits are copied rather than read through a cast pointer, which would break the aliasing
    // rules.
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double double_le(const unsigned char* p) {
    const uint64_t bits = uint64_le(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// The test series: right ascension 0 to 90 degrees in steps of 5, each record cut
// short by its zero class character.
void print_test_series() {
    for (int k = 0; k <= 18; k++) {
        char line[128];
        std::snprintf(line, sizeof line, "%.0f %.1f %.1f %.2f %c\n", 0.0, k * 5 * M_PI / 180, 0.0, 3.0, '\0');
        print_output_text(line);
    }
}

// `star test`, `star path [FILE]`, or `star LIMIT`: the catalogue's stars brighter than
// the limit.
COMMAND_HANDLER(star_command) {
    if (nargs >= 1 && std::strcmp(words[1], "test") == 0) {
        print_test_series();
        return;
    }
    if (nargs >= 1 && std::strcmp(words[1], "path") == 0) {
        if (nargs >= 2) star_catalogue_path = words[2];
        print_printf("star catalogue is `%s'\n", star_catalogue_path.c_str());
        return;
    }
    FILE* f = nullptr;
    if (!open_file_on_path_quietly(star_catalogue_path.c_str(), "rb", &f)) {
        print_output_text("*** can't open file!\n");
        return;
    }
    const std::vector<StarRecord> stars = read_star_catalogue(f, nargs >= 1 ? doubles[0] : 0);
    close_file_checked(f);
    for (const StarRecord& s : stars) print_output_string(format_star(s));
}

}  // namespace

std::vector<StarRecord> read_star_catalogue(FILE* f, double limit) {
    std::vector<StarRecord> stars;
    unsigned char header[kHeaderBytes];
    if (std::fread(header, 1, sizeof header, f) != sizeof header) return stars;
    // Held as long long so that the negation below cannot overflow, even for the lowest 32-bit
    // value.
    const long long count = int32_le(header + 8);
    if (count >= 0) return stars;
    const long long entries = std::max(1LL, -count);
    unsigned char e[kEntryBytes];
    for (long long i = 0; i < entries && std::fread(e, 1, sizeof e, f) == sizeof e; i++) {
        StarRecord s;
        s.number = float_le(e);
        s.right_ascension = double_le(e + 4);
        s.declination = double_le(e + 12);
        // Hundredths of a magnitude, signed, since the brightest stars lie below zero: bytes 6E FF
        // give -146, hence -1.46.
        const int16_t magnitude = static_cast<int16_t>(e[22] | e[23] << 8);
        s.magnitude = magnitude / 100.0;
        const bool upper = e[20] >= 'A' && e[20] <= 'Z';
        s.spectral_class = upper ? static_cast<char>(e[20]) : '-';
        if (s.magnitude < limit && upper) stars.push_back(s);
    }
    return stars;
}

std::string format_star(const StarRecord& s) {
    // Two doubles printed by %f can take about 317 characters apiece, so even wild values from a
    // damaged file fit.
    char line[1600];
    std::snprintf(line, sizeof line, "%.0f %f %f %.2f %c\n", static_cast<double>(s.number), s.right_ascension,
                  s.declination, s.magnitude, s.spectral_class);
    return line;
}

void register_star_commands() { register_command("star", star_command); }
