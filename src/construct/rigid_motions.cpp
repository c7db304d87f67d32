#include "core/registration.h"
#include "core/commands.h"

void register_rigid_motion_commands() {}

#include <cstring>

#include "construct/rigid_motions.h"
#include "core/parameter_table.h"
#include "model/bead_store.h"

// Only the centre of mass so far; the other centres come with the `centre` command.
void centre_link(const char* option) {
    if (bead_count <= 0 || !option || std::strcmp(option, "mass") != 0) return;
    Point sum{};
    for (int b = 0; b < bead_count; b++) point_add(sum, sum, bead_positions[b]);
    point_scale(sum, sum, 1.0 / bead_count);
    for (int b = 0; b < bead_count; b++) point_subtract(bead_positions[b], bead_positions[b], sum);
    prm::dirty = prm::locdirty = 1;
}
