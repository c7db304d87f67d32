// Voxel grids of the link: `voxel` marks the voxels near the centre line of a cubic
// grid and writes it as raw byte slices; `ovoxel` samples the beads' electric potential
// on a cubic grid. A grid is size^3 bytes indexed x + size*y + size^2*z.
#pragma once

#include <cstdint>
#include <vector>

#include "model/vector.h"

// A zeroed grid of size^3 bytes (FILL in every byte), or false after "Can't get memory!"
// when the machine cannot hold it. Sizes are counted in 64 bits.
bool allocate_voxel_grid(std::vector<uint8_t>& grid, int size, uint8_t fill = 0);

// Marks the grid: for every edge of every component, STEPS samples from its start bead
// towards its end (positions times SCALE, rounded, plus size / 2, clamped to 2 .. size - 3);
// a sample in a new voxel sets the cube of half-width HALF around it to VALUE, clipped to
// the grid.
void voxelize_link(uint8_t* grid, int size, int steps, int half, uint8_t value, double scale);

// The potential of slice points (x, y0 + i*dy, z) for i = 0 .. count - 1: the sum over the
// beads, in bead order, of elec / sqrt(max(0.01, r^2)), the same sums as a loop over
// coulomb_pair_magnitude.
void potential_along_y(const double* bx, const double* by, const double* bz, int beads, double elec, double x,
                       double y0, double dy, double z, int count, double* out);

// `voxel SIZE STEPS HALF`.
void write_voxel_slices(int size, int steps, int half);
// `ovoxel SIZE SCALE MODE`; returns 255 over the largest potential, or 0.
double write_potential_slices(int size, double scale, const char* mode, bool checking);

void register_voxel_commands();
