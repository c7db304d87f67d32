/*
 * Turns the link into stacks of square byte slices, one numbered file per z layer. `voxel` builds
 * a whole cube in memory: it stamps small cubes along the segments between beads, then writes the
 * layers and a file with the dimensions. `ovoxel` holds one layer at a time and fills it with the
 * electric potential of the beads, computed row by row along y. Its checking pass writes nothing
 * and returns the scale that maps the largest potential to 255, which the automatic mode feeds
 * into a second, writing pass.
 */
#include "export/voxels.h"

#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "construct/centring.h"
#include "core/commands.h"
#include "core/interpreter.h"
#include "core/output.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "model/bead_store.h"
#include "physics/forces.h"
#include "physics/geometry.h"
#include "physics/relaxation.h"

namespace {

// Halves away from zero; out-of-range values go to the clamp's ends.
long long rounded(double v) {
    // A NaN fails comparison with itself and becomes 0. The bounds of 4e18 keep llround within
    // long long and leave room for the caller to add the grid centre.
    if (!(v == v)) return 0;
    if (v > 4e18) return (long long)4e18;
    if (v < -4e18) return (long long)-4e18;
    return (long long)std::llround(v);
}

long long physical_memory_bytes() {
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    // When sysconf gives no usable answer, 1 TiB is assumed, so the size check still has a bound.
    return pages > 0 && page > 0 ? (long long)pages * page : (1LL << 40);
}

bool write_bytes_file(const std::string& name, const uint8_t* data, size_t count) {
    // A short write counts as failure, which the callers use to stop at the first bad slice.
    return write_file_whole(name.c_str(), false,
                            [&](FILE* f) { return std::fwrite(data, 1, count, f) == count ? 1 : 0; });
}

// check measures the maximum and writes nothing; scale measures, then writes with the scale found.
enum class OvoxelMode { check, scale };
constexpr OptionRow<OvoxelMode> kOvoxelModes[] = {{"check", OvoxelMode::check}, {"scale", OvoxelMode::scale}};

COMMAND_HANDLER(voxel_command) { write_voxel_slices(args.integer(1), args.integer(2), args.integer(3)); }

COMMAND_HANDLER(ovoxel_command) {
    const int size = args.count() >= 1 ? args.integer(1) : 40;
    const double scale = args.count() >= 2 ? args.real(2) : 1.0;
    const std::optional<OvoxelMode> mode = args.count() >= 3 ? args.option(3, kOvoxelModes) : std::nullopt;
    if (size == 0) {
        report_message("Zero size.");
        return;
    }
    if (size < 0 || size > 100000) {
        report_formatted("!bad value (%d) for size", size);
        return;
    }
    if (mode == OvoxelMode::check) {
        print_output_text("Checking for correct scale.\n");
        write_potential_slices(size, scale, nullptr, true);
    } else if (mode == OvoxelMode::scale) {
        print_output_text("Using auto scale. \n");
        // The measuring pass ignores the scale passed in, since that is applied only to bytes
        // being written. A link whose maximum is 0 gives a scale of 0 and so slices of zeros.
        const double found = write_potential_slices(size, scale, nullptr, true);
        print_printf("Found scale of %g\n", found);
        write_potential_slices(size, found, nullptr, false);
    } else {
        write_potential_slices(size, scale, nullptr, false);
    }
}

}  // namespace

bool allocate_voxel_grid(std::vector<uint8_t>& grid, int size, uint8_t fill) {
    const long long bytes = size > 0 ? (long long)size * size * size : 0;
    // Size 200 needs 8,000,000 bytes. Requests above physical memory are refused before assign,
    // which would have to fill every byte.
    if (size <= 0 || size > 2000000 || bytes > physical_memory_bytes()) {
        report_message("Can't get memory!");
        return false;
    }
    try {
        grid.assign((size_t)bytes, fill);
    } catch (const std::bad_alloc&) {
        // Swapping with an empty vector releases any old storage too, so the caller is left with
        // an empty grid.
        std::vector<uint8_t>().swap(grid);
        report_message("Can't get memory!");
        return false;
    }
    return true;
}

