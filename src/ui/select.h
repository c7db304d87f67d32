// Mouse selection, as the rest of the program sees it.
#pragma once

// The select-mode drawing flags.
extern int select_display_flags;
