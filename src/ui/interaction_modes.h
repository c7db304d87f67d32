// The interaction mode of the view window: which mouse and keyboard callbacks it has.
#pragma once

#include "physics/relaxation_display.h"

namespace ui {
// 0 normal navigation; the other modes belong to relaxation, sketching, editing, the
// tangle calculator, the zoo, tangle holders, the Celtic designer and the solver views.
extern int interaction_mode;

// The mouse and motion callbacks of normal navigation (mode 0): the view navigation's
// view_mouse and view_motion.
extern void (*view_navigation_mouse)(int button, int state, int x, int y);
extern void (*view_navigation_motion)(int x, int y);
}  // namespace ui

// The callbacks a subsystem gives its mode: the sketch keys of modes 2 and 21 (given as
// mode 2: keyboard_up and special_up), the tangle calculator
// (4), tangle-holder selection (12), the Celtic designer (17), the solver's views (18)
// and its reaction tree (20). A null display or reshape keeps the view window's; a null
// mouse, motion or passive motion installs none. Mode 18 points the navigation's zoom
// and translation at its own scale and shifts when they are given.
struct InteractionModeCallbacks {
    void (*display)() = nullptr;
    void (*reshape)(int width, int height) = nullptr;
    void (*mouse)(int button, int state, int x, int y) = nullptr;
    void (*motion)(int x, int y) = nullptr;
    void (*passive_motion)(int x, int y) = nullptr;
    void (*keyboard)(unsigned char key, int x, int y) = nullptr;
    void (*keyboard_up)(unsigned char key, int x, int y) = nullptr;
    void (*special_up)(int key, int x, int y) = nullptr;
    double* scale = nullptr;
    double* shift_x = nullptr;
    double* shift_y = nullptr;
};
void set_interaction_mode_callbacks(int mode, const InteractionModeCallbacks& callbacks);

// Installs the view window's callbacks for the mode; any number may be given (numbers
// without a row install the view window's display and reshape callbacks only).
// Nothing without graphics or before the view window opens.
void set_interaction_mode(int mode);
// The mode of a relaxation run: 0 for none, 1 for idle steps, 13 for frame-limited steps.
void set_relaxation_interaction_mode(RelaxRunMode mode);

// Installs an idle callback directly, past the mode table (null for none).
void install_idle_callback(void (*idle)());
// The idle callback in force (null for none; always null without graphics).
void (*installed_idle_callback())();
// Installs a passive-motion callback on the view window that calls the handler with
// (x, window height - y); null removes it.
void set_passive_motion_handler(void (*handler)(int x, int y));
