// The interaction mode of the view window: which mouse and keyboard callbacks it has.
#pragma once

// 0 normal navigation; the other modes belong to relaxation, sketching, editing, the
// tangle calculator, the zoo, tangle holders, the Celtic designer and the solver views.
extern int interaction_mode;

// Installs the view window's callbacks for the mode (0 is normal navigation).
void set_interaction_mode(int mode);
