/*
 * Makes repeating 3-D gradient noise and packs four octaves of it into an RGBA texture.
 * set_noise_period chooses the lattice period and marks the shared tables stale; the next
 * gradient_noise_3d call rebuilds them before reading them. fill_noise_texture goes through this
 * cycle once per octave, and make_noise_texture_3d uploads the result to the 3-D texture the
 * caller has bound. A new period therefore changes the noise for later calls everywhere.
 */
#include "render/gradient_noise.h"

#include <GL/gl.h>

#include <cmath>
#include <random>

using namespace render;

namespace render {
int noise_period = 0;
int noise_mask = 0;
int noise_tables_stale = 0;
int noise_texture_size = 64;
}  // namespace render

namespace {

constexpr int kTableSize = 2 * kMaxNoisePeriod + 2;

// Entries B .. 2B + 1 repeat entries 0 .. B + 1, so an index up to 2B + 1 needs no wrap.
int noise_perm[kTableSize];
double noise_grad1[kTableSize];
double noise_grad2[kTableSize][2];
double noise_grad3[kTableSize][3];

// The tables' own generator, so that building them neither depends on nor disturbs the
// random numbers of the rest of the program.
constexpr unsigned kNoiseSeed = 30757;

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without creases.
inline double s_curve(double t) { return t * t * (3.0 - 2.0 * t); }
inline double lerp(double t, double a, double b) { return a + t * (b - a); }

}  // namespace

void set_noise_period(int period) {
    if (period < 1) period = 1;
    if (period > kMaxNoisePeriod) period = kMaxNoisePeriod;
    noise_period = period;
    // Wrapping with & needs a power of two, such as the 4, 8, 16 and 32 of fill_noise_texture.
    noise_mask = period - 1;
    noise_tables_stale = 1;
}

void normalise_noise_gradient(double* g, int dimensions) {
    double length = 0;
    for (int c = 0; c < dimensions; c++) length += g[c] * g[c];
    length = std::sqrt(length);
    if (length > 0) {
        for (int c = 0; c < dimensions; c++) g[c] /= length;
    } else {
        // A zero draw has no direction: it becomes the first axis.
        g[0] = 1;
        for (int c = 1; c < dimensions; c++) g[c] = 0;
    }
}

void init_noise_tables() {
    const int b = noise_period;
    if (b < 1) return;
    std::minstd_rand generator(kNoiseSeed);
    // Gives multiples of 1/b: for b = 4, remainders 0 to 7 become -1 to 0.75. The order of the
    // draws fixes the tables, so an added draw changes the noise.
    auto r = [&generator, b]() { return (double)((int)(generator() % (unsigned)(2 * b)) - b) / b; };
    for (int i = 0; i < b; i++) {
        noise_perm[i] = i;
        noise_grad1[i] = r();
        double* g2 = noise_grad2[i];
        g2[0] = r(), g2[1] = r();
        normalise_noise_gradient(g2, 2);
        double* g3 = noise_grad3[i];
        g3[0] = r(), g3[1] = r(), g3[2] = r();
        normalise_noise_gradient(g3, 3);
    }
    for (int i = b - 1; i > 0; i--) {
        const int j = (int)(generator() % (unsigned)b);
        const int k = noise_perm[i];
        noise_perm[i] = noise_perm[j];
        noise_perm[j] = k;
    }
    // Must run upward, as the last two copies read entries written by the first two. For b = 4,
    // entry 8 takes entry 4, which already repeats entry 0.
    for (int i = 0; i < b + 2; i++) {
        noise_perm[b + i] = noise_perm[i];
        noise_grad1[b + i] = noise_grad1[i];
        noise_grad2[b + i][0] = noise_grad2[i][0], noise_grad2[b + i][1] = noise_grad2[i][1];
        for (int c = 0; c < 3; c++) noise_grad3[b + i][c] = noise_grad3[i][c];
    }
}

