#include "core/commands.h"
#include "render/clip_plane.h"
#include "ui/view_navigation.h"

static COMMAND_HANDLER(trackmouse_command) {
    trackmouse_worker(args.count() >= 1 ? args.word(1) : nullptr, args.count() >= 2 ? args.word(2) : nullptr);
}

void register_trackmouse_commands() {
    // the clip plane hands back every event it does not take
    render::clip_plane_view_mouse = view_mouse;
    render::clip_plane_view_motion = view_motion;
    register_command("trackmouse", trackmouse_command);
}
