// Commands and operations that set the view rotation: rotations about the model's or
// the screen's axes, Euler angles, a viewing direction, axis pairs, presets, the home
// orientation, baking the rotation into the bead coordinates, and viewmatrix.
//
// Every change of the matrix marks the saved view matrices stale and sets dirty. The
// rotations about single axes act only with graphics (without graphics the view
// rotation stays as it is).
#pragma once

#include <cstddef>

// The core operation: word "norotate", "home", "identity" or "unit" (home); a two-letter
// word with count 1 (an axis pair); "preset" (angle rounded is the index); a letter x,
// y, z, r (model axes, r a random axis) or i, j, k (screen axes) with count >= 2 turns
// by angle times angle_unit degrees; "fix" bakes the rotation into the beads and goes
// home; anything else reports "unknown option: %s". count is the argument count the
// word came with.
void rotate_view_by_axis(const char* word, int count, double angle);
// Turns the view so that (x, y, z) points towards the viewer with the up axis ('x' or
// '0', 'y' or '1', 'z' or '2'; y when count < 5) pointing up. Count <= 3 prints the usage.
void rotate_view_to_direction(char up, int count, double x, double y, double z);
// Two letters R U (x, y, z; capitals for negative axes): right and up directions.
void apply_axis_pair(const char* word);
// Preset index 0..23 of the axis-pair table; count other than 2 prints the usage.
void rotate_preset(int index, int count);
// Replaces every bead position p by its coordinates in the view frame (rows of the
// rotation, normalised); the caller then goes home, so the picture stays the same.
void bake_view_rotation();
// The work of `viewmatrix`: "euler", "angles", "test", no arguments (print), six numbers
// (right and up rows), one other word (the view settings as commands).
void rotate_command_worker(const char* word, int count, const double numbers[6]);
// "P/Q" as P / Q of a full turn: 1 with *degrees = P * 360 / Q; 0 after "!badly formed
// fraction `%s'" or "!denominator of 0 in `%s'".
int parse_angle_fraction(const char* text, double* degrees);
// The angle unit of the rotations (angle_unit, view.h), for `rotate inunits` and
// `about inunits`: with n > 1 the word sets it, a number followed by d (degrees), h
// (hours, 15 degrees), r (radians) or t (turns), or when it ends in no letter the
// angle itself; a word shorter than two characters prints the usage, an unknown unit
// letter reports "!unknown unit `%c', use one of :d r h t". Then prints the unit as
// degrees, turns, hours and radians.
void set_angle_unit(const char* word, double angle, int n);
// "%f %f %f %f %f %f\n": the right and up rows of the rotation.
void format_view_matrix_row(char* buffer, size_t size);