double gradient_noise_3d(double x, double y, double z) {
    if (noise_tables_stale) {
        noise_tables_stale = 0;
        init_noise_tables();
    }
    const int mask = noise_mask;
    // Adding 4096 makes truncation act as floor for inputs down to -4096, and leaves the cell
    // unchanged when the period divides 4096. With mask 3, v = -0.25 gives t = 4095.75, cells 3
    // and 0, and distances 0.75 and -0.25.
    auto setup = [mask](double v, int& b0, int& b1, double& r0, double& r1) {
        const double t = v + 4096;
        const double whole = std::trunc(t);
        // Beyond the range of a 64-bit integer every cell is alike: take cell 0.
        b0 = (int)(std::fabs(whole) < 9e18 ? (long long)whole : 0) & mask;
        b1 = (b0 + 1) & mask;
        r0 = t - whole;
        r1 = r0 - 1;
    };
    int bx0, bx1, by0, by1, bz0, bz1;
    double rx0, rx1, ry0, ry1, rz0, rz1;
    setup(x, bx0, bx1, rx0, rx1);
    setup(y, by0, by1, ry0, ry1);
    setup(z, bz0, bz1, rz0, rz1);

    // Chained lookups mix the three cell numbers into one index per corner. Each sum stays at or
    // below 2b - 2, inside the repeated tables, so no wrap is needed.
    const int i = noise_perm[bx0], j = noise_perm[bx1];
    const int b00 = noise_perm[i + by0], b10 = noise_perm[j + by0];
    const int b01 = noise_perm[i + by1], b11 = noise_perm[j + by1];

    const double sx = s_curve(rx0), sy = s_curve(ry0), sz = s_curve(rz0);
    auto at = [](int index, double rx, double ry, double rz) {
        const double* g = noise_grad3[index];
        return rx * g[0] + ry * g[1] + rz * g[2];
    };

    // Blends the near z face along x, then y; the far face follows. On a lattice point the
    // distances and weights are 0, so the noise is 0 there.
    double u = at(b00 + bz0, rx0, ry0, rz0), v = at(b10 + bz0, rx1, ry0, rz0);
    const double a0 = lerp(sx, u, v);
    u = at(b01 + bz0, rx0, ry1, rz0), v = at(b11 + bz0, rx1, ry1, rz0);
    const double b0 = lerp(sx, u, v);
    const double c = lerp(sy, a0, b0);

    u = at(b00 + bz1, rx0, ry0, rz1), v = at(b10 + bz1, rx1, ry0, rz1);
    const double a1 = lerp(sx, u, v);
    u = at(b01 + bz1, rx0, ry1, rz1), v = at(b11 + bz1, rx1, ry1, rz1);
    const double b1 = lerp(sx, u, v);
    const double d = lerp(sy, a1, b1);

    return lerp(sz, c, d);
}

unsigned char* fill_noise_texture() {
    const int n = noise_texture_size;
    unsigned char* texels = n > 0 ? new unsigned char[(size_t)n * n * n * 4] : nullptr;
    double amplitude = 0.5;
    for (int octave = 0, frequency = 4; octave < 4; octave++, frequency *= 2, amplitude *= 0.5) {
        set_noise_period(frequency);
        if (!texels) continue;
        // Each row of texels covers exactly one lattice period, so the coordinates may
        // run on from row to row: the texture tiles in all three directions.
        const double step = n / frequency > 0 ? 1.0 / (n / frequency) : (double)frequency / n;
        double x = 0, y = 0, z = 0;
        // Each octave fills one byte of the four in a texel. The halved amplitudes put noise 0 at
        // 64, 32, 16 and 8.
        unsigned char* out = texels + octave;
        for (int i = 0; i < n; i++, x += step) {
            for (int j = 0; j < n; j++, y += step) {
                for (int k = 0; k < n; k++, z += step, out += 4) {
                    *out = (unsigned char)(int)((gradient_noise_3d(x, y, z) + 1.0) * amplitude * 128.0);
                }
            }
        }
    }
    return texels;
}

void make_noise_texture_3d() {
    unsigned char* texels = fill_noise_texture();
    if (!texels) return;
    const int n = noise_texture_size;
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter needs mipmaps, which are not made here.
    glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, n, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    delete[] texels;
}
