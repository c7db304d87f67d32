// On-screen text objects, as the rest of the program sees them.
#pragma once

// Deletes every text object marked temporary.
void delete_temporary_txt_objects();
// Draws the text objects of the view window (one frame).
void draw_txt_overlay();
