/*
 * Lists the non-adjacent edge pairs of the link and counts them by distance. pairs_command_worker
 * picks one of three listings by its option word, and each walks the pairs through
 * for_each_edge_pair. print_histogram leaves the counting to edge_pair_distance_histogram, which
 * reads the bead positions and changes nothing in the model.
 */
#include "physics/edge_pairs.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string>

#include "core/options.h"
#include "core/output.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"
#include "model/segment.h"

namespace {

void list_pairs() {
    for_each_edge_pair(
        [](int j, int c1, int k, int c2) { print_printf("%d (%d)  %d (%d)\n", j, c1, k, c2); });
}

void list_nonadjacent(int edge) {
    print_printf("Cylinder %d is non-adjacent to:\n", edge);
    // The edge can stand on either side of a pair, so both are compared and the other edge is
    // printed.
    for_each_edge_pair([edge](int j, int c1, int k, int c2) {
        if (j == edge)
            print_printf("%d in comp %d\n", k, c2);
        else if (k == edge)
            print_printf("%d in comp %d\n", j, c1);
    });
}

// bins default to 10, size to `close`.
void print_histogram(std::optional<int> asked_bins, std::optional<double> asked_size) {
    int bins = asked_bins.value_or(10);
    if (bins < 3) bins = 2;
    const double size = asked_size.value_or(prm::close);
    const std::vector<int> counts = edge_pair_distance_histogram(bins, size);
    // The reason was already reported by the histogram function.
    if (counts.empty()) return;
    print_printf("Using %d + 1 bins of size %f.\n", bins, size);
    std::string line;
    char number[16];
    for (int count : counts) {
        std::snprintf(number, sizeof number, "%d ", count);
        line += number;
    }
    line += '\n';
    print_output_string(line);
}

}  // namespace

std::vector<int> edge_pair_distance_histogram(int bins, double size) {
    // Written as a negation so that a NaN size is refused too.
    if (!(size > 0)) {
        report_formatted_real("!Bad value of %f for bin size.", size);
        return {};
    }
    if (bins > 10000) {
        report_message("!Too many bins.");
        return {};
    }
    std::vector<int> counts;
    try {
        // The extra entry collects the distances beyond the last bin.
        counts.assign((size_t)bins + 1, 0);
    } catch (const std::bad_alloc&) {
        report_message("!Can't get memory!!");
        return {};
    }
    const double inverse = 1.0 / size;
    for_each_edge_pair([&](int j, int, int k, int) {
        const double d =
            segment_segment_distance(model::bead_positions[j], model::bead_positions[model::bead_next[j]],
                                     model::bead_positions[k], model::bead_positions[model::bead_next[k]]);
        const double bin = std::floor(d * inverse);
        // Compared as a double before the conversion, so a huge distance goes to the last entry
        // instead of overflowing the index. With size 0.5 and 10 bins, 1.7 gives floor(3.4) = 3,
        // while 7 gives 14 and is counted in entry 10.
        counts[bin < bins ? (size_t)bin : (size_t)bins]++;
    });
    return counts;
}

void pairs_command_worker(const CommandArgs& line) {
    const int nargs = line.count();
    switch (match_option(line.word(1), {"list", "nonadj", "dhist"})) {
        case 0: list_pairs(); break;
        case 1: list_nonadjacent(line.integer(2)); break;
        case 2:
            // a size only when it is the last of exactly two numbers
            print_histogram(nargs >= 2 ? std::optional<int>(line.integer(2)) : std::nullopt,
                            nargs == 3 ? std::optional<double>(line.real(3)) : std::nullopt);
            break;
        default: report_message("!Unknown option (choose from: list nonadj dhist");
    }
}
