// Special scene elements and overlays: the show mask that switches them, the mode words
// of `show` and `special`, the element drawers the frame calls (axes, grid, labels,
// orientation and attitude arrows, tangle-holder markers, the background image and the
// colour-graded backdrop), the bead frames other drawers use, and the commands `drop`,
// `special` and `grid`. Elements whose data live in higher layers are drawn through the
// slots of SpecialElementSlots, which their owners fill.
#pragma once

#include "model/vector.h"
#include "render/clip_plane.h"

namespace render {
// 1: the backdrop is drawn first in every frame.
extern char backdrop_on;
// The energy overlay recomputes its label while this is set (the frame copies
// `locdirty` into it).
extern int energy_label_stale;
// Bits of the special scene elements and overlays that are shown (none at start).
extern int show_mask;
}  // namespace render
void set_show_mask(int bits);

// The bits of the show mask (the skybox's, 0x400000, is kShowSkybox of text_strings.h),
// in a namespace of their own: other files keep constants of some of these names.
namespace show_bit {
enum : unsigned int {
    kShowLabels = 0x1,
    kShowAxes = 0x2,
    kShowGrid = 0x4,
    kShowOrientation = 0x8,
    kShowXings = 0x10,
    kShowTangleHolders = 0x20,
    kShowEnergy = 0x40,
    kShowEuler = 0x80,
    kShowAcn = 0x100,
    kShowRog = 0x200,
    kShowSphere = 0x400,
    kShowBackdrop = 0x800,
    kShowAttitude = 0x1000,
    kShowBgImage = 0x2000,
    kShowClipPlane = 0x4000,
    kShowFaxes = 0x8000,
    kShowLenrat = 0x10000,
    kShowSpin = 0x20000,
    kShowCofmass = 0x40000,
    kShowFps = 0x80000,
    kShowIps = 0x100000,
    kShowCpanel = 0x200000,
    kShowMonitor = 0x800000,
    kShowSplines = 0x2000000,
    kShowPanelFlag = 0x4000000,
    kShowOverlayStrings = 0x8000000,
    kShowWorms = 0x10000000,
    kShowRotors = 0x20000000,
    kShowBfacf = 0x40000000,
};
}  // namespace show_bit

// set_show_mask (declared in text_strings.h beside `show`, which calls it) is defined in
// specials.cpp: it applies one mode word to the mask, "+" adding its bit, "-" removing
// it, "!" or "~" toggling it, no prefix showing that bit alone, "." printing the mask;
// `skybox` loads the faces first. A change of the mask since the last call sets `dirty`.

// ---- element state

namespace render {
// Base point of the axes and the axis arrows.
extern Point origin;
// The backdrop's corners a (left bottom), b, c, d, recomputed from the window in every
// frame, and their packed colours (0xAABBGGRR).
extern Point backdrop_corners[4];
extern unsigned int backdrop_colours[4];
// The background image: texture (0 none), corners (z the depth), scales and keying.
extern unsigned int bgimage_texture;
extern Point bgimage_lower_left;
extern Point bgimage_upper_right;
extern double bgimage_scale;
extern double bgimage_default_scale;
extern double bgimage_scale_multiplier;
extern double bgimage_zoom;
extern double bgimage_z_offset;
extern int bgimage_fit_1280;
extern char bgimage_alpha_key;
extern unsigned char bgimage_key_rgb[3];
// The six skybox faces (up, down, back, front, left, right) once loaded.
extern unsigned int skybox_textures[6];
extern int skybox_loaded;
// The orientation arrow's display list (0 none) and whether its file was tried.
extern unsigned int shape_list;
extern int orientation_shape_loaded;
// `special grz`: the height of the grid.
extern double grz;
}  // namespace render

// Elements whose data live above the drawing layer. Each owner fills its slot from its
// registration function; an empty slot draws nothing.
struct TangleHolderFrame {
    Point centre;
    double radius;
    Point u, v, w;
};
struct SpecialElementSlots {
    void (*spin_plane)() = nullptr;      // the four-dimensional tools' spin plane
    void (*centre_of_mass)() = nullptr;  // the centre-of-mass sphere
    void (*splines)() = nullptr;         // the named splines
    void (*worms)() = nullptr;
    void (*rotors)() = nullptr;
    void (*bfacf_sites)() = nullptr;  // the lattice sites of the BFACF engine
    // The control panel's drawing extent and the objects of its current page.
    void (*control_panel_extent)(double* width, double* height) = nullptr;
    void (*control_panel_page)() = nullptr;
    // Named blocks: whether any is visible, and their labels along right and up.
    bool (*blocks_visible)() = nullptr;
    void (*block_labels)(const Point& right, const Point& up) = nullptr;
    // The tangle holders: their number and the frame of holder k.
    int (*tangle_holder_count)() = nullptr;
    bool (*tangle_holder_frame)(int k, TangleHolderFrame* out) = nullptr;
};
namespace render {
extern SpecialElementSlots special_element_slots;
}  // namespace render

// ---- drawing (nothing without graphics; the GL matrix stack is left as found)

// The frame's first pass while backdrop_on is set: the background image without depth
// test and lighting.
void draw_background_layer();
void draw_background_image();
// The four-colour backdrop polygon at the window's corners (an overlay).
void draw_backdrop();
// The special elements, after the scene, inside the model transform.
void draw_specials();
// The 2-D overlays, after the model transform (display_options.cpp).
void draw_overlays();
void draw_axes();
void draw_grid();
void draw_square_grid(unsigned int major_colour, unsigned int minor_colour, int lines, int subdivisions,
                      double half_size);
void draw_polar_grid(int radials, double inner_fraction, double radius, double ring_step);
void draw_labels();
void draw_component_end_labels(int component, const Point& out_axis, double distance);
void draw_tangle_holder_markers();
void draw_tangle_holder_marker();
void draw_orientation_arrows();
void draw_attitude_arrow(int component);

// The frame of bead b: t = unit(p(next) - p(prev)), x = unit(t x r), y = t, z = x x t
// for the reference direction r; columns x, y, z of the result.
void bead_frame(int bead, const Point& reference, Point& x, Point& y, Point& z);
// bead_frame with r the view's out, up or the world z axis, multiplied onto GL.
void multiply_bead_frame_view_out(int bead);
void multiply_bead_frame_view_up(int bead);
void multiply_bead_frame_world_z(int bead);
// Rows 0, 1, 2 of the view rotation (screen right, up, out); null outputs are skipped.
void get_view_axes(Point* right, Point* up, Point* out);
// The view's out direction to the current normal hook.
void set_normal_to_view_direction();
// The backdrop colours for the anaglyph state, line width 1 and line smoothing off.
void reset_line_style();

// The label point of bead j's label and where its text goes, for the labels' rule
// (exposed for tests): edge d, position p, the view's right and up, the tube radius.
void bead_label_points(const Point& p, const Point& d, const Point& right, const Point& up, double radius,
                       Point& label_point, Point& text_point);

// Reads the six skybox faces "up.ppm" "dn.ppm" "bk.ppm" "ft.ppm" "lf.ppm" "rt.ppm" into
// textures; false at the first face that cannot be read (the reader reports it).
bool load_skybox();

// `drop`, `special` and `grid`, and `3dop` (display_options.cpp).
void register_specials_commands();

// The background image keys no alpha.
void reset_bgimage_alpha_key();
