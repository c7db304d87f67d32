/*
 * Answers one distance request: checks the integers, makes sure the matrix is loaded, then hands
 * graph requests to the registered script writer. The matrix stays loaded between runs, so the
 * path is read only when none is held. Messages and error text are cleared at the start and
 * describe the latest run alone.
 */
#include <string>
#include <vector>

#include "tangles/distance_engine.h"

namespace {

GraphScriptRun graph_script_run = nullptr;
std::vector<std::string> messages;
bool debug = false;

}  // namespace

void set_graph_script_run(GraphScriptRun run) { graph_script_run = run; }

const std::vector<std::string>& distance_engine_messages() { return messages; }
bool distance_engine_debug() { return debug; }

int distance_engine_run(const std::vector<int>& integers, const std::string& path) {
    messages.clear();
    clear_distance_engine_error();
    if (integers.size() < 2) {
        distance_engine_error("needs at least two arguments");
        return 0;
    }
    const RationalKnotTable& table = rational_knot_table();
    const int flags = integers.size() >= 3 ? integers[2] : 0;
    debug = (flags & kDistanceRequestDebug) != 0;
    if (!loaded_distance_matrix()) {
        if (!unpack_distance_matrix(path)) return 0;
        messages.push_back("echo data unpacked (bindex = " + std::to_string(kDistanceMatrixBytes) + ")\n");
    }
    if (!(flags & kDistanceRequestGraph)) return 1;
    if (!graph_script_run) return 0;
    // with fewer than five integers the third, fourth and number are all 0
    std::vector<int> request(6, 0);
    // Four integers 3, 5, 8, 9 thus become 3, 5, 8, 0, 0, 0; anything after the sixth is ignored.
    for (size_t k = 0; k < integers.size() && k < 6; k++)
        if (k < 3 || integers.size() >= 5) request[k] = integers[k];
    return graph_script_run(*loaded_distance_matrix(), table, request);
}
