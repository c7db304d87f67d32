// Tiled images: `imtile` renders the view as a grid of tiles, each at window resolution
// with its part of the whole projection, and writes the assembled picture band by band
// (one tile and one band of tiles in memory) as a PPM or headerless RGB file.
#pragma once

namespace exports {
extern int tiled_image_max_dimension;  // 10000
extern int tiled_image_format;         // 1 PPM, 4 RAW
}  // namespace exports

void register_tiled_image_commands();
