#include "core/commands.h"
#include "export/anim_export.h"

namespace {

COMMAND_HANDLER(anout_command) { write_anim_file(args.count() >= 1 ? args.word(1) : nullptr); }

}  // namespace

void register_movie_commands() { register_command("anout", anout_command); }
