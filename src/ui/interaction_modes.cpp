/*
 * Switches the view window between sets of input callbacks, one set per numbered mode. Subsystems
 * store their callbacks in a table, and set_interaction_mode reads a row when its mode is entered,
 * so the row must be filled before the switch. Three flags record what some modes leave behind,
 * and a later switch uses them to undo it. The mode number changes even without graphics or an
 * open view window; only the installing is skipped then.
 */
#include "ui/interaction_modes.h"

#include "core/output.h"
#include "core/parameters.h"
#include "core/runtime.h"
#include "io/zoo_grid.h"
#include "physics/force_inputs.h"
#include "physics/relaxation.h"
#include "render/camera.h"
#include "render/display_functions.h"
#include "render/display_options.h"
#include "render/frame.h"
#include "render/materials.h"
#include "ui/idle.h"
#include "ui/select.h"
#include "ui/sketch_mouse.h"
#include "ui/view_navigation.h"
#include "ui/windows.h"

using namespace ui;

namespace ui {
int interaction_mode = 0;
// install_view_mouse reads these two pointers when it runs, so a new value takes effect at the
// next switch to mode 0, 1 or 13, not at once.
void (*view_navigation_mouse)(int button, int state, int x, int y) = view_mouse;
void (*view_navigation_motion)(int x, int y) = view_motion;
}  // namespace ui

namespace {

constexpr int kModeCount = 32;
InteractionModeCallbacks mode_callbacks[kModeCount];

// Set by mode 20 and honoured by the next mode change.
bool restore_reshape = false, restore_camera = false;
// Set by modes 17, 18 and 20 and honoured by the next switch to mode 0.
bool passive_motion_installed = false;

void (*passive_motion_handler)(int x, int y) = nullptr;

void zoo_loading_mouse(int button, int state, int, int) { finish_zoo_loading(button, state); }
// The finished grid stays on the screen while the pick waits.
void keep_zoo_grid_on_screen() {}

void install_view_mouse() {
    platform_set_mouse_callback(view_navigation_mouse);
    platform_set_motion_callback(view_navigation_motion);
}

// The idle callback is set in both branches, so one left by another mode cannot stay. Passive
// motion is removed only when a mode installed it; with the flag clear, a handler given to
// set_passive_motion_handler keeps working.
void install_normal_navigation() {
    if (idle_command_set()) {
        if (prm::Debug) print_printf("Setting idle function to \"%s\".\n", idle_command_text());
        platform_set_idle_callback(run_idle_command);
    } else {
        if (prm::Debug) print_output_text("Setting idle function to NULL.\n");
        platform_set_idle_callback(nullptr);
    }
    set_view_mouse_targets(nullptr, nullptr, nullptr);
    install_view_mouse();
    if (passive_motion_installed) {
        platform_set_passive_motion_callback(nullptr);
        passive_motion_installed = false;
    }
    platform_install_callbacks(view_window_callbacks());
}

// The display, reshape, mouse, motion and passive motion a subsystem gave its mode.
void install_registered(int mode, bool keys) {
    const InteractionModeCallbacks& c = mode_callbacks[mode];
    if (c.display) platform_set_display_callback(c.display);
    if (c.reshape) platform_set_reshape_callback(c.reshape);
    platform_set_mouse_callback(c.mouse);
    platform_set_motion_callback(c.motion);
    // False leaves passive motion alone as well as the keys. A null keyboard pointer keeps the
    // handler in force, whereas a null passive motion is passed on and replaces the one there.
    if (keys) {
        platform_set_passive_motion_callback(c.passive_motion);
        if (c.keyboard_up) platform_set_keyboard_up_callback(c.keyboard_up);
        if (c.keyboard) platform_set_keyboard_callback(c.keyboard);
    }
}

void view_passive_motion(int x, int y) {
    // Mouse y counts down from the top edge; the handler gets it counted up from the bottom. In a
    // window 827 high, y = 27 becomes 800.
    if (passive_motion_handler) passive_motion_handler(x, window_table[kViewWindow].height - y);
}

}  // namespace

void set_interaction_mode_callbacks(int mode, const InteractionModeCallbacks& callbacks) {
    // Rows run from 0 to 31; callbacks for a mode outside that range are dropped silently.
    if (mode >= 0 && mode < kModeCount) mode_callbacks[mode] = callbacks;
}

// Lasts until a switch to a mode that sets the idle callback itself, such as 0, 1 or 4; modes 2
// and 17 leave it in place.
void install_idle_callback(void (*idle)()) {
    if (core::graphics_on) platform_set_idle_callback(idle);
}

void (*installed_idle_callback())() { return core::graphics_on ? platform_idle_callback() : nullptr; }

