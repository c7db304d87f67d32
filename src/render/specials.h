// Special scene elements and overlays, as the frame sees them.
#pragma once

#include "render/clip_plane.h"

// 1: the backdrop is drawn first in every frame.
extern char backdrop_on;
// The energy overlay recomputes its label while this is set (the frame copies
// `locdirty` into it).
extern int energy_label_stale;
// Bits of the special scene elements and overlays that are shown (none at start).
extern int show_mask;

void draw_backdrop();
// The special elements, after the scene, inside the model transform.
void draw_specials();
// The 2-D overlays, after the model transform.
void draw_overlays();