// Samples each segment at steps points and fills a cube of side 2 * half + 1 around each voxel
// reached. The grid must hold size cubed bytes, with x varying fastest, then y, then z. Size 5 is
// the smallest for which the clamp range 2 to size - 3 is not inverted.
void voxelize_link(uint8_t* grid, int size, int steps, int half, uint8_t value, double scale) {
    if (model::component_count <= 0 || steps < 1 || size < 5 || !grid) return;
    const long long c = size / 2, n = size;
    const long long h = std::max(half, 0);
    // Clamped coordinates are at least 2, so -1 cannot match and the first sample is always drawn.
    long long previous[3] = {-1, -1, -1};
    for (int comp = 0; comp < model::component_count; comp++) {
        const Component& k = model::component_table[comp];
        // A closed component has one more segment, from its last bead back to its first; an open
        // one stops at the segment before.
        const int last = k.closed ? k.last_bead : k.last_bead - 1;
        for (int j = k.first_bead; j <= last; j++) {
            const Point& a = model::bead_positions[j];
            const Point& b = model::bead_positions[j == k.last_bead ? k.first_bead : j + 1];
            const double px = scale * a.x, py = scale * a.y, pz = scale * a.z;
            const double qx = scale * b.x, qy = scale * b.y, qz = scale * b.z;
            for (int s = 0; s < steps; s++) {
                // t stops short of 1, because the end of a segment is the start of the next: 4
                // steps sample 0, 0.25, 0.5 and 0.75.
                const double t = (double)s / steps;
                const double sample[3] = {px + t * (qx - px), py + t * (qy - py), pz + t * (qz - pz)};
                long long v[3];
                for (int i = 0; i < 3; i++) v[i] = std::clamp(rounded(sample[i]) + c, 2LL, n - 3);
                // Close samples often round to the same voxel, and refilling the same cube would
                // change nothing.
                if (v[0] == previous[0] && v[1] == previous[1] && v[2] == previous[2]) continue;
                std::copy(v, v + 3, previous);
                // the cube, clipped to the grid
                const long long x0 = std::max(v[0] - h, 0LL), x1 = std::min(v[0] + h, n - 1);
                const long long y0 = std::max(v[1] - h, 0LL), y1 = std::min(v[1] + h, n - 1);
                const long long z0 = std::max(v[2] - h, 0LL), z1 = std::min(v[2] + h, n - 1);
                for (long long z = z0; z <= z1; z++)
                    for (long long y = y0; y <= y1; y++)
                        std::memset(grid + x0 + n * y + n * n * z, value, (size_t)(x1 - x0 + 1));
            }
        }
    }
}

// Sums elec / distance over the beads for count points that differ only in y, so the x and z
// squares are computed once per bead. Squared distance is held at 0.01 or more, which limits one
// bead to 10 times elec in size and avoids dividing by zero at a bead.
void potential_along_y(const double* bx, const double* by, const double* bz, int beads, double elec, double x,
                       double y0, double dy, double z, int count, double* out) {
    constexpr int kBlock = 8;
    for (int start = 0; start < count; start += kBlock) {
        const int m = std::min(kBlock, count - start);
        // The aligned load and store instructions below need 16-byte addresses.
        alignas(16) double ys[kBlock];
        alignas(16) double acc[kBlock];
        // A short last block repeats its final point: for count 10 the second block holds points
        // 8, 9, 9 and so on, and only its first 2 results are copied out.
        for (int i = 0; i < kBlock; i++) ys[i] = y0 + (start + std::min(i, m - 1)) * dy;
#if defined(__SSE2__)
        // two points a register, four registers: the same operations in the same order
        // as the plain sum, so the same bits
        __m128d sum[4], y[4];
        for (int r = 0; r < 4; r++) {
            sum[r] = _mm_setzero_pd();
            y[r] = _mm_load_pd(ys + 2 * r);
        }
        const __m128d floor = _mm_set1_pd(0.01), charge = _mm_set1_pd(elec);
        for (int b = 0; b < beads; b++) {
            const double ddx = x - bx[b], ddz = z - bz[b];
            const __m128d xx = _mm_set1_pd(ddx * ddx), zz = _mm_set1_pd(ddz * ddz), yb = _mm_set1_pd(by[b]);
            for (int r = 0; r < 4; r++) {
                const __m128d ddy = _mm_sub_pd(y[r], yb);
                const __m128d r2 = _mm_add_pd(_mm_add_pd(xx, _mm_mul_pd(ddy, ddy)), zz);
                // max (0.01, r2) as floor > r2 ? floor : r2
                sum[r] = _mm_add_pd(sum[r], _mm_div_pd(charge, _mm_sqrt_pd(_mm_max_pd(floor, r2))));
            }
        }
        for (int r = 0; r < 4; r++) _mm_store_pd(acc + 2 * r, sum[r]);
#else
        for (int i = 0; i < kBlock; i++) acc[i] = 0;
        for (int b = 0; b < beads; b++) {
            const double ddx = x - bx[b], ddz = z - bz[b];
            const double xx = ddx * ddx, zz = ddz * ddz;
            for (int i = 0; i < kBlock; i++) {
                const double ddy = ys[i] - by[b];
                // the same sum as point_distance_squared: x, then y, then z
                const double r2 = xx + ddy * ddy + zz;
                acc[i] += elec / std::sqrt(r2 < 0.01 ? 0.01 : r2);
            }
        }
#endif
        for (int i = 0; i < m; i++) out[start + i] = acc[i];
    }
}

