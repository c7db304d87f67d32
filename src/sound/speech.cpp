#include "core/registration.h"
#include "core/commands.h"

static COMMAND_HANDLER(say_stand_in) {}

void register_say_play_commands() { register_command("say", say_stand_in); }

#include "sound/speech.h"

// Until speech exists the messages stay silent: `say` answers quietly.
void speak_text(const char*, bool) {}
