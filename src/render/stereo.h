// Stereo viewing: anaglyph and hardware stereo (side-by-side stereo and the hardware
// flag are start-up options, kept with the runtime state).
#pragma once

// 1 while anaglyph stereo is on; 0 at start.
extern int anaglyph_on;
