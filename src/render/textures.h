// Textures of the tubes, as the rest of the program sees them.
#pragma once

// 1 while the tubes are textured (the knot drawer then enables 2-D texturing for its
// frame).
extern int texture_on;
