// Writes the knot-distance data of the rational-knot table: bit (a, b) is set when the
// solver, as the Quorvix-X view runs it, presents at least one solution without error
// for N(A/B) = slot a and N(Z/V) = slot b, in either order; empty and marker slots and the
// diagonal stay 0. The bits go to FOLDER/tDistvalues3.lzwe (LZWE), tDistvalues3.dat and
// tDistvalues3.dat.gz; the program prints how many pairs were found in one order only.
// With --slots it lists the table's knot slots instead.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tangles/distance_engine.h"
#include "tangles/lzwe_file.h"
#include "tangles/quorvix_solver.h"
#include "tangles/rational_knots.h"

namespace {

// The flags of the Quorvix-X view with zeros written "_".
constexpr int kViewFlags = 0x4D;

bool presents_solution(int a, int b, int z, int v) {
    if (!SolveFromParameters({a, b, z, v, 0, 1, 2, 1, 0, 0, 0, kViewFlags})) return false;
    for (const std::string& line : solver_command_lines())
        if (line.rfind("tsolver new ", 0) == 0) return true;
    return false;
}

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// `--slots`: one line "SLOT P Q CROSSINGS" per knot slot of the table, for the name
// table's tool.
void print_slots() {
    const RationalKnotTable& t = rational_knot_table();
    for (int c = 3; c <= 13; c++)
        for (int s = rational_block_start(c); s < rational_block_end(c); s++)
            if (is_rational_slot(t, s)) std::printf("%d %d %d %d\n", s, t.numerators[s], t.denominators[s], c);
}

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--slots") {
        print_slots();
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_distance_matrix FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const RationalKnotTable& t = rational_knot_table();
    const int n = kRationalKnotSlots;
    std::vector<uint8_t> bits(kDistanceMatrixBytes, 0);
    auto set = [&](int x, int y) {
        const size_t i = size_t(x) + size_t(n) * size_t(y);
        bits[i / 8] |= uint8_t(1u << (i % 8));
    };
    long one_order = 0, pairs = 0;
    for (int a = 0; a < n; a++) {
        if (!is_rational_slot(t, a)) continue;
        for (int b = a + 1; b < n; b++) {
            if (!is_rational_slot(t, b)) continue;
            const bool ab = presents_solution(t.numerators[a], t.denominators[a], t.numerators[b], t.denominators[b]);
            const bool ba = presents_solution(t.numerators[b], t.denominators[b], t.numerators[a], t.denominators[a]);
            if (!ab && !ba) continue;
            if (ab != ba) one_order++;
            pairs++;
            set(a, b);
            set(b, a);
        }
    }
    std::vector<uint8_t> lzwe;
    if (!make_lzwe_bytes(bits.data(), int(bits.size()), lzwe)) {
        std::fprintf(stderr, "make_distance_matrix: the LZWE encoding failed\n");
        return 1;
    }
    // the gzip form of the bits (no name and no time in its header: the same bytes every run)
    std::vector<uint8_t> gz(compressBound(uLong(bits.size())) + 64);
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return 1;
    z.next_in = bits.data();
    z.avail_in = uInt(bits.size());
    z.next_out = gz.data();
    z.avail_out = uInt(gz.size());
    const int done = deflate(&z, Z_FINISH);
    gz.resize(z.total_out);
    deflateEnd(&z);
    if (done != Z_STREAM_END) {
        std::fprintf(stderr, "make_distance_matrix: the gzip compression failed\n");
        return 1;
    }
    if (!write_file(folder + "/tDistvalues3.lzwe", lzwe) || !write_file(folder + "/tDistvalues3.dat", bits) ||
        !write_file(folder + "/tDistvalues3.dat.gz", gz)) {
        std::fprintf(stderr, "make_distance_matrix: can't write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%ld pairs at distance one, %ld of them found in one order only\n", pairs, one_order);
    return 0;
}
