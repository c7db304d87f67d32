#include "core/commands.h"

void register_graph_commands() {}

#include "construct/graph.h"

// The graph relaxation comes with graph mode's own module; nothing moves yet.
void graph_relaxation_step(int) {}
// Graph drawing comes with the same module.
void draw_graph_edges() {}
