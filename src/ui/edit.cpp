#include "core/registration.h"
#include "core/commands.h"

void register_edit_commands() {}

#include "ui/edit.h"

int edit_switches_drawing = 0;
