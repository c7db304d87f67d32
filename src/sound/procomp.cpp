#include "sound/procomp.h"
#include "core/commands.h"
#include "render/frame.h"

// Each frame starts by reading the channels while they are queried.
static void read_procomp_at_frame_start() {
    if (query_procomp) set_parameters_ProComp();
}

void register_procomp_commands() { frame_start_listeners().enter("procomp", read_procomp_at_frame_start); }

#include "sound/procomp.h"

int query_procomp = 0;

// Placeholder body: the channels come with the simulator.
void set_parameters_ProComp() {}
