// PX-cons-tfold, the constructor program of the rational tangle zoo's legacy route. Its
// command line is the constructor protocol's: the program, the temporary base name, the
// run counter, then the number of fractions and the first entry. It writes the fractions
// as records of two native 32-bit integers (numerator, then denominator) to BASE-tfold
// and answers "tsolver tfold FILE N"; a refused request gets an echo of the reason.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tangles/tfold.h"

int main(int argc, char** argv) {
    std::printf("%% Plexorum\n");
    if (argc < 5) {
        std::printf("echo *** the tfold constructor needs a count and a first entry\n");
        return 0;
    }
    const long long n = std::strtoll(argv[3], nullptr, 10);
    const long long first = std::strtoll(argv[4], nullptr, 10);
    bool ok = false;
    const std::vector<TangleFraction> list = tfold_generate_fractions(int(n), first, ok);
    if (!ok || n < 0 || n > (1 << 24)) {
        std::printf("echo *** %s\n", ok ? "invalid arguments" : tfold_error_text().c_str());
        return 0;
    }
    const std::string file = std::string(argv[1]) + "-tfold";
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) {
        std::printf("echo *** the tfold constructor can't write %s\n", file.c_str());
        return 0;
    }
    for (const TangleFraction& t : list) {
        const int32_t pq[2] = {int32_t(t.p), int32_t(t.q)};
        std::fwrite(pq, sizeof pq, 1, f);
    }
    if (std::fclose(f) != 0) {
        std::printf("echo *** the tfold constructor can't write %s\n", file.c_str());
        return 0;
    }
    std::printf("tsolver tfold %s %d\n", file.c_str(), int(list.size()));
    return 0;
}
