// What the relaxation runs ask of the windows: the view's frame drawn at once, the
// control panel drawn before a blocking run, and the view window's interaction mode
// while a run steps from the idle loop. The drawing code fills draw_view and the
// window code the rest, at start-up; an empty slot does nothing (and without windows
// nothing is asked). Plain redisplays go through core/window_requests.h.
#pragma once

// The interaction mode a run asks for: none (normal navigation), one step per idle
// call, or steps at the rate of fps_limit_interval.
enum class RelaxRunMode { kNone, kIdleSteps, kFrameLimited };

struct RelaxationDisplay {
    // Draws the view window's frame now.
    void (*draw_view)() = nullptr;
    // Draws the control panel window now (when it is open).
    void (*draw_control_panel)() = nullptr;
    // True when the idle loop redraws the control panel.
    bool (*idle_draws_control_panel)() = nullptr;
    // Installs the interaction mode of the view window for the run.
    void (*set_run_mode)(RelaxRunMode mode) = nullptr;
};
namespace physics {
extern RelaxationDisplay relaxation_display;
}  // namespace physics

// The slots, doing nothing (false) while empty.
void draw_view_now();
void draw_control_panel_now();
bool idle_draws_control_panel_now();
void set_relaxation_run_mode(RelaxRunMode mode);
