// The preference scripts of start-up and the GUI preferences: the settings of several
// subsystems (DNA, Quorvix, the zoo, the editor, `www`) kept in guipref.pxs.
#pragma once
#include "core/commands.h"

// `www nowarn`: the warning is not shown again.
extern int www_no_warning;

// Start-up: opens the preferences folder and runs (or queues) the preference scripts.
void load_preferences();
// Exit with graphics: writes guipref.pxs into the preferences folder (never in secure
// mode).
void write_gui_preferences();
// The `guipref` command: the lines guipref.pxs consists of.
DECLARE_COMMAND_HANDLER(guipref_command);
