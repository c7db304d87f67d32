// The `panel` command, the panel memo and alerts.
#pragma once

#include "core/commands.h"

// The body of `panel`, read from the whole line. Nothing before the panel window exists
// and the main loop runs.
void run_panel_command(const CommandArgs& line);
// `panel on` (the same conditions).
void turn_control_panel_on();
// Writes cpanelMemo.pxs into the folder (with graphics, an active panel and the memo on;
// never in secure mode).
void write_control_panel_memo(const char* folder);
// Reports the message plainly (and returns 1) when the first button text is "OK" and
// the second is not; otherwise reports "!ALERT: " and the message and returns 0.
int report_alert(const char* message, const char* button1, const char* button2);
// Registers `alert`, `panel` and `ppp`.
void register_panel_command_words();
