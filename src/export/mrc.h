// MRC density maps: `mrcout` writes the link as a cube of signed bytes (the voxels along
// the centre line high, all others the minimum) after a 1024-byte little-endian header,
// or its projection along z as a PGM image; read_mrc_file prints a map's header, its
// value statistics and writes its middle slice as section.pgm.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace exports {
extern int mrc_grid_size;             // voxels per axis (200)
extern uint8_t mrc_voxel_value;       // the byte of the voxels along the link (126)
extern double mrc_squish_multiplier;  // of the PGM projection (10)
}  // namespace exports

// The value statistics of a grid of signed bytes, written into the header.
struct MrcStatistics {
    float amin = 0, amax = 0, amean = 0, rms = 0;
};
MrcStatistics mrc_grid_statistics(const std::vector<uint8_t>& grid);

// The 1024 header bytes of a map of size^3 signed bytes.
std::string mrc_header_bytes(int size, const MrcStatistics& stats, const std::string& file_name);

// For every column (x, y): the mean of its signed bytes over z, times MULTIPLIER,
// rounded (halves away from zero) and clamped to 0 .. 255, into the byte (x, y, 0).
void project_grid_along_z(uint8_t* grid, int size, double multiplier);

// Prints the header and the statistics of an MRC file found on the read path and writes
// its middle slice to "section.pgm" (asking the secure-mode check, honouring
// `noclobber`). False after a report: a file that cannot be read, sizes that are not
// positive, an unhandled mode, data cut short.
bool read_mrc_file(const char* path, int* nx, int* ny, int* nz);

// Settings back to their defaults.
void reset_mrc_settings();

void register_mrc_commands();
