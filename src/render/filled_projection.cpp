#include "render/filled_projection.h"

// Placeholder body: the filled projection comes with the tessellation module; until
// then the layer draws nothing.
void draw_filled_projection() {}
