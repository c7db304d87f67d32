// The knotted surfaces of four-space: spun and twist-spun knots and suspended links,
// kept as one flat array of four-sided patches with their 4-D corners and 3-D images,
// and the spin plane and twist frame they are built from.
//
// The drawing, the colouring and visibility rules, the spin-segment files and the
// exports all read the same records. The surface is built again when the knot, the
// spin plane, `tsn`, the step count or the drawing style changes; a change of the
// rotation only projects the stored corners again (that allocates nothing).
#pragma once

#include <cstdint>
#include <vector>

#include "fourd/rotation_4d.h"
#include "model/vector.h"

// One patch of a spun surface: the arc edge A B at spin angle phi and at the next step
// phi'.
struct SpinSegment4ds {
    // A(phi), B(phi), B(phi'), A(phi')
    vector4 corner[4];
    // The images of the four corners under the current point projection.
    Point projected[4];
    // The unit normal of the projected patch, and its negation.
    Point normal;
    Point back_normal;
    // Packed 0xAABBGGRR.
    uint32_t colour = 0;
    // 1 drawn, 0 hidden; in the bead-tube styles (8, 18, 28) also a kind code.
    unsigned char visible = 0;
};
static_assert(sizeof(SpinSegment4ds) == 280, "a surface record takes 280 bytes");

// One edge of a suspended link (bead i to bead i + 1): the images of its two beads at
// w = 0, the unit normals of the triangles (first, second, north pole) and (second,
// first, south pole), and those two negated.
struct Segment4ds {
    Point first, second;
    Point north_normal, south_normal;
    Point north_back_normal, south_back_normal;
};

// What the surface state holds.
enum SpunSurfaceKind { kSurfaceNone = 0, kSurfaceSuspension = 1, kSurfaceSpun = 2 };

// The subsystem's single surface.
struct SpunSurface {
    int kind = kSurfaceNone;

    // The records: records.size() is the allocated capacity (zeroed records), count the
    // number in use (arc edges x `4dss` for a spun knot, N for a loaded file).
    std::vector<SpinSegment4ds> records;
    int count = 0;
    int capacity = 0;
    // The bead count and `4dss` the record array was allocated for.
    int records_bead_count = -1;
    int records_steps = -1;

    // The suspension: one edge per bead, and the bead count it was allocated for.
    std::vector<Segment4ds> suspension;
    int suspension_bead_count = -1;

    // A respin is forced at the next build (set by the spin plane, cleared by a respin
    // and by loading a file).
    int needs_respin = 1;
    int spun_valid = 0;
    int suspension_valid = 0;
    // The surface-from-file flag is fourd::spin_surface_from_file (fourd/fourd.h): the
    // knot drawer reads it too.

    // The drawing style (derive_4d_drawing_style): how records are coloured and drawn.
    int style = 1;
    // The colour the next records get at a respin.
    uint32_t record_colour = 0;
    // The latitude hue, advanced by its increment once per arc edge (styles 1 to 3).
    double latitude_hue = 0;
    double latitude_hue_increment = 0;

    // What the last respin was built from: spin-frame centre and plane normal, `tsn`
    // and the drawing style (compared exactly to decide a respin).
    Point last_centre{};
    Point last_normal{};
    int last_tsn = 0;
    int last_style = 1;

    // The images of (1.1 `4dw`) on each axis x, y, z, w (the axis labels' places), and
    // of the poles (0, 0, 0, +`4dw`) and (0, 0, 0, -`4dw`).
    Point axis_tips[4];
    Point poles[2];
};

// The plane that spinning turns around: through the two axis beads, turned about the
// line between them by `4dspangle`. Spin-frame coordinates of p are (d.in_plane,
// d.axis, d.normal) with d = p - centre; the third becomes w when spun.
struct SpinFrame {
    Point centre{};
    Point axis{0, 1, 0};
    Point in_plane{1, 0, 0};
    Point normal{0, 0, 1};
    // The arc runs from first_arc_bead along next[] to last_arc_bead, leaving its first
    // bead towards the positive side of the plane.
    int first_arc_bead = 0;
    int last_arc_bead = 1;
};
// The positioned flag of the frame is fourd::spin_plane_valid (fourd/spin_state.h).

// The frame of twist spinning: the stretch tsba..tsbb turns tsn times about the chord
// between the two beads (in spin-frame coordinates).
struct TwistFrame {
    Point centre{};
    Point u{1, 0, 0};
    Point v{0, 1, 0};
    Point w{0, 0, 1};
    double twists = 0;
};

namespace fourd {
extern SpunSurface spun_surface;
extern SpinFrame spin_frame;
extern TwistFrame twist_frame;
// The axis beads `splane` chose (0 and 1 at first) and the pair last applied.
extern int spin_plane_beads[2];
extern int spin_plane_beads_applied[2];
}  // namespace fourd

// ---- building

// Builds or refreshes the spun surface of the current knot; 1 on success, 0 when the
// link is not one knot (and no file surface is loaded) or memory runs out.
int build_spun_surface();
// Builds the suspension of the current link: every edge joined to both poles.
void suspend_knot_in_4d_aux();
// Projects every record in use again under the current rotation and projection, with
// new normals and, in styles 10 and up, the depth colouring. Allocates nothing.
void reproject_spun_surface();
// Append `4dss` records for one arc edge a b (spin-frame coordinates); the twisted form
// turns the points about the twist axis as they are spun.
void spin_line_segment(const Point& a, const Point& b);
void twist_spin_line_segment(const Point& a, const Point& b);
// Fills the twist frame from tsba, tsbb and tsn (warns and leaves it when tsba >= tsbb).
void set_up_twist_spinning();
// p (spin-frame) turned about the twist axis by tsn phi.
void twist_spin_adjust(Point& out, const Point& p, double phi);
// The spin-frame coordinates of a point in space.
Point spin_frame_coordinates(const Point& p);

// ---- colouring and visibility

// The drawing style from `4dscm` and `4dsm`: 1 gives 4dsm mod 10 + 10 (depth), 2 gives
// 4dsm (latitude), anything else keeps it. Called at every build and every 4-D frame.
void derive_4d_drawing_style();
// The colour of the next arc edge at a respin (styles 1 to 3), advancing the hue.
uint32_t latitude_colour();
// Colour and visibility of one record from its four corner depths (styles 10 and up).
void depth_colour(SpinSegment4ds& record, const double depths[4]);
// The first and end (excluded) record of the latitude band [lo, hi] (either order) of
// `count` records, clamped to [0, count].
void latitude_band(double lo, double hi, int count, int& first, int& end);

// ---- the spin plane

// Computes the spin frame from the axis beads and `4dspangle` and, with graphics,
// draws the plane (nothing without beads, or with graphics while the 4-D layer alone is
// drawn).
void draw_spin_plane();

// ---- display defaults (start-up and reset)

// The four axis labels (at most 7 characters each are kept).
void set_4d_axis_labels(const char* x, const char* y, const char* z, const char* w);
// The display letters back to "s" (the surface alone): spin_display_flags
// (fourd/fourd_panel.h) holds them, bit 1 s, 2 c, 4 a, 8 p.
void reset_4d_display_letters();
