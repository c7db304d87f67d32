// What is known about the current link beside its beads: its name and its
// rational-knot fraction.
#pragma once

namespace model {
// Heap text or null (none); `reset` frees it and leaves none.
extern char* knot_name;
// Set while the catalogue name label (nmnum, nmsb, nmsp) names the link; a load clears it.
extern int knot_name_label;

// The rational-knot fraction of the current link (0/0 when none): a load of a rational
// knot sets it, every edit of the link forgets it.
extern int knot_fraction_numerator;
extern int knot_fraction_denominator;
}  // namespace model
void forget_knot_fraction();
void set_knot_fraction(int numerator, int denominator);
void set_knot_name_label(bool on);

// The link has no name.
void reset_knot_name();
