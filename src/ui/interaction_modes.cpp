#include "ui/interaction_modes.h"

#include <GL/freeglut.h>

#include "core/runtime.h"
#include "physics/relaxation.h"
#include "render/display_functions.h"
#include "ui/windows.h"

int interaction_mode = 0;

// Normal navigation keeps the callbacks the view window was opened with. The two
// relaxation modes step the link from the idle loop: one step per idle call (1), or
// at a limited rate (13). The other modes install theirs as they arrive.
void set_interaction_mode(int mode) {
    interaction_mode = mode;
    if (!graphics_on || !window_table[kViewWindow].open) return;
    switch (mode) {
        case 1: glutIdleFunc(relax_mode_idle); break;
        case 13: glutIdleFunc(frame_limited_idle); break;
        default: glutIdleFunc(nullptr); break;
    }
    if (mode == 0) install_display_callback();
}

void set_relaxation_interaction_mode(RelaxRunMode mode) {
    switch (mode) {
        case RelaxRunMode::kNone: set_interaction_mode(0); break;
        case RelaxRunMode::kIdleSteps: set_interaction_mode(1); break;
        case RelaxRunMode::kFrameLimited: set_interaction_mode(13); break;
    }
}