void set_passive_motion_handler(void (*handler)(int x, int y)) {
    // Stored even when the callback cannot be installed now; view_passive_motion looks the handler
    // up on each event.
    passive_motion_handler = handler;
    if (!core::graphics_on || !window_table[kViewWindow].open) return;
    platform_set_current_window(window_table[kViewWindow].id);
    platform_set_passive_motion_callback(handler ? view_passive_motion : nullptr);
}

// Every mode first gets the view window's display and reshape callbacks back; a mode
// then installs its own callbacks. Modes without a row here keep the others as they
// were; normal navigation keeps the key handlers the view window was opened with.
void set_interaction_mode(int mode) {
    // Has to be tested before interaction_mode is overwritten. Going on from loading to picking
    // keeps the grid; any other mode gives the loading up.
    if (interaction_mode == kZooLoadingMode && mode != kZooLoadingMode && mode != kZooPickingMode)
        abandon_zoo_loading();
    interaction_mode = mode;
    if (!core::graphics_on || !window_table[kViewWindow].open) return;
    platform_set_current_window(window_table[kViewWindow].id);
    platform_set_display_callback(display_view_window);
    platform_set_reshape_callback(reshape_view_window);
    if (restore_reshape) reshape_view_window(0, 0);
    if (restore_camera) set_default_look_at();
    // Cleared before the switch below, because mode 20 sets both again for the change after it.
    restore_reshape = restore_camera = false;
    switch (mode) {
        case 0:
            install_normal_navigation();
            install_display_callback();  // the display function in force (`dfunc`)
            break;
        case 1:
        case 13:
            // The two modes differ in the idle callback; mode 1 also lets go of dragged beads and
            // resets the select mode.
            platform_set_idle_callback(mode == 1 ? relax_mode_idle : frame_limited_idle);
            install_view_mouse();
            if (mode == 1) {
                release_dragged_beads();
                set_select_mode(0);
            }
            break;
        case 2:
        case 21: {
            const InteractionModeCallbacks& c = mode_callbacks[2];
            platform_set_keyboard_up_callback(c.keyboard_up);
            // The sketch keys are given as key-up callbacks, so the key-down ones are taken out;
            // otherwise the former handlers would still see each press.
            platform_set_keyboard_callback(nullptr);
            platform_set_special_up_callback(c.special_up);
            platform_set_special_callback(nullptr);
            platform_set_mouse_callback(sketch_mouse);
            platform_set_motion_callback(sketch_motion);
            break;
        }
        case 4:
            install_registered(mode, false);
            platform_set_idle_callback(nullptr);
            break;
        case kZooLoadingMode:
            platform_set_mouse_callback(zoo_loading_mouse);
            platform_set_idle_callback(fill_next_zoo_cell);
            platform_set_motion_callback(nullptr);
            break;
        case kZooPickingMode:
            platform_set_mouse_callback(pick_zoo_cell);
            platform_set_idle_callback(nullptr);
            platform_set_motion_callback(nullptr);
            // Replaces the display_view_window set before the switch, so a redisplay does not draw
            // over the grid.
            platform_set_display_callback(keep_zoo_grid_on_screen);
            break;
        case 12:
            platform_set_mouse_callback(mode_callbacks[mode].mouse);
            platform_set_motion_callback(nullptr);
            platform_set_idle_callback(nullptr);
            break;
        case 17:
            install_registered(mode, true);
            passive_motion_installed = true;
            break;
        case 18: {
            const InteractionModeCallbacks& c = mode_callbacks[mode];
            platform_set_idle_callback(nullptr);
            set_knot_drawing_mode(1);
            // Of the modes here only 0 sets these targets back to null, so the variables they
            // point to must outlive mode 18 until then.
            set_view_mouse_targets(c.scale, c.shift_x, c.shift_y);
            install_registered(mode, true);
            passive_motion_installed = true;
            break;
        }
        case 20: {
            const InteractionModeCallbacks& c = mode_callbacks[mode];
            platform_set_idle_callback(nullptr);
            if (c.reshape) {
                platform_set_reshape_callback(c.reshape);
                // Called directly because the mode switch itself does not resize the window, so
                // the new layout would otherwise wait for the next size change.
                c.reshape(0, 0);
            }
            install_registered(mode, true);
            restore_reshape = restore_camera = passive_motion_installed = true;
            break;
        }
        default: break;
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
    io::zoo_grid_services.set_interaction_mode = set_interaction_mode;
    // A function rather than a copied value, so the grid reads the mode in force at the time of
    // the call.
    io::zoo_grid_services.interaction_mode = [] { return interaction_mode; };
    io::zoo_grid_services.set_overlay_strings = set_overlay_strings;
}
