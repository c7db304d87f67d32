#include "core/registration.h"
#include "core/commands.h"
#include "sound/procomp.h"
#include "render/frame.h"

void register_procomp_commands() {
    frame_start_listeners().add("procomp", [] { if (query_procomp) set_parameters_ProComp(); });
}

#include "sound/procomp.h"

int query_procomp = 0;

// Placeholder body: the channels come with the simulator.
void set_parameters_ProComp() {}
