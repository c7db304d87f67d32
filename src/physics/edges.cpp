// `edge incident N` and `edge last`: edge lengths at a bead and the end points of a
// link of one component. Sub-options are whole words; any other form prints nothing.
#include <cstring>

#include "core/commands.h"
#include "core/output.h"
#include "model/bead_store.h"
#include "model/vector.h"

namespace {

COMMAND_HANDLER(edge_command) {
    if (nargs < 1 || model::component_count != 1) return;
    if (std::strcmp(words[1], "incident") == 0) {
        if (nargs < 2 || kinds[1] == kKindText) return;
        const int n = ints[1];
        if (n < 0 || n >= model::bead_count) return;
        const Point& p = model::bead_positions[n];
        print_printf("%f %f\n", point_distance(model::bead_positions[model::bead_prev[n]], p),
                     point_distance(p, model::bead_positions[model::bead_next[n]]));
    } else if (std::strcmp(words[1], "last") == 0) {
        const Point& last = model::bead_positions[model::component_table[0].last_bead];
        const Point& first = model::bead_positions[model::component_table[0].first_bead];
        print_printf("%f %f %f %f %f %f\n", last.x, last.y, last.z, first.x, first.y, first.z);
    }
}

}  // namespace

void register_edge_commands() { register_command("edge", edge_command); }
