#include "core/commands.h"
#include "render/clip_plane.h"
#include "ui/view_navigation.h"

static COMMAND_HANDLER(trackmouse_command) {
    trackmouse_worker(nargs, nargs >= 1 ? words[1] : "", nargs >= 2 ? words[2] : "");
}

void register_trackmouse_commands() {
    // the clip plane hands back every event it does not take
    clip_plane_view_mouse = view_mouse;
    clip_plane_view_motion = view_motion;
    register_command("trackmouse", trackmouse_command);
}
