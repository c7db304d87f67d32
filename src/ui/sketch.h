// Sketch mode, as the rest of the program sees it.
#pragma once

// sketch_in_progress, the flag the bead layer reads while a sketch is drawn, is
// drawing state and lives with the bead layer.
#include "render/bead_layers.h"
