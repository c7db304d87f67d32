// The control panel, as the rest of the program sees it.
#pragma once

// The control-panel memo is written at exit while this is set.
extern int panel_memo_enabled;
