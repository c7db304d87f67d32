// The camera and the view rotation.
#pragma once

#include "model/vector.h"

// The model rotation of the view, applied after the translation in every frame; the
// identity at start.
extern Matrix4 view_rotation_matrix;
