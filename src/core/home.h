// The installation home folder, the versions file and the search paths.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "core/commands.h"

namespace core {
// The folder table; an empty text means "not set".
// temporary_location: tried before everything else by every file search (path -temp).
// installation_folder: the home folder, exactly as the accepted candidate was written.
// resource_folder: the home's "resource" subfolder.
extern std::string installation_folder;
extern std::string resource_folder;
extern std::string temporary_location;

// First number of the versions file; the file's name carries `build_number`
// (system_info.h), which must reach the least build the distribution needs.
extern int format_version;
}  // namespace core
constexpr int kLeastFormatVersion = 18;

namespace core {
// The three search paths, first entry searched first; "." is the working folder.
// Entries are only ever added, at the front; duplicates are allowed.
extern std::vector<std::string> read_path;
extern std::vector<std::string> write_path;
extern std::vector<std::string> executable_path;
}  // namespace core

// The program's own files: the scripts and Lua files it runs by itself (never one the
// user names in `<', `read' or `lua') and the helper programs it starts. They are looked
// up apart from the search paths, so that a file of that name planted in the working
// folder (beside a knot file from elsewhere) never takes their place:
//   script   the home's utilities, resource/Lua, resource and demos folders, then the
//            home itself (the layout scripts of the screen sizes);
//   program  the executable path without its working-folder entries (".", and the
//            Desktop that stands for it when the program started in a system folder):
//            the home's program folders and those the user named with `path DIR x'.
enum class OwnFile { script, program };
// The full path of the own file NAME (a relative name, it may hold a subfolder), empty
// when none is found: a regular file, for a program one that may be run.
std::string find_own_file(const std::string& name, OwnFile kind);
// The folders searched for own scripts, first searched first.
std::vector<std::string> own_script_folders();

// Finds and checks the home; ends the program when there is none or it is out of date.
bool find_Plexorum_home();
// 1 when FOLDER (may be null) holds this build's versions file; fills the folder table
// and checks the file (ending the program when it does not fit).
int try_home_candidate(const char* folder);
// Reads the versions file: false when it is in order, true after printing why it is not.
bool check_versions_file(FILE* versions);
// Chooses the scratch folder and builds the read, write and executable paths.
void set_up_search_paths();
// Adds the folders of TEXT ("|"-separated, empty pieces skipped) to the front of the
// read ('r'), write ('w') or executable ('x') path, keeping their order.
void add_to_search_path(const char* text, char mode);

// The `path` and `home` commands.
void home_command();
DECLARE_COMMAND_HANDLER(path_handler);
DECLARE_COMMAND_HANDLER(home_handler);

// No one-shot search folder (path -temp).
void reset_temporary_location();
