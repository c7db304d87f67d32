// The reader of lattice coordinate text: points "x y z" one a line, components between
// other lines, from a file from outside. A knot it accepts must be placed inside the box
// with every vertex site taken, and a closed, consistent one must survive a run of moves.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/random.h"
#include "fuzz_support.h"
#include "lattice/lattice_knot.h"
#include "lattice/lattice_moves.h"

using namespace lattice;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::start_up_once();
    init_lattice_size(32, 32, 32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    FILE* file = fmemopen(text.data(), text.size(), "r");
    if (!file) return 0;
    // 65536 bytes hold fewer than 11000 points, which fit in 12000 slots.
    LatticeKnotPtr knot = bfacf_input_start_configuration(file, false, 12000);
    std::fclose(file);
    if (!knot) return 0;
    bool inside = true;
    bool taken = true;
    for_each_vertex(*knot, [&](const IntPoint& p) {
        inside = inside && p.x >= 0 && p.x < lattice_size_x && p.y >= 0 && p.y < lattice_size_y && p.z >= 0 &&
                 p.z < lattice_size_z;
        if (inside) taken = taken && site_at(*knot, p) == 1;
    });
    fuzz::require(inside, "lattice_coordinates", "a vertex outside the box");
    fuzz::require(taken, "lattice_coordinates", "a vertex site not taken");
    if (validate_lattice_knot(*knot) != 0) return 0;
    set_knot_fugacity(*knot, 0.2);
    sRand(1);
    for (int i = 0; i < 2000; ++i) perform_move(*knot);
    fuzz::require(validate_lattice_knot(*knot) == 0, "lattice_coordinates",
                  "an inconsistent knot after moves");
    return 0;
}
