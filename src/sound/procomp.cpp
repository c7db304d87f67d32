#include "core/commands.h"

void register_procomp_commands() {}

#include "sound/procomp.h"

int query_procomp = 0;

// Placeholder body: the channels come with the simulator.
void set_parameters_ProComp() {}
