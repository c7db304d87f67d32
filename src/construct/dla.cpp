#include "core/commands.h"

void register_dla_commands() {}

#include "construct/dla.h"

char dla_visible = 0;

// Placeholder body: the cluster comes with the `dla` command.
void draw_dla_cluster() {}
