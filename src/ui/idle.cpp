#include "ui/idle.h"

#include <optional>

#include "core/commands.h"
#include "core/conditions.h"
#include "core/interpreter.h"
#include "render/frame.h"
#include "ui/interaction_modes.h"

static std::optional<StoredLine> idle_command;

void set_idle_command(const char* line) {
    if (line && *line)
        idle_command = store_command_line(line);
    else
        idle_command.reset();
}

bool idle_command_set() { return idle_command.has_value(); }

const char* idle_command_text() { return idle_command ? idle_command->text.c_str() : ""; }

void run_idle_command() {
    if (idle_command) run_stored_line(*idle_command);
}

void register_idle_commands() {
    // a new view window starts in normal navigation
    graphics_init_listeners().add("interaction mode", [] { set_interaction_mode(0); });
    add_if_condition_word(
        "idling", 4, [] { return idle_command_set(); }, 190);
}
