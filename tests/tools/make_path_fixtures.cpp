// Writes the small distance files of the reaction-path tests into a folder: a matrix of
// a few table knots (edges 1/1-3/1, 1/1-3/2, 1/1-5/3, 3/1-5/1, 3/1-7/5, 5/3-7/5) as
// tDistvalues3.lzwe, tDistvalues3.dat and tDistvalues3.dat.gz. The same run writes the
// same bytes.
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tangles/distance_engine.h"
#include "tangles/lzwe_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_path_fixtures FOLDER\n");
        return 1;
    }
    const std::string folder = argv[1];
    std::vector<uint8_t> bits(size_t(kDistanceMatrixBytes), 0);
    auto set = [&](int a, int b) {
        for (const size_t i : {size_t(a) + 1504u * size_t(b), size_t(b) + 1504u * size_t(a)})
            bits[i / 8] |= uint8_t(1u << (i % 8));
    };
    const int edges[][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 6}, {3, 6}};
    for (const auto& e : edges) set(e[0], e[1]);
    std::vector<uint8_t> lzwe;
    if (!make_lzwe_bytes(bits.data(), int(bits.size()), lzwe)) return 1;
    FILE* f = std::fopen((folder + "/tDistvalues3.lzwe").c_str(), "wb");
    if (!f) return 1;
    std::fwrite(lzwe.data(), 1, lzwe.size(), f);
    std::fclose(f);
    f = std::fopen((folder + "/tDistvalues3.dat").c_str(), "wb");
    if (!f) return 1;
    std::fwrite(bits.data(), 1, bits.size(), f);
    std::fclose(f);
    // gzip stream without a name or time stamp, so the bytes do not change between runs
    gzFile g = gzopen((folder + "/tDistvalues3.dat.gz").c_str(), "wb9");
    if (!g) return 1;
    gzwrite(g, bits.data(), unsigned(bits.size()));
    gzclose(g);
    return 0;
}
