// Capacity limits of the tube cross-section and of the curve samples, and the
// graphics panic of the tube builders.
#pragma once

constexpr int kDefaultMaxNseg = 40;

namespace render {
// Most sides a tube ring may have (the capacity of the ring arrays), and the largest
// accepted `ncurve`.
extern int max_nseg;
extern int ncur_limit;
}  // namespace render

// n <= 2 reports "!the value of %d is unacceptable"; otherwise the ring arrays are
// reallocated for n sides, `nsegments` is clamped to 2..n and the ring tables are
// recomputed. Every call after the first prints the new maximum.
void set_max_nseg(int n);
// n > 0 sets ncur_limit and prints it; other values are ignored.
void set_max_ncur(int n);
// Switches drawing (the parameter `Drawing`) and the running relaxation off, with a
// report, and sets graphics_panic_flag; for tubes that cannot be built.
void graphics_panic();
namespace render {
// Set by graphics_panic; every frame of the knot drawer clears it first.
extern int graphics_panic_flag;

// Drawing settings of `3dop` and `grid` that the knot drawer's layers read: the hue
// range of an open component's tube (254), the component whose shadow is drawn (0),
// the packed colour of bead points (white), the line-width option and the base GL
// line width (1 each), and the z of the grid plane (0).
extern double open_component_hue_max;
extern int shadow_component;
extern unsigned int point_colour_packed;
extern double line_width_setting;
extern double line_width;
extern double grid_height;

// Fog: the colour and mode last set (the other settings live in OpenGL) and whether the
// first `fog` gave them their start values (the clear colour, linear, 7 to 10, 0.2).
extern float fog_colour[4];
extern unsigned int fog_mode;
extern bool fog_initialised;
}  // namespace render
// The `reset` step of fog and lights: fog off when it is on, an infinite viewer; sets `dirty`.
void reset_fog_and_light_defaults();

// `bssdl`: the beads as BEAD_BASE-b.sdl and the sticks (one per edge) as
// STICK_BASE-s.sdl, through the write path; refused in secure mode and for an empty link.
void write_bead_and_stick_files(const char* bead_base, const char* stick_base);
