#include "tangles/quorvix_path_engine.h"

#include <cstdio>

#include "core/output.h"
#include "core/resources.h"
#include "core/runtime.h"
#include "core/whole_file.h"
#include "tangles/distance_engine.h"
#include "tangles/graph_script.h"
#include "tangles/rational_knots.h"

namespace {

FILE* open_side_script(const std::string& path) {
    FILE* f = nullptr;
    return open_whole_file(path.c_str(), "w", &f, true) ? f : nullptr;
}

}  // namespace

const char* ravelspan_version_date() { return __DATE__; }

int run_path_engine(const std::vector<int>& numbers, const std::string& lzwe_path) {
    clear_distance_engine_error();
    if (numbers.size() < 2) {
        distance_engine_error("needs at least two arguments");
        return 0;
    }
    auto number = [&](size_t k) { return k < numbers.size() ? numbers[k] : 0; };
    const int flags = number(2);
    if (!loaded_distance_matrix() && !unpack_distance_matrix(lzwe_path)) return 0;
    if (!(flags & kPathRequest3d)) return 1;
    // the graph writer writes two scripts of its own
    if (secure_mode_refuses("writing the graph scripts")) return 0;
    GraphRequest request;
    request.first = number(0);
    request.second = number(1);
    request.flags = flags;
    if (numbers.size() >= 5) {
        request.third = number(3);
        request.fourth = number(4);
        request.number = number(5);
    }
    request.scratch_folder = core::preferences_folder.empty() ? "." : core::preferences_folder;
    flush_standard_output();
    std::fflush(stdout);
    return write_graph_script(*loaded_distance_matrix(), rational_knot_table(), request, stdout,
                              open_side_script, ravelspan_version_date());
}
