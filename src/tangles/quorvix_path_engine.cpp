/*
 * Fills a graph request from six integers and has the graph writer send its main script to
 * standard output, opening the side scripts through a callback that yields null on failure.
 */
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

int write_path_graph_scripts(const DistanceMatrix& matrix, const RationalKnotTable& table,
                             const std::vector<int>& integers) {
    // the graph writer writes two scripts of its own
    if (secure_mode_refuses("writing the graph scripts")) return 0;
    // The vector must hold at least six values, as no size check is made; note that the flags come
    // third.
    GraphRequest request;
    request.first = integers[0];
    request.second = integers[1];
    request.flags = integers[2];
    request.third = integers[3];
    request.fourth = integers[4];
    request.number = integers[5];
    request.scratch_folder = core::preferences_folder.empty() ? "." : core::preferences_folder;
    // Text already buffered has to go out first, or it could land inside the script.
    flush_standard_output();
    std::fflush(stdout);
    return write_graph_script(matrix, table, request, stdout, open_side_script, ravelspan_version_date());
}
