// `hausdorff`: the Hausdorff distance between every two components.
#include "core/commands.h"
#include "core/output.h"
#include "model/bead_store.h"
#include "physics/small_measures.h"

namespace {

// The inner loop starts at i + 1, so each pair gets one line and no component is measured against
// itself: three components give 0-1, 0-2 and 1-2.
COMMAND_HANDLER(hausdorff_command) {
    if (model::component_count < 2) {
        report_message("must be a proper link");
        return;
    }
    for (int i = 0; i < model::component_count; i++)
        for (int j = i + 1; j < model::component_count; j++)
            print_printf("distance between component %d and %d is %f\n", i, j,
                         component_hausdorff_distance(i, j));
}

}  // namespace

void register_hausdorff_commands() { register_command("hausdorff", hausdorff_command); }
