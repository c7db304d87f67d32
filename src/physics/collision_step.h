// The bead moves of one relaxation step under the collision test (collision modes 2
// and 4), spread over the worker threads with the outcome of the sequential procedure.
//
// The sequential procedure visits the beads in a fixed order (component by component;
// a closed component bead by bead, an open one first bead, last bead, then the beads
// between), proposes each bead's move and accepts it only when the bead's new segments
// stay at least close away from the edges they must avoid, the edges as they stand at
// that moment: beads visited earlier stand at their accepted new positions. So every
// bead stands, when another bead is tested, either where it was or where it was
// proposed to go, and nowhere else.
//
// That gives three stages:
// 1. Proposals: every bead's move (the move function reads and writes only the bead's
//    own data) is computed at once, in parallel.
// 2. Verdicts, in parallel: for each bead, every edge near enough to matter is tested
//    with each of its ends (and the bead's neighbour) at the old and at the proposed
//    place. A bead clear in every combination is accepted whatever happens before it;
//    a bead refused by one edge in every combination is refused; the rest are open.
// 3. In the visiting order: accepted and refused beads take their verdict, open beads
//    are tested as the sequential procedure tests them, against the positions of the
//    moment.
// Near edges come from a list kept for each bead: the edges whose boxes came within
// close plus a skin of the bead's segments, found in a uniform grid of the edges' boxes
// (a dense table of cells, or a hash table of the occupied ones for a sparse link). The
// lists are made anew once a bead may have moved half the skin since, or the link or
// close has changed, so no edge off a list can come within close. The box test and the
// exact distance are those of the full scan (collision_check_move), so every decision,
// and every refusal count, is the same.
#pragma once

// Moves the beads as collision modes 2 and 4 do, counting refused moves in
// rejected_move_count. False (nothing done) when the move function in force is not one
// of the integrators of physics/relaxation.h, whose proposals depend on nothing but the
// bead's own data.
bool move_beads_checking_collisions();
