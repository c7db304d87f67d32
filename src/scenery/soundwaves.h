// Sound-wave rings: circles born at successive beads of the link, one per frame, that
// grow with time like the wavefronts of sound sources.
#pragma once

#include <vector>

#include "model/vector.h"

struct SoundWave {
    Point position;
    Point colour;
    double birth = 0;
    int active = 0;
};

struct SoundWaveSettings {
    int segments = 102;       // vertices of a ring
    double start_angle = 90;  // degrees
    double growth = 5;        // radius per second
    int skip = 1;             // beads between births
    int start_bead = 0;
    int rotate = 1;  // rings face the viewer
    int blending = 0;
    Point colour{1, 0.5, 0};
    int colour_mode = 0;                 // `mode`: 1 takes the colours from the colour function
    double cmode[4] = {33.33, 1, 1, 0};  // A, B (saturation), C (value), D (hue rate)
};
namespace scenery {
extern SoundWaveSettings soundwave_settings;
}  // namespace scenery

// The wave store (empty until `wavefront nwaves`).
const std::vector<SoundWave>& soundwave_store();
// The bead at which the next ring is born.
int soundwave_current_bead();
// Replaces the store by n zeroed records (222 when n <= 0).
void set_soundwave_count(int n);
// Makes the next ring at `now` (initialising the store when the bead count or the
// store size changed since the last time) and moves to the next slot and bead.
void emit_soundwave(double now);
// The settings of `reset`; the ring list is rebuilt only when its form changed.
void reset_wavefronts();
// The layer of drawing-mode letter w.
void draw_soundwaves();
