// The help window.
#pragma once

// Opens the control-panel help. Placeholder body: nothing until the help window comes.
void open_control_panel_help();
