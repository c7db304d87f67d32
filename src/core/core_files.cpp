/*
 * Ties core command words such as `reset`, `read` and `undo` to their handlers through
 * register_command; the one handler defined here passes its two words and the word count straight
 * to record_output.
 */
#include "core/commands.h"
#include "core/home.h"
#include "core/output.h"
#include "core/registration.h"
#include "core/reset.h"
#include "core/scripts.h"
#include "model/snapshots.h"

// `record [STEM [COMMAND]]`: copies printed text into STEM.txt.
static COMMAND_HANDLER(record_command) { record_output(words[1], words[2], nargs); }

void register_core_file_commands() {
    register_command("reset", reset_command);
    register_command("record", record_command);
    register_command("read", read_command);
    register_command("path", path_handler);
    register_command("home", home_handler);
    register_command("echo", echo_command);
    register_command("undo", undo_command);
}
