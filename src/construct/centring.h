// Centring and fitting the current link.
#pragma once

// Moves every bead so that the centre of the link's bounding box lies at the origin;
// sets locdirty and dirty. Nothing without beads.
void centre_link_on_bounding_box();
// Centres the link on its bounding box and scales it about the origin so that its
// largest half-extent becomes size (1.5 when not given). Nothing without components
// or for a flat point; size 0 reports "value should be non-zero".
void fit_link_to_size(bool given, double size);

// The general form of `translate`, as far as it is built: mode "to" with five
// arguments moves component int5 (clamped into the link; word5 "last" names the last)
// so that its first bead lands on (reals[1], reals[2], reals[3]); "to" with fewer
// arguments moves the whole link so that the first bead of component 0 lands there;
// four arguments move component int4 (word4 "last": the last) by (reals[0..2]); any
// other count moves the whole link by (reals[0..2]). Takes an undo snapshot; sets
// locdirty and dirty. Nothing without components.
void translate_components(const char* mode, int int4, const char* word4, int int5, const char* word5,
                          int nargs, const double* reals);
