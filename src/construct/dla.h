// Diffusion-limited aggregation, as the rest of the program sees it.
#pragma once

// 1 while the DLA cluster is drawn in every frame.
extern char dla_visible;
void draw_dla_cluster();
