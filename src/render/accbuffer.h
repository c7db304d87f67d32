// The accumulation-buffer effect.
#pragma once

// 1 while each frame ends with the accumulation step; 0 at start.
extern int accumulation_on;
