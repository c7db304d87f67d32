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
// The general form of `translate`, after an undo snapshot (nothing without components).
// With `to`, the link moves so that the first bead of the component (clamped into the
// link; component 0 when none is given) lands on p; only that component moves when one
// is given. Otherwise the link, or only the given component (none when out of range),
// moves by p.
void translate_components(bool to, std::optional<int> component, const Point& p);
// The `translate` command's forms.
void translate_command_worker(const CommandArgs& args);

// Scales the link about the origin by the factors: only the component named by the
// word and number ("last", "ntlast", an index; "value %d is out of range") when a word
// is given; keep (uniform factors only) keeps the picture's size (vscale, cyl-rad,
// bradius) and needs a positive factor. Takes an undo snapshot; nothing without
// components.
void scale_link(const Point& factors, bool keep, const char* component_word = nullptr, int component = 0);
// Centres the link on its bounding box and scales it about the origin so that the
// largest half-extent over the axes i, j, k (0..2) becomes size: uniformly, or only
// along axis i. Nothing without components or for a flat extent; size 0 reports
// "value should be non-zero".
void fit_link_in_box(bool uniform, int i, int j, int k, double size);
// fit_link_in_box (true, 0, 1, 2, size or 1.5 when not given).
void fit_link_to_size(bool given, double size);
// The `fitto` command's forms.
void fitto_command_worker(const CommandArgs& args);
