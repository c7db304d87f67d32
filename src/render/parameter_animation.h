// The parameter animation of `animate`: a parameter stepped over time.
#pragma once
#include <csignal>

// Set while an animation steps a parameter; its loop stops when this is cleared (the
// interrupt signals clear it, so it is a signal-safe flag).
extern volatile sig_atomic_t parameter_animation_running;
