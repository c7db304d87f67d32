// The interaction mode of the view window: which mouse and keyboard callbacks it has.
#pragma once

#include "physics/relaxation_display.h"

// 0 normal navigation; the other modes belong to relaxation, sketching, editing, the
// tangle calculator, the zoo, tangle holders, the Celtic designer and the solver views.
extern int interaction_mode;

// The mouse and motion callbacks of normal navigation (mode 0); none until the view
// window has a mouse navigation.
extern void (*view_navigation_mouse)(int button, int state, int x, int y);
extern void (*view_navigation_motion)(int x, int y);

// Installs the view window's callbacks for the mode (0 is normal navigation; 8 and 11
// the zoo grid's loading and picking).
void set_interaction_mode(int mode);
// The mode of a relaxation run: 0 for none, 1 for idle steps, 13 for frame-limited steps.
void set_relaxation_interaction_mode(RelaxRunMode mode);
