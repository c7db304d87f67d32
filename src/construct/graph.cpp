#include "construct/graph.h"
#include "core/commands.h"
#include "core/output.h"
#include "physics/step_hooks.h"
#include "render/knot_drawer.h"

void register_graph_commands() {
    render::graph_mode_drawer = draw_graph_edges;
    physics::graph_step_hook = graph_relaxation_step;
}

#include "construct/graph.h"

// The graph relaxation comes with graph mode's own module; nothing moves yet.
void graph_relaxation_step(int) {}
// Graph drawing comes with the same module.
void draw_graph_edges() {}
// Graph files come with the same module; until then nothing is written.
int save_graph_file(FILE*, const char*) {
    report_message("!graph files are not written yet");
    return 0;
}
// The vertex listing comes with the same module; until then nothing is written.
int print_graph_adjacency(const char*, bool) {
    report_message("!graph listings are not written yet");
    return 0;
}
