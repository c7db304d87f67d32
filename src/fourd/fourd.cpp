#include "fourd/fourd.h"
#include "core/commands.h"
#include "render/knot_drawer.h"
#include "render/specials.h"

// Placeholder body: the spin plane comes with the four-dimensional tools.
static void draw_spin_plane() {}

void register_4d_commands() {
    tube_layers().add("4d scene", KnotLayer{kDrawFourDScene, draw_4d_scene}, kTubeLayerFourD);
    scene_without_beads = [] { return spin_surface_from_file != 0; };
    special_element_slots.spin_plane = draw_spin_plane;
}

#include "fourd/fourd.h"

int spin_surface_from_file = 0;

// Placeholder body: the four-dimensional scene comes with its own module.
void draw_4d_scene() {}
