#include "core/registration.h"
#include "core/commands.h"
#include "construct/dla.h"
#include "render/frame.h"

void register_dla_commands() {
    frame_scene_parts().add("dla cluster", [] { if (dla_visible == 1) draw_dla_cluster(); }, kFrameDlaCluster);
}

#include "construct/dla.h"

char dla_visible = 0;

// Placeholder body: the cluster comes with the `dla` command.
void draw_dla_cluster() {}
