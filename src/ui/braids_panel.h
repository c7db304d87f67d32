// The Braids section of the construction page: buttons that append generators to a
// short word, sliders for the rows and strands, and the braid rebuilt after each change.
#pragma once

namespace ui {

constexpr int kBraidPanelLetters = 22;
extern char braid_panel_word[kBraidPanelLetters + 1];
extern int braid_panel_length;
extern int braid_panel_ready;
extern int braid_panel_generators;  // rows built, 1 to 22 (10)
extern int braid_panel_strings;     // strands, 2 to 12 (3)

}  // namespace ui

// Adds the section to the control-panel pages of the mask at height y.
void build_braids_panel(unsigned page_mask, double y);
