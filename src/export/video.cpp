/*
 * Registers `video`, a command that only reports a fixed message.
 */
#include "core/commands.h"
#include "core/output.h"

static COMMAND_HANDLER(video_command) { report_message("!nuthin' to see here!"); }

void register_video_commands() { register_command("video", video_command); }
