#include "ui/idle.h"

#include "core/commands.h"
#include "core/conditions.h"
#include "render/frame.h"
#include "ui/interaction_modes.h"

char* idle_command = nullptr;

void register_idle_commands() {
    // a new view window starts in normal navigation
    graphics_init_listeners().add("interaction mode", [] { set_interaction_mode(0); });
    add_if_condition_word(
        "idling", 4, [] { return idle_command != nullptr; }, 190);
}
