// Rotation in four dimensions and the projections to three: three plane rotations
// combined into one matrix, the four projections with their depth, the angle and plane
// settings of `spin`, `suspend` and `saxes`, and the timed animation of the angles.
#pragma once

#include <optional>

#include "core/commands.h"
#include "model/vector.h"

// A point of four-space.
struct vector4 {
    double x = 0, y = 0, z = 0, w = 0;
};

// ---- rotation

// Axis a (0 x, 1 y, 2 z, 3 w) as a plane mask: 1 << (3 - a), so x = 8, y = 4, z = 2, w = 1.
constexpr int axis_mask_4d(int axis) { return 1 << (3 - axis); }
// The axis number of a mask with one bit (-1 for any other mask).
int axis_of_mask_4d(int mask);

namespace fourd {
// The masks of the three rotation planes (plane k turns through theta_4d[k]); the
// defaults are (x, w), (y, z) and (z, w).
extern int rotation_plane_masks[3][2];
// The angles in radians, kept in [0, 2 pi), and their copies in degrees for the panel.
extern double theta_4d[3];
extern double cpanel_theta[3];
// The combined rotation R = M2 M1 M0 of the last build_rotation (column-major).
extern double rotation_4d[16];
}  // namespace fourd

// One plane rotation: the identity except M[i][i] = M[j][j] = cos(angle), M[i][j] =
// sin(angle) and M[j][i] = -sin(angle), i and j the axes of the two masks. Equal masks
// (or a mask without its one axis) give the identity.
void compute_matrix(double* matrix, double angle, int first_mask, int second_mask);
// The three plane matrices from the angles and planes, and R = M2 M1 M0 (M0 acts first).
void build_rotation();
// q = R p.
void rotate_4d(vector4& q, const vector4& p);

// The planes back to (x, w), (y, z), (z, w).
void reset_rotation_planes();
// One rotation plane chosen by `saxes INDEX A B`.
struct RotationPlaneChoice {
    int index, first_axis, second_axis;
};
// With a choice, plane INDEX (0..2) becomes the axes (A, B) (0..3, distinct); other values
// print "Improper values." and change nothing. The planes are then printed as axis
// numbers, with a choice or without.
void set_4dknots_axes(std::optional<RotationPlaneChoice> choice);

// ---- projection

// The projection modes from four to three dimensions.
enum Projection4dMode {
    kProjectOrthographic = 1,
    kProjectPerspective = 2,
    kProjectHopf = 4,
    kProjectTest = 8
};
// The image of a rotated point under a mode (perspective for an unknown mode); the
// depth is the return value. E is the eye distance `4deye`, slice the coordinate
// number `4dsl` that the test mode takes as depth.
// (Inline: a frame of the 4-D animation projects every corner of the surface.)
inline double project_rotated_point(int mode, const vector4& q, double eye, int slice, Point& out) {
    switch (mode) {
        case kProjectOrthographic: out = Point{q.x, q.y, q.z}; return q.w;
        case kProjectHopf:
            out = Point{2 * (q.x * q.y + q.z * q.w), 2 * (q.x * q.w - q.y * q.z),
                        q.x * q.x + q.z * q.z - q.y * q.y - q.w * q.w};
            return q.w;
        default: break;
    }
    // Points at or beyond the eye would divide by zero or flip through it: the divisor
    // E - w is kept at least 1e-6 of E (at least 1e-6 when E is 0 or less), so they land
    // far out but finite.
    const double least = 1e-6 * (eye > 0 ? eye : 1.0);
    double divisor = eye - q.w;
    if (divisor < least) divisor = least;
    const double s = eye / divisor;
    out = Point{q.x * s, q.y * s, q.z * s};
    if (mode == kProjectTest && slice >= 0 && slice <= 2) return slice == 0 ? q.x : slice == 1 ? q.y : q.z;
    return q.w;
}

namespace fourd {
// The installed pair: the image of p (R applied first), and the image with its depth.
extern void (*project_to_3D_function)(Point& out, const vector4& p);
extern double (*project_to_3D_with_depth_function)(Point& out, const vector4& p);
}  // namespace fourd
inline void project_to_3D(Point& out, const vector4& p) { fourd::project_to_3D_function(out, p); }
inline double project_to_3D_with_depth(Point& out, const vector4& p) {
    return fourd::project_to_3D_with_depth_function(out, p);
}
namespace fourd {
// The mode whose pair was installed last (the builds install it again when
// projection_4d_mode, render/drawing_state.h, differs).
extern int installed_projection_4d_mode;
// Set once the first selection has been made: every later selection is announced.
extern int announce_projection_4d_mode;
}  // namespace fourd
// `4dto3d [MODE]`: with a word, "orthographic", "perspective", "hopf" or "test" by
// prefix, any other word standing for its integer value (value_of_word); installs the
// pair of the mode, announces it ("Current 4D --> 3D projection mode is ...") once the
// announce flag is set, and sets `dirty`.
void set_4d_3d_projection_mode(int value_of_word, const char* word, int word_given);
// Installs the pair of projection_4d_mode.
void install_4d_projection();

// ---- angles and animation

// The work of `spin` (suspend false) and `suspend` (suspend true), read from the whole
// line: absolute angles (a word beginning "`" keeps its angle, one beginning "r" draws a
// random one), "incr D0 D1 D2", "tincr D0 D1 D2" (degrees per second since the last
// timed step) or "tincr RATE".
void spin_or_suspend_knot_in_4d(bool suspend, const CommandArgs& line);
namespace fourd {
// Degrees per second of the three angles for the animation, the rate factor on them,
// and the program-clock time of the last timed step.
extern double angle_increments_4d[3];
extern double tinc_mul_4d;
extern double last_timed_spin_time;
// While set the idle line advances the angles ("spin tincr D0 D1 D2").
extern int movie_4d_active;
}  // namespace fourd
// The animation toggle: on runs "spin tincr 0 0 0" and sets the idle line; off clears it.
void cpanel_do_4d_movie(int on);

// ---- the surfaces (fourd/spun_surface.h)
int build_spun_surface();
void suspend_knot_in_4d_aux();

namespace fourd {
// The labels of the four axes.
extern char axis_labels_4d[4][8];
}  // namespace fourd

// The 4-D spin at its normal rate.
void reset_spin_time_rate();
// No 4-D movie running.
void reset_movie_4d();