void write_voxel_slices(int size, int steps, int half) {
    if (size < 5) {
        report_formatted("!bad value (%d) for size", size);
        return;
    }
    if (secure_mode_refuses("writing voxel files")) return;
    std::vector<uint8_t> grid;
    if (!allocate_voxel_grid(grid, size)) return;
    // Size 110 gives 10 voxels per model unit around centre 55, so a coordinate of 2.5 lands on
    // voxel 80.
    voxelize_link(grid.data(), size, steps, half, 255, (size - 10) / 10.0);
    char text[64];
    std::snprintf(text, sizeof text, "%d %d %d\n", size, size, size);
    if (!write_bytes_file("mydim", (const uint8_t*)text, std::strlen(text))) return;
    const size_t slice = (size_t)size * size;
    // File i holds layer z = i - 1, which is contiguous in the grid. A failed write ends the run
    // and leaves the earlier files in place.
    for (int i = 1; i <= size; i++) {
        print_printf("Writing file `%d'.\n", i);
        if (!write_bytes_file(std::to_string(i), grid.data() + slice * (size_t)(i - 1), slice)) return;
    }
}

double write_potential_slices(int size, double scale, const char*, bool checking) {
    if (!checking && secure_mode_refuses("writing voxel files")) return 0;
    derive_force_coefficients();
    // Centring comes before the box is measured and the beads are copied, so all of them refer to
    // the same positions.
    centre_link_on_bounding_box();
    Point hi, lo;
    compute_link_bounding_box(hi, lo);
    // The largest coordinate in absolute value makes one cube about the origin. For f = 4 and size
    // 40 the step is 0.2 and samples run from -4 to 3.8.
    const double f = std::max({hi.x, -lo.x, hi.y, -lo.y, hi.z, -lo.z});
    const double step = 2 * f / size;
    print_printf("Start = %g, Increment = %g\n", -f, step);
    std::vector<double> bx((size_t)model::bead_count), by((size_t)model::bead_count),
        bz((size_t)model::bead_count);
    for (int i = 0; i < model::bead_count; i++) {
        bx[(size_t)i] = model::bead_positions[i].x;
        by[(size_t)i] = model::bead_positions[i].y;
        bz[(size_t)i] = model::bead_positions[i].z;
    }
    std::vector<uint8_t> slice;
    std::vector<double> row((size_t)size);
    double largest = 0;
    // Makes the first value the starting maximum, so potentials that are all negative still give a
    // true one instead of 0.
    bool first = true;
    for (int h = 0; h < size; h++) {
        print_printf("*%d", h);
        // The progress numbers carry no newline, so they are flushed to appear at once.
        std::fflush(stdout);
        const double z = -f + h * step;
        if (!checking) slice.assign((size_t)size * size, 0);
        for (int xi = 0; xi < size; xi++) {
            const double x = -f + xi * step;
            potential_along_y(bx.data(), by.data(), bz.data(), model::bead_count, physics::relax_elec, x, -f,
                              step, z, size, row.data());
            for (int yi = 0; yi < size; yi++) {
                const double v = row[(size_t)yi];
                if (first || v > largest) largest = v;
                first = false;
                if (!checking) {
                    const double scaled = v * scale;
                    // The fraction is cut off and the low 8 bits are kept, so values wrap: 255.9
                    // gives 255 but 300 gives 44. A NaN or a value too large for long long gives
                    // 0.
                    const long long whole = std::fabs(scaled) < 9e18 ? (long long)scaled : 0;
                    // y varies fastest here, unlike the `voxel` grid, where x does.
                    slice[(size_t)xi * size + yi] = (uint8_t)(whole & 0xFF);
                }
            }
        }
        if (!checking && !write_bytes_file(std::to_string(h + 1), slice.data(), slice.size())) return 0;
    }
    print_printf("*\n\nDone.\n\nMaximum potential is %g", largest);
    if (largest != 0) print_printf(": Use scale of %g", 255 / largest);
    print_output_text("\n\n");
    // A maximum of 0.5 returns 510. Zero stands for a zero maximum, a refusal or a failed write.
    return largest != 0 ? 255 / largest : 0;
}

void register_voxel_commands() {
    register_command("voxel", voxel_command);
    register_command("ovoxel", ovoxel_command);
}
