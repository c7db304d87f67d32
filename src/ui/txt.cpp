#include "core/commands.h"
#include "render/frame.h"
#include "ui/txt_objects.h"

namespace {

// Until text objects exist, `txt` accepts its lines and does nothing, so that commands
// that label the view (`stats octant`) run quietly.
COMMAND_HANDLER(txt_command) {}

}  // namespace

void register_txt_commands() {
    frame_overlays().add("txt", draw_txt_overlay, kOverlayTxt);
    register_command("txt", txt_command);
}
