// Rotations of the link and of single components, the rotation sense per axis, the
// angle unit and the alignments of the link into a standard position.
#pragma once

#include "model/vector.h"

// Translates the link so that a centre lies at the origin (see centring.h; the option
// "mass" takes the mean of the bead positions). Nothing happens without beads.
void centre_link(const char* option, Point* max_corner = nullptr, Point* min_corner = nullptr);

// Rotates component c by degrees about an axis parallel to x ('x', 'X', '0'), y ('y',
// 'Y', '1') or z ('z', 'Z', '2') through the origin (centre kind 0), the component's
// first bead (1), the mean of its beads (2) or the centre of its bounding box (3).
// Velocities turn with the positions. Takes an undo snapshot; sets locdirty and dirty.
// False (nothing changed) for any other axis character.
bool rotate_component(int c, char axis, int centre_kind, double degrees);
// The `about` command: axis word (its first character the axis, its second the centre
// kind: "b" box, "c" mean, "f" first bead), angle word and angle (angle_unit units;
// "P/Q" a fraction of a full turn), the component word and integer (with n > 2), n the
// argument count. The axis word "inunits" sets or shows the angle unit.
void rotate_link(const char* axis_word, const char* angle_word, int component, const char* component_word,
                 double angle, int n);
// rotate_link with an empty angle word.
void rotate_link_about_axis(const char* axis_word, int component, const char* component_word, int n,
                            double angle);
// The `rotsense` command: "reset", or an axis and R or L; prints the sense line.
void set_rotation_sense(const char* axis_word, const char* sense_word, int n);
// 'R' or 'L' for axis 0 (x), 1 (y), 2 (z).
char rotation_sense(int axis);

// The reset list: angle unit 1, all senses R (silently).
void reset_rigid_motion_settings();
