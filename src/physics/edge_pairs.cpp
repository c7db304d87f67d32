#include "physics/edge_pairs.h"

#include <cmath>
#include <cstdio>
#include <new>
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
    for_each_edge_pair([edge](int j, int c1, int k, int c2) {
        if (j == edge)
            print_printf("%d in comp %d\n", k, c2);
        else if (k == edge)
            print_printf("%d in comp %d\n", j, c1);
    });
}

void print_histogram(int n, int nargs, double size) {
    int bins = nargs < 2 ? 10 : n;
    if (bins < 3) bins = 2;
    if (nargs != 3) size = prm::close;
    const std::vector<int> counts = edge_pair_distance_histogram(bins, size);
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
        counts.assign((size_t)bins + 1, 0);
    } catch (const std::bad_alloc&) {
        report_message("!Can't get memory!!");
        return {};
    }
    const double inverse = 1.0 / size;
    for_each_edge_pair([&](int j, int, int k, int) {
        const double d = segment_segment_distance(bead_positions[j], bead_positions[bead_next[j]],
                                                  bead_positions[k], bead_positions[bead_next[k]]);
        const double bin = std::floor(d * inverse);
        counts[bin < bins ? (size_t)bin : (size_t)bins]++;
    });
    return counts;
}

void pairs_command_worker(const char* word, int n, int nargs, double size) {
    switch (match_option(word, {"list", "nonadj", "dhist"})) {
        case 0: list_pairs(); break;
        case 1: list_nonadjacent(n); break;
        case 2: print_histogram(n, nargs, size); break;
        default: report_message("!Unknown option (choose from: list nonadj dhist");
    }
}
