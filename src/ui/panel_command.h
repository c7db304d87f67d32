// The `panel` command, the panel memo and alerts.
#pragma once

// The body of `panel`: words 1..3, the integers of words 2..4, the real of word 2 and
// the number of words. Nothing before the panel window exists and the main loop runs.
void run_panel_command(const char* w1, const char* w2, const char* w3, int i2, int i3, int i4, double d2,
                       int nargs);
// Writes cpanelMemo.pxs into the folder (with graphics, an active panel and the memo on;
// never in secure mode).
void write_control_panel_memo(const char* folder);
// Reports the message plainly (and returns 1) when the first button text is "OK" and
// the second is not; otherwise reports "!ALERT: " and the message and returns 0.
int report_alert(const char* message, const char* button1, const char* button2);
// Registers `alert`, `panel` and `ppp`.
void register_panel_command_words();
