/*
 * Connects the words `spin`, `suspend`, `saxes`, `4dplane` and `4dto3d` to the rotation and
 * projection code, and enters the 4-D scene as a layer of the knot drawer.
 */
#include "fourd/fourd.h"

#include "core/commands.h"
#include "fourd/rotation_4d.h"
#include "render/knot_drawer.h"
#include "render/specials.h"

using namespace fourd;

namespace fourd {
int spin_surface_from_file = 0;
}  // namespace fourd

static COMMAND_HANDLER(spin_command) { spin_or_suspend_knot_in_4d(false, args); }

static COMMAND_HANDLER(suspend_command) { spin_or_suspend_knot_in_4d(true, args); }

// `saxes INDEX A B`: the three values must be integers.
static COMMAND_HANDLER(saxes_command) {
    if (nargs != 3) {
        set_4dknots_axes(std::nullopt);
        return;
    }
    for (int k = 1; k <= 3; k++)
        if (!(args.kind(k) & kKindInteger)) {
            // Index -1 is outside 0..2, so set_4dknots_axes prints "Improper values." and then the
            // unchanged planes; a word that is no integer never reaches the masks.
            set_4dknots_axes(RotationPlaneChoice{-1, 0, 0});
            return;
        }
    set_4dknots_axes(RotationPlaneChoice{args.integer(1), args.integer(2), args.integer(3)});
}

static COMMAND_HANDLER(fourd_to_threed_command) { set_4d_3d_projection_mode(ints[0], words[1], nargs >= 1); }

// `smovie` is kept as a word and does nothing.
static COMMAND_HANDLER(smovie_command) {}

void register_4d_commands() {
    tube_layers().enter("4d scene", KnotLayer{kDrawFourDScene, draw_4d_scene}, kTubeLayerFourD);
    // The test reads the flag when it is called, so a surface loaded later still counts.
    render::scene_without_beads = [] { return spin_surface_from_file != 0; };
    register_command("smovie", smovie_command);
    register_command("suspend", suspend_command);
    register_command("spin", spin_command);
    register_command("saxes,4dplane", saxes_command);
    register_command("4dto3d", fourd_to_threed_command);
}
