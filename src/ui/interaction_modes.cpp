#include "ui/interaction_modes.h"

int interaction_mode = 0;

// Normal navigation keeps the callbacks the view window was opened with; the other modes
// install theirs here as they arrive.
void set_interaction_mode(int mode) { interaction_mode = mode; }
