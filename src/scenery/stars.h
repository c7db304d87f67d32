// The star catalogue listing: the bright stars of a catalogue file in the binary form
// of the Yale Bright Star Catalogue (little-endian fields), down to a magnitude limit.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace scenery {
// The catalogue file, found on the read path ("BSC5" at start); `star path FILE`.
extern std::string star_catalogue_path;
}  // namespace scenery

struct StarRecord {
    float number = 0;            // catalogue number
    double right_ascension = 0;  // radians
    double declination = 0;      // radians
    double magnitude = 0;        // visual
    char spectral_class = '-';   // an upper-case letter, or '-'
};

// The 28-byte header, then 32-byte entries, read only when the star count is negative
// (equinox J2000): max(1, -count) of them, stopping where the file ends. Keeps the
// stars brighter than the limit (magnitude below it) that have a class letter.
std::vector<StarRecord> read_star_catalogue(FILE* f, double magnitude_limit);
// The listing line "%.0f %f %f %.2f %c\n" of a star.
std::string format_star(const StarRecord& s);
