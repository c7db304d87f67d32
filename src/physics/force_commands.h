// The commands of the relaxation settings that are not plain parameters: anchor,
// rocket, selfavoid, collision, force and velocity, and the workers the menus and the
// module defaults share with them.
#pragma once

#include "model/vector.h"

namespace physics {
// The pinwheel-rocket settings: stored and reported by `rocket'; no force reads them.
extern double rocket_strength;    // 1.02 at start
extern Point rocket_orientation;  // (1, 0, 0) at start
extern Point rocket_centre;       // (0, 0, 0) at start
}  // namespace physics

// The body of `collision': without a word prints the mode words; a prefix of "allow",
// "none" or "fast" sets collision mode 1, 2 or 4 (another word is reported and keeps
// the mode); then, when verbose, prints the mode in force.
void collision_command_worker(const char* word, bool has_word);
// Sets dynamics_mode to type when set is non-zero; prints the mode when verbose.
void set_force_type(int type, int set);
// The anchor table for bead_count beads (see ensure_anchor_table), and the anchoring of
// every bead at its present position.
void init_anchors();
void reset_anchors();

void register_force_commands();
