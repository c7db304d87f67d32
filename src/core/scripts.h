// Script files, echo and internal files.
#pragma once
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>
#include "core/commands.h"

namespace core {
// Nesting depth of script files being read (0 when none); non-zero while any
// script file runs, also after a nested one has ended inside an outer one.
extern int reading_script;
// Cleared by the interrupt signals to stop script reading; `reset` sets it again.
extern volatile sig_atomic_t scripts_enabled;
// The name, as given, of the last script file opened; `echo \f` prints it.
extern std::string last_script_name;
}  // namespace core

// Runs the script file NAME (the <NAME form). Names ending in ".lua" go to
// "lua run", ":NAME" runs an internal file, "&NAME" a file of the preferences
// folder, "&" the resource folder's plexorumrc.pxs and "@NAME" the program's own
// script NAME (run_own_script). Returns 1 when the script was handed on or run, 0
// when the file could not be opened.
int run_script_file(const char* name);
// Runs the program's own script NAME, looked up in the home only (find_own_file), never
// along the read path; it runs in the secure mode in force. The program's own runs (a
// timeout, a shader's settings, a panel page, a layout) come here or through "@NAME".
// 0 after "!can't open file" when there is none.
int run_own_script(const char* name);
// Runs FILE of FOLDER without any search; 0 (no report) when the folder is null
// or the file is missing.
int run_command_file_in_folder(const char* folder, const char* file);
// `read FILE A1 A2 ...`: the names of the file's "% PARAM " line are replaced by
// the arguments, then the lines run up to a line "exit".
void read_script_with_arguments(const std::string& file, const std::vector<std::string>& values);

// In-memory scripts held under a name; ids count from 1 and are never reused.
struct InternalFile {
    std::string name;
    std::vector<std::string> lines;
    bool open = true;
};

uint32_t create_internal_file(const char* name);
// The id of the newest file of that name, or 0 after reporting it unknown.
uint32_t find_internal_file(const char* name);
void append_line_to_internal_file(uint32_t id, const char* line);
void append_line_to_internal_file_named(const char* name, const char* line);
void close_internal_file(uint32_t id);
void close_internal_file_named(const char* name);
// Runs every line of the file; false (after a report) when the name is unknown.
bool run_internal_file(const char* name);
void clear_internal_files();

DECLARE_COMMAND_HANDLER(read_command);
DECLARE_COMMAND_HANDLER(echo_command);

// Script files may be read again.
void reset_scripts_enabled();
