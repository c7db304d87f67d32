// Resource files and the preferences folder. The preference scripts that start-up runs
// and the GUI preferences are app/resources.h.
#pragma once
#include <cstdio>
#include <string>

#include "core/commands.h"

namespace core {
// The folder ".Plexorum" in the user's home once it exists (empty when there is none),
// and its path with blank, "#" and "%" escaped for use inside a command line.
extern std::string preferences_folder;
extern std::string pref_folder_escaped;
// Non-zero once `Debug` was on when the preferences folder was opened: the progress
// lines of the preference and resource steps then go to standard output.
extern int preferences_trace;
}  // namespace core

// Makes sure ~/.Plexorum exists (mode 0700; in secure mode only looks for it); leaves its
// path in message_buffer.
bool open_preferences_folder();
// Start-up: runs plexorumrc.pxs of the resource folder, the preferences folder (creating
// a commented default there when it is missing, except in secure mode) and the working
// folder.
void read_resource_files();
// Every blank, "#" and "%" of TEXT becomes "#" and two lower-case hex digits.
std::string escape_command_specials(const char* text);

// Name of the window-layout script for a screen size ("winlayout_m_1440x900.pxs").
std::string window_layout_file_name(int width, int height);
