// Sketch mode: the user draws new components in the view window. Every press or drag
// step drops a bead on the plane z = +alpha (over) or z = -alpha (under); where the new
// strand crosses an existing one in projection the beads are lifted or lowered so the
// crossing is over or under as chosen, and after each crossing the choice flips, so one
// stroke draws an alternating diagram.
#pragma once

// sketch_in_progress, the flag the bead layer reads while a sketch is drawn, is
// drawing state and lives with the bead layer.
#include "model/vector.h"
#include "render/bead_layers.h"

namespace ui {
// Beads of the component being drawn; 0: the next bead starts a new component.
extern int sketch_component_beads;
// The SKETCH page's "enable auto splitting" (1 at start and after `reset`).
extern int sketch_auto_split;
}  // namespace ui

// Starts sketching (interaction mode 2) and ends it again (restoring what was saved).
void start_sketching();
void finish_sketch();
// Adds a bead under window point (x, y), over (1) or under (0); gives the over flag for
// the next bead of the stroke.
int add_sketch_bead(int over, int x, int y);
// Positions the newest bead; gives the next over flag.
int place_bead(int over, int x, int y);
void delete_last_sketch_bead();
// The "open" (0) and "closed" (1) buttons.
void complete_sketch_component(int closed);
// The "Delete all" and "hide toggle" buttons.
void delete_all_sketch_components();
void toggle_hidden_sketch_components();
// The sketch keys, acted on when released.
void sketch_keyboard_up(unsigned char key, int x, int y);
void sketch_special_up(int key, int x, int y);
// The point where the view ray of window pixel (x, y) meets the plane z = depth; false
// without a view or for a ray parallel to the plane.
bool window_point_at_depth(int x, int y, double depth, Point& out);
// The sketch threshold back to 42 pixels and auto splitting on.
void reset_sketch_settings();
// Builds the SKETCH page once.
void build_sketch_panel();
