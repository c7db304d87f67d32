// Obstacles in the lattice of the knot in the engine: the `clk' sub-words that fill and
// clear regions, spheres, tubes, scenery objects and pictures, build boxes, slabs,
// moving walls and curbs around the knot, and the tight condition.
#pragma once

#include "core/commands.h"
#include "lattice/lattice_knot.h"

namespace lattice {

// The region of a sub-word's numbers (word 1 being the sub-word): N, X Y Z, or six
// corners. False after the usage text for any other count (none is accepted when
// allow_none, leaving the corners as they are). The fill offset is added unless the
// sub-word begins with "l" or "s".
bool get_bfacf_min_max(const CommandArgs& args, IntPoint& low, IntPoint& high, bool allow_none);

// The sub-words, word 1 being the sub-word.
void bfacf_obstacle_fill_alone(const CommandArgs& args);
void bfacf_obstacle_0moves(const CommandArgs& args);  // fill 0moves, clear 0moves
void bfacf_obstacle_tube(const CommandArgs& args);    // fill tube, clear tube
void bfacf_obstacle_object(const CommandArgs& args);
void bfacf_obstacle_fill(const CommandArgs& args);
void bfacf_obstacle_image(const CommandArgs& args);
void bfacf_obstacle_clear(const CommandArgs& args);
void bfacf_obstacle_ldslab(const CommandArgs& args);
void bfacf_obstacle_fitslab(const CommandArgs& args);
void bfacf_obstacle_sphere(const CommandArgs& args);
void bfacf_obstacle_box(const CommandArgs& args);
void bfacf_obstacle_invert(const CommandArgs& args);
void bfacf_obstacle_dilate(const CommandArgs& args);
void bfacf_obstacle_wall(const CommandArgs& args);
void bfacf_obstacle_smbox(const CommandArgs& args);
void bfacf_obstacle_squish(const CommandArgs& args);
void bfacf_obstacle_curb(const CommandArgs& args);
void bfacf_obstacle_fcoffset(const CommandArgs& args);

// True when no corner flip has room anywhere on the knot: every corner's fourth site is
// taken. False after a report without a knot.
bool lattice_knot_is_tight(const CubicLatticeKnot* knot);

// The edge dump: a header line, then one line per edge. False when the file cannot be
// opened (no message of its own).
bool clk_verbose_knot_path_info(const CubicLatticeKnot& knot, const char* path);

}  // namespace lattice
