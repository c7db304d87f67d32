#include "render/component_colours.h"

#include "core/parameters.h"
#include "model/bead_store.h"
#include "render/colours.h"
#include "render/materials.h"

ColourFunction colour_function = hsv_to_rgb;

void auto_colour_components(int force) {
    if (!force) {
        const bool tube_layers = (knot_drawing_mode & (0x1u | 0x8u | 0x800000u)) != 0;
        const bool cylinder_layers = (knot_drawing_mode & (0x2u | 0x8u)) != 0;
        if (prm::scmode != 2 && tube_layers) return;
        if (prm::ccmode != 2 && cylinder_layers) return;
    }
    for (int i = 0; i < component_count; i++) {
        double* rgb = component_table[i].rgb;
        colour_function(&rgb[0], &rgb[1], &rgb[2], i * prm::hincr + prm::hstart, prm::saturation, prm::value);
    }
}
