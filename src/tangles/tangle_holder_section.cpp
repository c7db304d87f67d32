#include "tangles/tangle_holder_section.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "core/output.h"
#include "io/byte_order.h"
#include "io/knot_file.h"
#include "io/load.h"
#include "tangles/tangle_holder_records.h"

using namespace tangles;

namespace {

// A holder as the file gives it: four bead numbers (already shifted by the beads the
// link had before) and the orientation.
struct StagedHolder {
    int32_t beads[4];
    int32_t left_handed;
};
using StagedHolders = std::vector<StagedHolder>;

constexpr char kTag[] = "THOL";

// The holders the link keeps: all of them when the file is added to it, else none.
int holders_kept(const StagedLink& link) { return link.add_to_current ? tangle_holder_count : 0; }

// THOL: a length, then per holder four big-endian bead numbers, a negative one marking
// a left-handed holder. More holders than the table holds are skipped with a report.
int read_holder_section(FILE* f, StagedLink& link) {
    int32_t length = 0;
    read_int_be(&length, f);
    if (length <= 15) {
        report_message("!non-positive number of tangle holders");
        return 0;
    }
    if (length % 16 != 0) {
        report_printf("!bad length (%d) of %s section", length, kTag);
        return 0;
    }
    ensure_tangle_holder_table();
    StagedHolders& staged = link.owner_data_of<StagedHolders>(kTag);
    const int h = length / 16;
    const long long in_use = holders_kept(link) + static_cast<long long>(staged.size());
    if (tangle_holder_capacity < in_use + h) {
        print_printf("\n *** too many (%lld) tangle holders\n\n", in_use + h);
        skip_file_bytes(f, length);
        return 1;
    }
    for (int i = 0; i < h; i++) {
        StagedHolder holder{{0, 0, 0, 0}, 0};
        for (int32_t& bead : holder.beads) {
            int32_t v = 0;
            read_int_be(&v, f);
            // Negated and shifted in 64 bits: the file's number may be any 32-bit value.
            long long number = v;
            if (number < 0) {
                holder.left_handed = 1;
                number = -number;
            }
            number += link.first_loaded_bead;
            if (number > INT32_MAX) {
                report_printf("!bad bead number (%lld) in %s section", number, kTag);
                return 0;
            }
            bead = static_cast<int32_t>(number);
        }
        staged.push_back(holder);
    }
    return 1;
}

// Every commit: the kept holders, then the file's (not yet checked).
void commit_holders(const StagedLink& link) {
    ensure_tangle_holder_table();
    tangle_holder_count = holders_kept(link);
    const StagedHolders* staged = link.find_owner_data<StagedHolders>(kTag);
    if (!staged) return;
    for (const StagedHolder& h : *staged) {
        TangleHolder& t = tangle_holders[tangle_holder_count++];
        t = TangleHolder{};
        for (int k = 0; k < 4; k++) t.beads[k] = h.beads[k];
        t.left_handed = h.left_handed;
        t.valid = 0;
        t.radius = 1.0;
        t.mass = 1.0;
    }
}

// THOL as the reader takes it: per holder its four bead numbers, negated for a
// left-handed holder.
bool write_holder_section(FILE* f) {
    const int32_t length = 16 * tangle_holder_count;
    write_int_be(&length, f);
    for (int h = 0; h < tangle_holder_count; h++) {
        const TangleHolder& t = tangle_holders[h];
        for (int bead : t.beads) {
            const int32_t v = t.left_handed == 1 ? -bead : bead;
            write_int_be(&v, f);
        }
    }
    return std::ferror(f) == 0;
}

}  // namespace

void register_tangle_holder_section() {
    add_knot_section_reader(kTag, read_holder_section);
    add_knot_section_writer(kTag, {[] { return tangle_holder_count > 0; }, write_holder_section},
                            kKnotSectionRankThol);
    knot_file_commit_listeners().enter("tangle holders", commit_holders);
    after_load_listeners().enter("tangle holders", [] {
        if (tangle_holder_count > 0) check_tangle_holders(0);
    });
    beads_replaced_listeners().enter("tangle holders", [] { tangle_holder_count = 0; });
}
