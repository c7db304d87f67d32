#include "construct/dla.h"
#include "core/commands.h"
#include "render/frame.h"

static void draw_visible_dla_cluster() {
    if (dla_visible == 1) draw_dla_cluster();
}

void register_dla_commands() {
    frame_scene_parts().enter("dla cluster", draw_visible_dla_cluster, kFrameDlaCluster);
}

#include "construct/dla.h"

char dla_visible = 0;

// Placeholder body: the cluster comes with the `dla` command.
void draw_dla_cluster() {}
