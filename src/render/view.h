// The camera and the view rotation.
#pragma once

#include "model/vector.h"

// The model rotation of the view, applied after the translation in every frame; the
// identity at start. Its first, second and third rows are the model-space directions
// that appear as screen right, screen up and towards the viewer.
extern Matrix4 view_rotation_matrix;
// The home orientation: the identity, never changed.
extern const Matrix4 home_view_rotation;
// Set when the saved model-view, projection and viewport no longer match the view
// (picking and projections refresh them first).
extern int view_matrices_stale;
// Degrees per angle unit of the axis rotations (`rotate`, `about`); 1 after reset.
extern double angle_unit;

// Copies the home orientation into the view rotation.
void set_view_home();
// Marks the saved view matrices stale and sets dirty, after every change of the view
// rotation.
void view_rotation_changed();
