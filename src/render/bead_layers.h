// Beads and the marker layers the knot drawer puts on top of the tubes: bead spheres,
// bead points, component polylines, spheres on clustered beads and on open ends,
// anchors with their tethers, the shadow of one component on the grid plane, and the
// arrow heads that show each component's orientation. Spheres come from the bead
// sphere list and arrow heads from one cone list, so a marker costs one matrix push,
// translate, scale, list call and pop. Without graphics no GL work is done.
#pragma once

#include "core/commands.h"

// The arrow-head cone: each pair is the first value plus the second times `sradius`.
struct ArrowHeadSettings {
    double base0, base1;      // base radius
    double height0, height1;  // height
    double offset0, offset1;  // shift along the direction before the cone
    int slices, stacks;
    int spacing;  // a head on every spacing-th bead, counted down from the last
    int cap;      // non-zero: a disc closes the cone's base
};

namespace render {
// Set while the user is drawing a sketch in the view window (sketch mode sets it): the
// bead layer then enlarges beads above the plane z = 0 and shrinks those below it.
extern int sketch_in_progress;

extern ArrowHeadSettings arrow_head;
extern unsigned int arrow_head_list;
extern int arrow_head_list_stale;
}  // namespace render
// Sketch mode starts (1) and ends (0) its drawing.
void set_sketch_in_progress(int on);

// The arrow-head defaults (b 0.1 2, h 0.2 4, o -0.1 0, 12 slices, 5 stacks, every 30th
// bead, no cap), the list stale; start-up and `reset`.
void init_arrow_head_defaults();
// Compiles the cone list when it is stale (with graphics).
void build_arrow_head_list();

// The layers, in the knot drawer's terms.
void draw_component_beads(int c);        // "b": the beads of one component
void draw_bead_points();                 // "p"
void draw_component_lines();             // "l"
void draw_cluster_beads();               // "C"
void draw_open_end_spheres();            // "k"
void draw_anchors();                     // "a"
void draw_component_shadow(int c);       // "S": nothing for an index out of range
void draw_component_arrow_heads(int c);  // "A"
// The centre-of-mass marker of the specials.
void draw_centroid_sphere();

// `arrow [base|height|offset A B | slices|stacks|N|cap K | reset|init]`.
DECLARE_COMMAND_HANDLER(arrow_command);
