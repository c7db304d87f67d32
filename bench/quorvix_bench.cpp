// The tangle tools' numeric cores, one core: the LZW codec on a buffer the size of the
// knot-distance matrix (282752 bytes of sparse bits; encoding with the pair hash under
// 50 ms, decoding under 20 ms); the tangle zoo window at skip 2^20 (under 100 ms); one
// Quorvix-X solve of two 13-crossing knots (under 50 us) against the plain double loop
// of its candidate search (at least 100 times slower); the matrix's bits into entries
// (under 20 ms) and a shortest-path search over it (under 30 ms with the script).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "tangles/distance_engine.h"
#include "tangles/lzw.h"
#include "tangles/quorvix_solver.h"
#include "tangles/tfold.h"

namespace {

std::vector<uint8_t> sparse_bits() {
    std::vector<uint8_t> data(282752);
    std::mt19937 random(3);
    for (uint8_t& b : data) b = random() % 40 == 0 ? uint8_t(1u << (random() % 8)) : 0;
    return data;
}

void BM_LzwEncodeMatrix(benchmark::State& state) {
    const std::vector<uint8_t> data = sparse_bits();
    std::vector<uint8_t> stream;
    int bytes = 0, bits = 0;
    for (auto _ : state) {
        lzw::easyEncode(data.data(), int(data.size()), &stream, &bytes, &bits);
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_LzwEncodeMatrix)->Unit(benchmark::kMillisecond);

void BM_LzwDecodeMatrix(benchmark::State& state) {
    const std::vector<uint8_t> data = sparse_bits();
    std::vector<uint8_t> stream;
    int bytes = 0, bits = 0;
    lzw::easyEncode(data.data(), int(data.size()), &stream, &bytes, &bits);
    std::vector<uint8_t> out(data.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(lzw::easyDecode(stream.data(), bytes, bits, out.data(), int(out.size())));
    }
}
BENCHMARK(BM_LzwDecodeMatrix)->Unit(benchmark::kMillisecond);

void BM_TfoldDeepWindow(benchmark::State& state) {
    for (auto _ : state) {
        bool ok = false;
        benchmark::DoNotOptimize(tfold_generate_fractions(102, int64_t(1) << 20, ok));
    }
}
BENCHMARK(BM_TfoldDeepWindow)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// One Quorvix-X solve of two 13-crossing knots (target under 50 us).
void BM_QuorvixSolveThirteenCrossings(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(SolveFromParameters({377, 144, 377, 233, 0, 0, 0, 0, 0, 0, 1, 0x4D}));
}
BENCHMARK(BM_QuorvixSolveThirteenCrossings)->Unit(benchmark::kMicrosecond);

// The same question's candidate search as the plain double loop over T and P up to |M|
// visits it (the pairs alone, without solving them): at least 100 times the solve.
void BM_QuorvixDoubleLoopSearch(benchmark::State& state) {
    const long long A = 377, B = 144, Z = 377;
    for (auto _ : state) {
        long long pairs = 0;
        for (long long s : {1, -1})
            for (long long Zp : {Z, -Z}) {
                const long long M = Zp - s * A, m = M < 0 ? -M : M;
                for (long long T = 1; T <= m; ++T)
                    for (long long P = 1; P <= m; ++P)
                        if (M % (T * P) == 0 && (M / (T * P) - B * P) % A == 0) ++pairs;
            }
        benchmark::DoNotOptimize(pairs);
    }
}
BENCHMARK(BM_QuorvixDoubleLoopSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Unpacking a distance matrix of the table's size into entries (target under 20 ms).
void BM_DistanceMatrixBits(benchmark::State& state) {
    const std::vector<uint8_t> bits = sparse_bits();
    for (auto _ : state) set_distance_matrix_bits(bits);
}
BENCHMARK(BM_DistanceMatrixBits)->Unit(benchmark::kMillisecond);

// Both breadth-first searches and the marking between the trefoil and a 13-crossing
// knot over the sparse matrix (target with the script under 30 ms).
void BM_ShortestPathSearch(benchmark::State& state) {
    set_distance_matrix_bits(sparse_bits());
    const DistanceMatrix m = *loaded_distance_matrix();
    for (auto _ : state)
        benchmark::DoNotOptimize(shortest_path_graph(m, rational_knot_table(), 1, 1503, nullptr, false));
}
BENCHMARK(BM_ShortestPathSearch)->Unit(benchmark::kMillisecond);

}  // namespace
