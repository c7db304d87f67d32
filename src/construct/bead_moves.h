// Random and single-bead changes of the current link: crank moves of random arcs
// (mangle), random shakes (jitter), reflecting a bead through its neighbours (flex),
// rounding to a grid (snap), moving one bead (mbead) and appending beads (addbead).
#pragma once

#include "core/commands.h"

// The sphere limits of `mangle`: a move that takes a bead outside the inside sphere
// or a bead or edge inside the outside sphere (both centred at the origin) is undone.
struct MangleLimits {
    bool inside = false;
    double inside_radius = 0;
    bool outside = false;
    double outside_radius = 0;
};
namespace construct {
extern MangleLimits mangle_limits;
}  // namespace construct
// Both limits off.
void reset_mangle_spheres();

// One crank move: a random arc of a random component (4 beads or more) turns by a
// uniform random angle in [-max_angle, max_angle] (radians) about the line through its
// two end beads, which stay. Sets locdirty and dirty.
void mangle_knot_once(double max_angle);
// `mangle` inside R | outside R | minemd [N [ANGLE]] | [N [ANGLE [REDRAW [CENTRE [SAFE]]]]].
void mangle_command_worker(const CommandArgs& args);

// Every bead moves by a random unit vector times a uniform number in [0, 1) times
// amount (times its reciprocal mass while r-mass jitter is on).
void jitter_beads(double amount);
// jitter_beads with amount, or with close / 3 when not given.
void jitter_link(bool given, double amount);

// The bead exists and is no end of an open component.
bool bead_can_flex(int bead);
// Bead b becomes previous + next - b; "!bad bead number %d" or "!bead %d cannot be
// flexed" otherwise.
void flex_bead(int bead);

// One bead at (x, y, z) appended to the last component, or starting a new component
// after `addbead newcomp` (or on an empty link).
void add_bead_at_point(double x, double y, double z);

// Registers mangle, jitter, flex, snap, mbead and addbead.
void register_bead_move_commands();
