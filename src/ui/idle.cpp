#include "ui/idle.h"

#include "core/commands.h"
#include "core/conditions.h"

char* idle_command = nullptr;

void register_idle_commands() {
    add_if_condition_word("idling", 4, [] { return idle_command != nullptr; }, 190);
}
