// The commands that report on the program and its surroundings (version, arch, age,
// hostname, pid, www) and check what a script needs (`require`).
#pragma once

#include "core/commands.h"

// The non-proportional view scale that `NONPROP` sets. (1, 1, 1) at start.
extern double permanent_nonproportional_scale[3];

// The nickname of the machine that built the program, or "an unknown computer!".
const char* build_host_nickname();

// The work of `require` over the words of the line; false when a requirement does not
// hold. Runs the "ifnot" command on failure; the caller stores the result as the status.
bool require_conditions(const CommandArgs& line);
// The work of `www`: one argument opens a web address (or an allowed local file: URL),
// two arguments KIND PATH open a local file ("demos:" a file of the home's demos folder).
// second is null for the one-argument form.
void open_url(const char* first, const char* second);
// Opens the tutorial page NAME of the program's web site.
void show_tutorial_page(const char* name);

// Registered by the core file commands.
DECLARE_COMMAND_HANDLER(nonprop_command);
DECLARE_COMMAND_HANDLER(chkmouse_command);
