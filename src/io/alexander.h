// The Alexander polynomial and the determinant of the current knot: the commands
// `alexander,alex` and `determinant,det`. The crossings of the current projection are
// written as crossing data (file A) for the converter PX-alex, which either prints
// |Delta(value)| (the numeric route) or writes input for Maple or Mathematica (the
// symbolic route), whose lines marked "Plexorum" are shown.
#pragma once

#include <optional>

#include <cstdio>
#include <string>

#include "core/commands.h"

namespace io {
// The settings of the command: the two algebra executables (filled from
// PLEXORUM_MAPLE_LOCATION and PLEXORUM_MATHEMATICA_LOCATION at the first use while
// empty), which system the symbolic route uses, and the scratch stem (empty: temporary
// files, removed after every run).
extern std::string maple_executable;
extern std::string mathematica_executable;
extern bool algebra_uses_mathematica;
extern std::string alexander_scratch_stem;
}  // namespace io

// The Alexander polynomial at t (the numeric route; 0 is refused with "!value should
// be non-zero"), or through the algebra system without t: the value, 1 for a finished
// symbolic run, 0 on failure.
int alexander_command_worker(std::optional<int> at);
// The "maple" and "mathematica" sub-options: program is the option word, path the new
// executable (null: the current one is printed), platform the word after it (null
// when none; only "macos" lets the path be set).
void set_algebra_executable(const char* program, const char* path, const char* platform);
// The "id" sub-option: "|Delta(-1)| |Delta(-2)| recording" into the file `name`.
void write_alexander_id(const char* name);
// The crossing data of the current knot (file A): false after a report when there is
// no closed single component, the crossing limits fail or the numbering breaks; with
// at most two crossings `unknot` is set and the text is empty.
bool alexander_data_text(std::string& text, bool& unknot);
// The same written to an open stream.
bool write_alexander_data(FILE* file, bool& unknot);
// |Delta(-1)| by the numeric route, with its usual output; true when it is neither 1
// nor 0 (0: the computation failed).
bool determinant_is_not_one_now();
// Where PX-alex is: the executable path without its working-folder entries ("."), so a
// program of that name in the working folder never runs. Empty when none is found.
std::string find_alexander_converter();

DECLARE_COMMAND_HANDLER(alexander_handler);
DECLARE_COMMAND_HANDLER(determinant_handler);

// Registers `alexander,alex` and `determinant,det` and fills the determinant slot of
// the `knotted` condition.
void register_alexander_commands();
