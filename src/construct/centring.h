// Centring, translation and scaling of the current link (the rigid motions without
// rotation and the uniform and per-axis scalings). Every change sets locdirty and
// dirty; every refusal reports and leaves the link as it was.
#pragma once

#include "core/commands.h"
#include "core/registry.h"
#include "model/vector.h"

// centre_link (declared in rigid_motions.h): option "" the bounding-box centre, "mass"
// the mean of the beads, "ends" the mean of the end beads of all components ("!not
// valid for closed components" on a closed one), "x", "y", "z", "xy", "yx", "xz", "zx",
// "yz", "zy" the box centre on the named axes only; anything else "!unknown option
// `%s'". The chosen centre moves to the origin (attached scenery with it); the corners
// of the moved box are returned when asked for. Takes an undo snapshot.

// Called with the displacement each time a centring has moved the link, so that what
// is attached to the link (scenery) follows it.
ListenerList<const Point&>& centring_move_listeners();

// Set by `centre -offset`: the next centring prints the offset it subtracted.
void set_centre_offset_flag();
// centre_link with the empty option.
void centre_link_on_bounding_box();
// Adds (dx, dy, dz) to every bead.
void translate_link(double dx, double dy, double dz);
// Moves the link so that bead 0 lands on the nearest point with integer coordinates.
void snap_link_to_lattice();
// The general form of `translate`: mode "to" with five arguments moves component int5
// (clamped into the link; word5 "last" names the last) so that its first bead lands on
// (reals[1], reals[2], reals[3]); "to" with fewer arguments moves the whole link so
// that the first bead of component 0 lands there; four arguments move component int4
// (word4 "last": the last) by (reals[0..2]); any other count moves the whole link by
// (reals[0..2]). Takes an undo snapshot. Nothing without components.
void translate_components(const char* mode, int int4, const char* word4, int int5, const char* word5,
                          int nargs, const double* reals);
// The `translate` command's forms.
void translate_command_worker(const CommandArgs& args);

// The `scale` command about the origin: nargs 0 usage; 1: every bead times sx; 2 with
// word1 "keep": times sx keeping the picture's size (vscale, cyl-rad, bradius); 2
// otherwise and 4: only the component named by component word/integer ("last",
// "ntlast", an index; "value %d is out of range") by (sx, sx, sx) or (sx, sy, sz); 3:
// per axis; 5 or more: "!Wrong number of arguments.". Takes an undo snapshot.
void scale_link(int component, const char* word1, const char* component_word, int nargs, double sx, double sy,
                double sz);
// scale_link with an empty word 1.
void scale_link_by(int component, const char* component_word, int nargs, double sx, double sy, double sz);
// Centres the link on its bounding box and scales it about the origin so that the
// largest half-extent over the axes i, j, k (0..2) becomes size: uniformly, or only
// along axis i. Nothing without components or for a flat extent; size 0 reports
// "value should be non-zero".
void fit_link_in_box(bool uniform, int i, int j, int k, double size);
// fit_link_in_box (true, 0, 1, 2, size or 1.5 when not given).
void fit_link_to_size(bool given, double size);
// The `fitto` command (argument k is words[k], ints[k - 1], doubles[k - 1]).
void fitto_command_worker(CommandWord* words, const int* ints, const double* doubles,
                          const signed char* kinds, int nargs);
