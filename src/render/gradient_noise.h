// Gradient noise over a lattice of changeable period, and the 3-D noise texture the
// shader styles sample: four octaves in the four channels of a 64 x 64 x 64 RGBA
// texture.
#pragma once

// Largest lattice period the tables hold.
constexpr int kMaxNoisePeriod = 256;

namespace render {
// The lattice period B (a power of two, 4..32 in the texture build), its mask B - 1,
// and the flag that makes the next evaluation rebuild the tables. All start at 0.
extern int noise_period;
extern int noise_mask;
extern int noise_tables_stale;
// Edge of the noise texture in texels (64).
extern int noise_texture_size;
}  // namespace render

// Sets the period (a power of two, at most kMaxNoisePeriod) and marks the tables stale.
void set_noise_period(int period);
// Scales the gradient G of 2 or 3 DIMENSIONS to length 1; the zero vector becomes the
// first axis, (1, 0) or (1, 0, 0).
void normalise_noise_gradient(double* g, int dimensions);
// Rebuilds the permutation and the gradient tables for the current period from the
// fixed seed: the same period always gives the same tables.
void init_noise_tables();
// Noise at a point, roughly in [-1, 1]; 0 at every lattice point; periodic with the
// lattice period along each axis.
double gradient_noise_3d(double x, double y, double z);
// A new buffer of noise_texture_size^3 RGBA texels (release it with delete[]): channel
// k holds octave k (frequency 4, 8, 16, 32; amplitude 1/2, 1/4, 1/8, 1/16). Null when
// the size is 0 or less. The period is 32 afterwards.
unsigned char* fill_noise_texture();
// Fills the texture and uploads it to the bound 3-D texture (repeating, linear).
void make_noise_texture_3d();
