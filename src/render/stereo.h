// Stereo viewing: anaglyph and hardware stereo (side-by-side stereo and the hardware
// flag are start-up options, kept with the runtime state).
#pragma once

// 1 while anaglyph stereo is on; 0 at start.
extern int anaglyph_on;

// The frame routines of side-by-side stereo and of the anaglyph or hardware stereo
// pair; the view window's frame hands over to them.
void draw_side_by_side_stereo();
void draw_stereo_pair();
