#include "sound/speech.h"
#include "core/commands.h"
#include "core/output.h"

static COMMAND_HANDLER(say_stand_in) {}

void register_say_play_commands() {
    set_fatal_message_speaker(speak_text);
    register_command("say", say_stand_in);
}

// Until speech exists the messages stay silent: `say` answers quietly.
void speak_text(const char*, bool) {}
