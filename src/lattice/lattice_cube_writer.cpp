/*
 * Writes each component as a tagged record with its length, edge count, start point and bit-packed
 * steps.
 */
#include "lattice/lattice_cube_writer.h"

#include <cstdint>

#include "io/byte_order.h"
#include "lattice/cube_section.h"

using namespace lattice;

bool lattice::write_lattice_knot_cube(FILE* file, const CubicLatticeKnot& knot) {
    for (const _comp* c = knot.first_component; c; c = c->next) {
        if (std::fwrite("CUBE", 1, 4, file) != 4) return false;
        const int32_t n = c->edge_count;
        // Three bits per step, rounded up to whole bytes, plus 16: 4 edges give 2 + 16 = 18.
        const int32_t length = (3 * n + 7) / 8 + 16;
        write_int_be(&length, file);
        write_int_be(&n, file);
        write_ivector(point_minus(c->first_edge->start, knot.origin), file);
        // A fresh writer per component, padded with 1 bits, keeps records byte-aligned.
        BitWriter writer;
        writer.file = file;
        const _edge* e = c->first_edge;
        for (int32_t i = 0; i < n; ++i, e = e->next)
            if (!write_step(e->step, writer)) return false;
        while (writer.count != 0) write_bit(1, writer);
        if (std::ferror(file)) return false;
    }
    return true;
}
