// Reciprocal bead masses ("r-masses"): 0 pins a bead, 1 is the ordinary bead, larger
// values let it move more readily. The values are the store's bead_rmass; while
// rmass_enabled (physics/relaxation.h) is set the integrators scale the force by them.
#pragma once

namespace physics {
// When set, jitter scales each bead's jitter by its reciprocal mass.
extern int rmass_jitter_enabled;
// When set, saved knot files carry the reciprocal masses.
extern unsigned char rmass_save_enabled;
}  // namespace physics

// Sets the reciprocal masses of components c1..c2 (either order; a negative number
// means the last component) to v, by option: "comp" every bead, "ends" the two end
// beads of open components, "first"/"last" the first/last bead of open components,
// "inside" all beads of closed components and the beads strictly between the ends of
// open ones. Reports "!bad value for component number" for a range outside the link.
void set_rmass_of_components(const char* option, int c1, int c2, double v);
// Replaces every reciprocal mass by combine(predecessor, own, successor), all at once;
// at the ends of an open component the missing neighbour is the bead itself.
void smooth_rmasses(double (*combine)(double, double, double));
// Beads strictly inside the utility sphere (inside set) or the others get v.
void set_rmass_by_sphere(bool inside, double v);

// Saved files carry no r-masses again.
void reset_rmass_saving();
// Masses and their jitter off (the r-masses themselves stay).
void reset_rmass_switches();
