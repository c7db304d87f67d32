// System information: version, architecture, prompt, and the commands that report on
// the program and its surroundings or check what a script needs (`require`).
#pragma once
#include <cstddef>

#include "core/commands.h"

extern float program_version;
extern int build_number;
extern const char* build_suffix;

// The non-proportional view scale that `reset` restores; set by `NONPROP`. (1, 1, 1) at start.
extern double permanent_nonproportional_scale[3];

const char* prompt_text();
// Reports "!needs an argument" when count is below 1; otherwise the prompt becomes text.
void set_prompt_text(const char* text, int count);
void set_build_suffix(const char* suffix);

// The machine's architecture and the system's name, as uname reports them
// ("x86_64", "Linux").
const char* architecture_name();
const char* platform_name();
// Copies architecture_name into out (size bytes, always terminated).
void copy_architecture_name(char* out, size_t size);
// The nickname of the machine that built the program, or "an unknown computer!".
const char* build_host_nickname();

// The work of `require` over words 1..nargs; false when a requirement does not hold.
// Runs the "ifnot" command on failure; the caller stores the result as the status.
bool require_conditions(CommandWord* words, int* ints, int nargs);
// The work of `www`: one argument opens a web address (or an allowed local file: URL),
// two arguments KIND PATH open a local file ("demos:" a file of the home's demos folder).
void open_url(const char* first, const char* second, int nargs);
// Opens the tutorial page NAME of the program's web site.
void show_tutorial_page(const char* name);

// Registered by the core file commands.
COMMAND_HANDLER(nonprop_command);
COMMAND_HANDLER(chkmouse_command);
