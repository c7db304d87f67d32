// The DYNA page of the control panel (page 12, bit 0x1000): the force terms of the
// relaxation with their strengths, and the relaxation block (go/stop, dynamics and
// collision modes, steps per frame, bead deletion), which also stands on the MAIN and
// CAT pages.
#pragma once

#include "ui/panel.h"

constexpr unsigned kDynaPageBit = 0x1000;
constexpr unsigned kMainAndCatPages = 0x10001;

// Builds the page and both relaxation blocks once (the MAIN and DYNA enter actions).
void build_dynamics_panel();
// The codes of the page's buttons: 22 "anch", 23 "Hide"/"Show", 100 "Init", 115 "A",
// 116 "B", 120 "zero"; then the dirt check and a view redisplay when dirty.
void dynamics_panel_action(int code);
namespace ui {
// What the page's coded buttons call: dynamics_panel_action until the main page's
// dispatcher takes the codes over.
extern ButtonCallback dynamics_button_dispatcher;
}  // namespace ui
// The " max-dr" and " close" sliders: warns once when max-dr reaches 0.995 close
// (collisions not allowed), and once when it is back below.
void max_dr_close_changed();
// Choosing undamped dynamics while the velocity-dependent force is off prints a note.
void dynamics_mode_changed(int old_value, int* value);
namespace ui {
// Set while the max-dr warning stands.
extern int max_dr_warning_given;
// The state of the anchors "Hide"/"Show" button (the page's pre-draw step sets it).
extern int anchor_button_state;
}  // namespace ui
