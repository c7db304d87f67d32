// Lattice knots built from coordinate text for the lattice tests.
#pragma once

#include <cstdio>
#include <string>

#include "lattice/lattice_knot.h"

namespace lattice_test {

// Reads the text as the coordinate reader would read a file.
inline lattice::LatticeKnotPtr knot_from_text(const std::string& text, bool keep_position = false,
                                              int pool_size = lattice::kDefaultPoolSize) {
    FILE* file = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    if (!file) return nullptr;
    auto knot = lattice::bfacf_input_start_configuration(file, keep_position, pool_size);
    std::fclose(file);
    return knot;
}

// Points (x, 0, 0) for x = 0 .. w, then (x, 1, 0) for x = w .. 0: a w x 1 rectangle of
// 2w + 2 edges.
inline std::string rectangle_text(int w) {
    std::string text;
    for (int x = 0; x <= w; ++x) text += std::to_string(x) + " 0 0\n";
    for (int x = w; x >= 0; --x) text += std::to_string(x) + " 1 0\n";
    return text;
}

// The points of a NEWS word's walk from (0, 0, 0), one a line (the last letter closes
// the walk and gives no point).
inline std::string news_text(const std::string& word) {
    std::string text;
    int x = 0, y = 0, z = 0;
    for (size_t i = 0; i < word.size(); ++i) {
        text += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
        switch (word[i]) {
            case 'N': ++y; break;
            case 'S': --y; break;
            case 'E': ++x; break;
            case 'W': --x; break;
            case 'U': ++z; break;
            default: --z; break;
        }
    }
    return text;
}

inline const char* kSquare = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n";

// Sites of the box that are taken.
inline long long taken_sites(const lattice::CubicLatticeKnot& knot) {
    long long n = 0;
    for (long long i = 0; i < lattice::lattice_size_total; ++i) n += knot.occupancy[i] != 0;
    return n;
}

inline int vertex_count(const lattice::CubicLatticeKnot& knot) {
    int n = 0;
    lattice::for_each_vertex(knot, [&](const IntPoint&) { ++n; });
    return n;
}

// Restores the box size of 256 in every axis after a test that changed it.
struct LatticeSizeGuard {
    explicit LatticeSizeGuard(int size) { lattice::init_lattice_size(size, size, size); }
    ~LatticeSizeGuard() { lattice::init_lattice_size(256, 256, 256); }
};

}  // namespace lattice_test
