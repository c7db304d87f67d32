// Length histograms of one knot type under BFACF: the lattice knot of a coordinate file
// (one point "x y z" a line) is run at each fugacity given, and the edge count is
// sampled at fixed intervals after a burn-in. Within one knot type the chain's law is
// pi(w) ~ |w| z^|w|, so make_table.py joins the histograms of several z by
// reweighting and reads off the z of each mean length.
//
//   lattice_fugacity_runs FILE SEED ATTEMPTS INTERVAL Z...
// prints "z length count" lines, one per length seen at each z.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/random.h"
#include "lattice/lattice_moves.h"

using namespace lattice;

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s FILE SEED ATTEMPTS INTERVAL Z...\n", argv[0]);
        return 2;
    }
    const long long attempts = std::atoll(argv[3]);
    const int interval = std::atoi(argv[4]);
    sRand(std::atoi(argv[2]));
    init_lattice_size(512, 512, 512);
    for (int k = 5; k < argc; ++k) {
        const double z = std::atof(argv[k]);
        FILE* file = std::fopen(argv[1], "r");
        if (!file) return 1;
        LatticeKnotPtr knot = bfacf_input_start_configuration(file);
        std::fclose(file);
        if (!knot) return 1;
        set_knot_fugacity(*knot, z);
        // the first tenth settles the length from the start conformation
        for (long long i = 0; i < attempts / 10; ++i) perform_move(*knot);
        std::map<int, long long> histogram;
        for (long long i = 0; i < attempts; i += interval) {
            for (int j = 0; j < interval; ++j) perform_move(*knot);
            ++histogram[knot->edge_count];
        }
        for (const auto& [length, count] : histogram) std::printf("%.9f %d %lld\n", z, length, count);
        std::fflush(stdout);
    }
    return 0;
}
