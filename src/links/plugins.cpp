#include "links/plugins.h"
#include "core/commands.h"
#include "core/parameter_table.h"
#include "physics/step_hooks.h"

void register_plugin_commands() {
    add_step_hook(StepPoint::kExternalForces, "update_plugin", [] {
        if (prm::extforce) update_plugin_each_step();
    });
}

#include "links/plugins.h"

// Plug-ins are loaded by their own module; until then there is no update plug-in.
void update_plugin_each_step() {}
