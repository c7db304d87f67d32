#include "core/commands.h"
#include "render/frame.h"
#include "ui/txt_objects.h"

void register_txt_commands() { frame_overlays().add("txt", draw_txt_overlay, kOverlayTxt); }
