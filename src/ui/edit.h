// Mouse editing, as the rest of the program sees it.
#pragma once

// Beads and cylinders are drawn while editing.
extern int edit_switches_drawing;
