// Tube drawing styles: the drawing-function sets that colour, outline, texture, flatten
// or break up the quads of the tubes, the per-quad breakup transforms, the SE lighting
// style and the saving of the set name around exports.
//
// The tube generators number their quads in `par-Npoly` from 0 within each component,
// so a style reads the side as quad number mod `nsegments` and the ring as quad number
// div `nsegments`; colouring styles act on side 0, once per ring.
#pragma once

#include <optional>
#include <span>

#include "model/vector.h"

// Ranks of the drawing-function sets in the registry (drawing_functions.h): the order
// in which a name word is matched against them. "normal", "nothing" and the recording
// set have rank 0; the file-writing sets of the exporters take the ranks named here.
enum DrawingSetRank {
    kSetRankAnormal = 30,
    kSetRankBnormal = 40,
    kSetRankSpectrum = 50,
    kSetRankForces = 60,
    kSetRankBroken = 70,
    kSetRankSbroken = 80,
    kSetRankNewbroken = 90,
    kSetRankTbroken = 100,
    kSetRankT2broken = 110,
    kSetRankTexture = 120,
    kSetRankRnormal = 130,
    kSetRankSnormal = 140,
    kSetRankCnormal = 150,
    kSetRankDnormal = 160,
    kSetRankCirc = 170,
    kSetRankFlat = 180,
    kSetRankSE = 190,
    kSetRankShadow = 200,
    kSetRankWshadow = 210,
    kSetRankHflat = 220,
    kSetRankEnormal = 230,
    kSetRankPostscript = 240,
    kSetRankBrokenPostscript = 250,
    kSetRankCompanion = 260,
    kSetRankOptik = 270,
    kSetRankNurbs = 280,
    kSetRankWavefront1 = 290,
    kSetRankBwavefront1 = 300,
    kSetRankAlias = 310,
    kSetRankWavefront2 = 320,
    kSetRankStl = 330,
    kSetRankBwavefront2 = 340,
    kSetRankRaw = 350,
    kSetRankPath = 360,
    kSetRankRawpath = 370,
    kSetRankVertex = 380,
    kSetRankPolygonDxf = 390,
    kSetRankBrokenPolygonDxf = 400,
    kSetRank3dfaceDxf = 410,
    kSetRankBroken3dfaceDxf = 420,
    kSetRankSkipping = 430,
};

// Adds the style sets to the drawing-set registry (a second call adds nothing).
void register_drawing_style_sets();

// ---------------------------------------------------------------------------
// Breakup transforms

using QuadTransform = void (*)();
namespace render {
// The per-quad transform of the broken styles; break_up_quad at start and after reset.
extern QuadTransform quad_breakup_hook;

// The flat sheet of unroll_quad: (1.5, 0, 0), (0, 0.2, 0), (-5, -5, 0) at start.
extern Point breakup_x_hat;
extern Point breakup_y_hat;
extern Point breakup_origin;
// Pieces of breakup_matrix: translation, rotation (degrees about x, y, z) and scale.
extern double breakup_translation[3];
extern double breakup_rotation[3];
extern double breakup_scale[3];
// The transform of transform_quad, in OpenGL's column-major storage order.
extern double breakup_matrix[16];
}  // namespace render

// Moves every corner by `broff` times the sum of the four quad normals.
void break_up_quad();
// break_up_quad, then blends each corner with its cell of the flat sheet by `par0`.
void unroll_quad();
// break_up_quad, then a perspective squash of x and y by `v-dist` / (`v-dist` - z).
void squash_quad();
// break_up_quad, then breakup_matrix applied in the quad's own frame (corner 0, the
// edges to corners 1 and 3); the normals become the face normal.
void transform_quad();
// Forms breakup_matrix = view rotation x translate x rotate x, y, z x scale, installs
// transform_quad and sets dirty.
void update_breakup_matrix();
// 2 unroll_quad, 3 update_breakup_matrix (transform_quad), 4 squash_quad, any other
// kind break_up_quad.
void select_breakup_function(int kind);
// The work of `breakup OPTION [X Y Z]`: the option's first letter decides (f kind;
// o, x, y the sheet vectors, then printed; r, s, t the matrix pieces; anything else
// prints the sheet). numbers are those of the words after the option word (a missing
// one reads as 0); with none it reports "!Command needs some parameters.".
void run_breakup_option(const char* option, std::span<const double> numbers);
// Puts the breakup settings back to their start values (break_up_quad installed).
void reset_breakup_settings();

// ---------------------------------------------------------------------------
// Textures and colours

namespace render {
// Texture coordinates (s, t) of the current quad's corners and the corner the texture
// vertex function sends next.
extern double quad_texture_coords[4][2];
extern int texture_corner_index;
}  // namespace render
// Fills quad_texture_coords for the quad numbered `par-Npoly` and restarts the index.
void compute_quad_texture_coords();

namespace render {
// The last colour a colouring style chose (red, green, blue in 0..1), its hue where it
// has one, and the number of colour changes since the counter was last cleared. The
// styles set them with or without graphics.
extern Point style_colour;
extern double style_hue;
extern int style_colour_changes;

// ---------------------------------------------------------------------------
// The SE style

extern double se_linear;
extern double se_quadratic;
extern double se_ambient;
extern int se_clamp;
extern double se_maxdist;  // stored squared
}  // namespace render
// The SE parameters of `draw SE`; a value not given (or a negative linear, quadratic
// or ambient) keeps the setting.
struct SeParameters {
    std::optional<double> linear, quadratic, ambient;
    std::optional<int> clamp;
    std::optional<double> maxdist;
};
// Sets the SE parameters given and prints them all.
void set_se_parameters(const SeParameters& parameters);
// The SE colour of a corner at x with normal n: ambient light of the drawing
// component's colour plus every bead as a point light of its component's colour.
Point se_vertex_colour(const Point& x, const Point& n);

// ---------------------------------------------------------------------------
// The set name around exports

// 0: keeps the name of the installed set; 1: reinstalls the set kept.
void save_restore_drawing_function(int restore);
