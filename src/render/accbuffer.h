// The accumulation-buffer effect.
#pragma once

// 1 while each frame ends with the accumulation step; 0 at start.
extern int accumulation_on;

// The per-frame accumulation step, at the end of a frame while accumulation_on.
void accumulate_frame();
