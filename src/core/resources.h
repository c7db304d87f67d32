// Resource files and the preferences folder.
#pragma once
#include <cstdio>
#include <string>

#include "core/commands.h"

// The folder ".Plexorum" in the user's home once it exists (empty when there is none),
// and its path with blank, "#" and "%" escaped for use inside a command line.
extern std::string preferences_folder;
extern std::string pref_folder_escaped;
// Non-zero once `Debug` was on when the preferences folder was opened: the progress
// lines of the preference and resource steps then go to standard output.
extern int preferences_trace;

// Makes sure ~/.Plexorum exists (mode 0700); leaves its path in message_buffer.
bool open_preferences_folder();
// Start-up: opens the preferences folder and runs (or queues) the preference scripts.
void load_preferences();
// Start-up: runs plexorumrc.pxs of the resource folder, the preferences folder (creating
// a commented default there when it is missing) and the working folder.
void read_resource_files();
// Every blank, "#" and "%" of TEXT becomes "#" and two lower-case hex digits.
std::string escape_command_specials(const char* text);
// Exit with graphics: writes guipref.pxs into the preferences folder.
void write_gui_preferences();
// The `guipref` command: the lines guipref.pxs consists of.
COMMAND_HANDLER(guipref_command);

// Name of the window-layout script for a screen size ("winlayout_m_1440x900.pxs").
std::string window_layout_file_name(int width, int height);

// State and services of other subsystems that the GUI preferences carry. Each owner
// defines them; until it does, the weak defaults in resources.cpp stand in.
extern int www_no_warning;         // `www nowarn`: the warning is not shown again
