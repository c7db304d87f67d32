// The knot drawer: the default scene drawer, which draws every component of the link
// as a stack of layers chosen by the bits of knot_drawing_mode (materials.h): smooth
// tubes with end caps, the tube mesh, path tubes or the four-dimensional scene;
// plain or mitred cylinders; beads; then the marker and overlay layers, the velocity
// spheres and the force arrows. Geometry goes out through the drawing hooks; spheres
// and arrow heads are display lists. A frame clears `dirty` and `locdirty` at its end.
#pragma once

#include <functional>
#include <string>

#include "core/commands.h"
#include "core/interpreter.h"
#include "core/registry.h"

namespace render {
// Component and bead whose geometry is being emitted (-1 outside a drawing); read by
// the ring builder, the per-bead colours and the exporters.
extern int drawing_component;
extern int drawing_bead;
// The range of components the smooth-tube layer draws (0 and 1000000000 normally);
// exporters narrow it to one component at a time.
extern int first_drawn_component;
extern int last_drawn_component;
}  // namespace render
// The component an outside drawer emits its geometry for (the exporters read it).
void set_drawing_component(int c);
// Narrows the smooth-tube layer to the components first .. last (0 and 1000000000 draw
// them all).
void set_drawn_component_range(int first, int last);
namespace render {
// When set, each component's own tube radius replaces `sradius` (tubes) and `cradius`
// (cylinders).
extern int per_component_radii;
// Set once a component's own tube resolution (ncur, nseg) was changed: each component
// is then drawn with its own resolution.
extern int tube_resolution_set;
}  // namespace render
// Each component is drawn with its own tube radius from now on (per_component_radii).
void use_per_component_radii();
// Each component is drawn with its own tube resolution from now on (tube_resolution_set).
void use_per_component_tube_resolution();
namespace render {
// Seconds since the last `timer start`, taken when each frame starts (the radius word T).
extern double frame_timer_seconds;
// The knot drawer's copies of the parameters `cfat` and `cthin` (start-up and reset
// take them from the parameters).
extern double saved_cfat;
extern double saved_cthin;

// Partial drawing (`head`): only the first beads of each component are drawn.
extern unsigned char partial_drawing_on;
extern int partial_drawing_beads;
// Timed growth: beads added per period, the period in seconds, the start on the
// program clock, and the command line run once every bead is drawn (empty for none).
extern double partial_growth_rate;
extern double partial_growth_period;
extern double partial_growth_start;
extern StoredLine partial_growth_command;  // set in secure mode, it runs in secure mode

// Per tube: texture repeats per side and per sample, and the hue range of colouring
// along the tube (360 closed, open_component_hue_max open).
extern double texture_step_around;
extern double texture_step_along;
extern double tube_hue_range;

// Called with (0, -1) before the smooth tubes and (0, c) before each visible component
// while a Lua draw function is installed; null otherwise.
extern void (*lua_draw_hook)(int phase, int component);
}  // namespace render

// The bits of knot_drawing_mode (materials.h), by the layer they switch on.
enum KnotDrawingBit : unsigned int {
    kDrawSmoothTubes = 0x1,
    kDrawPlainCylinders = 0x2,
    kDrawMitredCylinders = 0x4,
    kDrawPolylines = 0x8,
    kDrawBeads = 0x10,
    kDrawBeadPoints = 0x20,
    kDrawForceArrows = 0x40,
    kDrawClusterBeads = 0x80,
    kDrawPlatonicSolids = 0x100,
    kDrawPathTubes = 0x200,
    kDrawFourDScene = 0x800,
    kDrawAnchors = 0x4000,
    kDrawNothing = 0x8000,
    kDrawQmapPreview = 0x10000,
    kDrawFilledProjection = 0x20000,
    kDrawArrowHeads = 0x40000,
    kDrawFieldLines = 0x80000,
    kDrawSoundWaves = 0x100000,
    kDrawOpenEnds = 0x200000,
    kDrawTriads = 0x400000,
    kDrawTubeMesh = 0x800000,
    kDrawVelocitySpheres = 0x3000000,
    kDrawQmapSlopes = 0x4000000,
    kDrawWorkspace = 0x10000000,
    kDrawDelaunay = 0x20000000,
    kDrawShadow = 0x40000000,
};

// ---------------------------------------------------------------------------
// The layer registries
//
// A frame draws: one tube layer (the first of the tube layers whose bits are on), the
// cylinders or the Platonic solids, the beads, every single-purpose layer whose bits
// are on, the velocity spheres and the force arrows. The tube layers and the
// single-purpose layers are registries: this file registers its own when a registry
// is first used, and the subsystems that own the others register them from their
// registration functions. The ranks below fix the drawing order, whatever the order
// of registration.

// The material list of arrows (material name "a").
constexpr int kArrowMaterialList = 2;

struct KnotLayer {
    // Drawn when any of these bits of knot_drawing_mode is on; 0: at every frame (the
    // layer then decides itself whether it draws).
    unsigned int mode_bits = 0;
    std::function<void()> draw;
    // The material display list called before the layer (primitives.h); -1 for none.
    int material = -1;
};

// Ranks of the tube layers; the first whose bits are on is the frame's tube layer.
enum TubeLayerRank {
    kTubeLayerSmooth = 10,
    kTubeLayerMesh = 20,
    kTubeLayerPath = 30,
    kTubeLayerFourD = 40,  // the four-dimensional scene (fourd)
};

// Ranks of the single-purpose layers, each drawing one kind of marker or overlay.
enum SinglePurposeLayerRank {
    kLayerShadow = 10,
    kLayerDelaunay = 20,  // construct
    kLayerBeadPoints = 30,
    kLayerClusterBeads = 40,
    kLayerAnchors = 50,
    kLayerPolylines = 60,
    kLayerQmapPreview = 70,  // export
    kLayerQmapSlopes = 80,   // export
    kLayerFilledProjection = 90,
    kLayerFieldLines = 100,  // scenery
    kLayerSoundWaves = 110,  // scenery
    kLayerOpenEnds = 120,
    kLayerWorkspace = 130,
    kLayerParticles = 140,  // scenery
    kLayerTriads = 150,     // dna
};

NamedRegistry<KnotLayer>& tube_layers();
NamedRegistry<KnotLayer>& single_purpose_layers();

namespace render {
// In graph mode this draws the whole frame in place of the layers; null: graph mode
// draws nothing.
extern void (*graph_mode_drawer)();
// Asked when the link has no beads: true lets the frame go on (a scene that is drawn
// without beads is loaded); null counts as false.
extern bool (*scene_without_beads)();
}  // namespace render

// Draws one frame's worth of the link with the current GL state.
void draw_knot();
// Keeps `ncurve` within 1..ncur_limit and `nsegments` within 2..max_nseg, reporting an
// absurd `ncurve`, and recomputes the cross-section table; nothing when both equal
// the pair applied last.
void clamp_tube_resolution();
inline void check_tube_resolution() { clamp_tube_resolution(); }
// The smooth tube of one component through the ring builder (tube_surface.h): the
// bezier pieces of its beads, the end caps of an open component or the seam of a
// closed one; partial drawing cuts it short.
void draw_component_smooth_tube(int c);
// The plain (mitred false) or mitred cylinders along the edges of one component.
void draw_component_cylinders(int c, bool mitred);

// `head [init|off | tset [RATE [PERIOD [COMMAND]]] | tdraw | N]`.
DECLARE_COMMAND_HANDLER(head_command);

// Every component drawn with the common radius.
void reset_per_component_radii();
// cfat and cthin as they are now become the saved widths.
void reset_saved_tube_widths();
