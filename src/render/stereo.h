// Stereo viewing: the scene for two eyes, side by side in the two halves of the view
// window (start-up option -sstereo), quad-buffered into the left and right back buffers
// (-stereo), or as an anaglyph, both eyes drawn into one buffer through complementary
// colour masks (`anaglyph on`). The side-by-side and hardware flags are start-up
// options, kept with the runtime state.
//
// Each eye gets an off-axis perspective from a model of the viewer in front of a
// physical screen: the window's size in pixels at 92 pixels per inch, a viewing
// distance of 68 cm and an eye separation of 3 cm, all scaled into model units by
// kStereoScale.
#pragma once

#include "model/vector.h"

namespace render {
// 1 while anaglyph stereo is on; 0 at start.
extern int anaglyph_on;
// 1 ("new"): each eye pass sets its own projection; 0 ("old"): both eyes are drawn
// with the ordinary projection.
extern int stereo_eye_geometry_on;
}  // namespace render

// Model units per centimetre of the viewer model.
constexpr double kStereoScale = 0.40609137;

namespace render {
// The eye model. The centimetre values are scaled by kStereoScale into the others.
extern Point stereo_eye_position_cm;  // (0, 0, 68)
extern double stereo_eye_separation;  // cm, 3
extern Point stereo_eye;              // the eye between both, in model units
extern Point stereo_direction;        // (0, 0, -1)
extern Point stereo_up;               // (0, 1, 0)
// The screen's upper-right and lower-left corners relative to the eye.
extern Point stereo_screen_high, stereo_screen_low;
extern Point stereo_eye_offset;  // half the separation along x
extern double stereo_separation_scaled;
extern double stereo_near, stereo_far;
// The first eye pass after a geometry change stores its matrices for the conversions
// between model and window coordinates.
extern bool stereo_matrices_saved;

// Colour masks of the anaglyph (red, green, blue): left (1, 0, 0), right (0, 1, 1).
extern unsigned char anaglyph_left_mask[3], anaglyph_right_mask[3];
// `anaglyph eye`: the spacing shown and given to set_stereo_eye_separation.
extern double anaglyph_eye_spacing;
// `anaglyph z`: znear, zscreen, zfar (4, 10, 15), stored and printed only.
extern double anaglyph_z_settings[3];
// `saturation` while the anaglyph is on.
extern double saved_saturation;

// Gives the special elements their grey colours (1) or their coloured ones (0) when
// `anaglyph` switches; installed by the special elements, null until then.
extern void (*anaglyph_specials_colours)(int anaglyph);

// The last off-axis frustum applied for an eye (what tiled rendering reads).
extern double frustum_left, frustum_right, frustum_bottom, frustum_top, frustum_near, frustum_far;
}  // namespace render

// One eye's frustum and position (eye 0 left, 1 right) from the eye model.
struct EyeFrustum {
    double left, right, bottom, top, near, far;
    Point position;
};
EyeFrustum eye_frustum(int eye);

// Recomputes the eye model from the window size in pixels (half the width in
// side-by-side stereo).
void set_stereo_eye_geometry(int width, int height);
// stereo_eye_separation = d, then the geometry for the view window's current size.
void set_stereo_eye_separation(double d);
// The eye position and the unit direction and up vectors (the camera flight).
void set_stereo_eye_frame(const Point& eye, const Point& direction, const Point& up);
// Loads eye's projection (0 left, 1 right) and its camera into GL.
void apply_eye_projection(int eye);

// The frame routines of side-by-side stereo and of the anaglyph or hardware stereo
// pair; the view window's frame hands over to them.
void draw_side_by_side_stereo();
void draw_stereo_pair();
