#include "ui/interaction_modes.h"

#include <GL/freeglut.h>

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "io/zoo_grid.h"
#include "physics/relaxation.h"
#include "render/display_functions.h"
#include "render/display_options.h"
#include "render/frame.h"
#include "ui/idle.h"
#include "ui/windows.h"

int interaction_mode = 0;
void (*view_navigation_mouse)(int button, int state, int x, int y) = nullptr;
void (*view_navigation_motion)(int x, int y) = nullptr;

namespace {

void zoo_loading_mouse(int button, int state, int, int) { finish_zoo_loading(button, state); }
// The finished grid stays on the screen while the pick waits.
void keep_zoo_grid_on_screen() {}

void install_normal_navigation() {
    if (idle_command_set()) {
        if (prm::Debug) print_printf("Setting idle function to \"%s\".\n", idle_command_text());
        glutIdleFunc(run_idle_command);
    } else {
        if (prm::Debug) print_output_text("Setting idle function to NULL.\n");
        glutIdleFunc(nullptr);
    }
    glutMouseFunc(view_navigation_mouse);
    glutMotionFunc(view_navigation_motion);
    platform_install_callbacks(view_window_callbacks());
}

}  // namespace

// Every mode first gets the view window's display and reshape callbacks back; a mode
// then installs its own callbacks. Modes without a row here keep the others as they
// were; normal navigation keeps the key handlers the view window was opened with.
void set_interaction_mode(int mode) {
    if (interaction_mode == kZooLoadingMode && mode != kZooLoadingMode && mode != kZooPickingMode)
        abandon_zoo_loading();
    interaction_mode = mode;
    if (!graphics_on || !window_table[kViewWindow].open) return;
    platform_set_current_window(window_table[kViewWindow].id);
    glutDisplayFunc(display_view_window);
    glutReshapeFunc(reshape_view_window);
    switch (mode) {
        case 0:
            install_normal_navigation();
            install_display_callback();  // the display function in force (`dfunc`)
            break;
        case 1: glutIdleFunc(relax_mode_idle); break;
        case kZooLoadingMode:
            glutMouseFunc(zoo_loading_mouse);
            glutIdleFunc(fill_next_zoo_cell);
            glutMotionFunc(nullptr);
            break;
        case kZooPickingMode:
            glutMouseFunc(pick_zoo_cell);
            glutIdleFunc(nullptr);
            glutMotionFunc(nullptr);
            glutDisplayFunc(keep_zoo_grid_on_screen);
            break;
        case 13: glutIdleFunc(frame_limited_idle); break;
        default: glutIdleFunc(nullptr); break;
    }
}

void set_relaxation_interaction_mode(RelaxRunMode mode) {
    switch (mode) {
        case RelaxRunMode::kNone: set_interaction_mode(0); break;
        case RelaxRunMode::kIdleSteps: set_interaction_mode(1); break;
        case RelaxRunMode::kFrameLimited: set_interaction_mode(13); break;
    }
}

// The zoo grid switches the view window's mode through its service slots.
void register_interaction_mode_commands() {
    zoo_grid_services.set_interaction_mode = set_interaction_mode;
    zoo_grid_services.interaction_mode = [] { return interaction_mode; };
    zoo_grid_services.set_overlay_strings = set_overlay_strings;
}
