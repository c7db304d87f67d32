// Runs command lines as a user with graphics types them, for the scenery commands that do
// nothing without graphics.
#pragma once
#include <initializer_list>
#include <string>

#include "core/interpreter.h"
#include "core/runtime.h"
#include "printed_text.h"

// What the lines printed.
inline std::string lines_with_graphics(std::initializer_list<const char*> lines) {
    PrintedText printed;
    const int saved = core::graphics_on;
    core::graphics_on = 1;
    for (const char* line : lines) execute_command_string(line);
    core::graphics_on = saved;
    return printed.text();
}
