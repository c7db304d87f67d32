#include "core/system_info.h"

#include <string>

#include "core/commands.h"
#include "core/output.h"
#include "core/registration.h"
#include "core/resources.h"

float program_version = 1.022f;
int build_number = 5099;
const char* build_suffix = "";

static std::string prompt = "Plexorum> ";

const char* prompt_text() { return prompt.c_str(); }

void set_prompt_text(const char* text, int count) {
    if (count < 1) {
        report_message("!needs an argument");
        return;
    }
    prompt = text;
}

void set_build_suffix(const char* suffix) { build_suffix = suffix; }

// `prompt TEXT`: the text shown before each line read from standard input.
static COMMAND_HANDLER(prompt_command) { set_prompt_text(words[1], nargs); }

void register_system_commands() {
    register_command("guipref", guipref_command);
}

void register_version_commands() { register_command("prompt", prompt_command); }
