// The camera and the view rotation.
#pragma once

#include <vector>

#include "core/interpreter.h"
#include "model/vector.h"

namespace render {
// The model rotation of the view, applied after the translation in every frame; the
// identity at start. Its first, second and third rows are the model-space directions
// that appear as screen right, screen up and towards the viewer.
extern Matrix4 view_rotation_matrix;
}  // namespace render
// The home orientation: the identity, never changed.
extern const Matrix4 home_view_rotation;
namespace render {
// Set when the saved model-view, projection and viewport no longer match the view
// (picking and projections refresh them first).
extern int view_matrices_stale;
// Degrees per angle unit of the axis rotations (`rotate`, `about`); 1 after reset.
extern double angle_unit;
}  // namespace render

// Copies the home orientation into the view rotation.
void set_view_home();
// Marks the saved view matrices stale and sets dirty, after every change of the view
// rotation.
void view_rotation_changed();
// Replaces the view rotation (view_rotation_changed follows where the view must redraw).
void set_view_rotation_matrix(const Matrix4& rotation);
// The saved view matrices no longer match the view: picking refreshes them first.
void mark_view_matrices_stale();
void set_angle_unit(double degrees);

// A saved view of `view push`: scale, the three radii, the translation, the knot
// drawing mode and the rotation.
struct SavedView {
    double vscale, sradius, cradius, bradius;
    double trx, try_, trz;
    unsigned int drawing_mode;
    Matrix4 rotation;
};

// The rows of the upper left 3 x 3 block of the view rotation become u, v and u x v
// (neither normalised nor checked); the other elements keep their values.
void set_view_rotation_rows(const Point& u, const Point& v);
// The frame that turns direction w onto the z axis (the completion of a unit w; for a
// random turn the frame is then turned about w by angle t, radians).
void projection_frame(Point& u, Point& v, const Point& w, double t);
// Every bead b of first_bead .. last_bead replaced by (p . u, p . v, p . w).
void turn_beads_to_frame(int first_bead, int last_bead, const Point& u, const Point& v, const Point& w);
namespace render {
// The command lines `blink' shows one after another, each kept with the secure mode in
// force when it was given.
extern std::vector<StoredLine> blinkers;
}  // namespace render
// The blinkers back to their start (no list, the timer stopped), as `blink init`.
void reset_view_blinkers();
