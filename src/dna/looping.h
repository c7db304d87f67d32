// The DNA looping model: two loops that leave a protein complex (the utility sphere)
// at four exit points t0, u0, v0, w0 and join them DIRECT (u0-v0, w0-t0) or INVERSE
// (u0-w0, v0-t0). A trial draws the points and exit directions, builds both pairs of
// loops as Bezier arcs outside the sphere and accepts them when their average crossing
// numbers lie in their windows; the search repeats trials until one is accepted.
#pragma once

#include <cstdio>
#include <string>

#include "model/vector.h"

namespace dna {

// The loop state: 1 DIRECT or 2 INVERSE in the two low bits; 4 after the
// pre-recombination knot, 8 after the post-recombination knot, 16 after the Holliday
// junction was built.
constexpr int kLoopDirect = 1;
constexpr int kLoopInverse = 2;
constexpr int kLoopPre = 4;
constexpr int kLoopPost = 8;
constexpr int kLoopHolliday = 16;

// Exit points and directions, unit vectors about the unit sphere (world position =
// centre + R x point).
struct LoopGeometry {
    Point t0, u0, v0, w0;
    Point dir_t, dir_u, dir_v, dir_w;
};

// What the search asks of a trial (angles in degrees).
struct LoopSettings {
    double length0 = 7.2, length1 = 14.4;  // target lengths in sphere radii
    int edges = 10;                        // edges of the shorter loop
    double acn_i_min = 0, acn_i_max = 0.1;
    double acn_d_min = 0.6, acn_d_max = 3.0;
    double arc_min = 90, arc_max = 90;
    double cone = 60, fangle = 60;
    double interior_cos_min = -1, interior_cos_max = 1;
    double interior_angle_min = 0, interior_angle_max = 180;  // as the panel holds them
    double close_angle = 0, close_cos = 1;
    int method = 1;  // 1 default, 2 planar
    int join = 2;    // 1 Bezier, 2 straight line
    int acn_split = 3;
    int exclude = 1;            // 1: pairs of edges in different components only
    double search_time = 1.02;  // the panel's search time, for limits of 0 or less
};

// The solution record: the trial's draws and, per loop pair, its measures.
struct LoopPairMeasures {
    double acn = 0, writhe = 0, acn_total = 0, writhe_total = 0;
    double length0 = 0, length1 = 0, chord0 = 0, chord1 = 0;
};
struct LoopRecord {
    LoopGeometry geometry;
    LoopPairMeasures inverse, direct;
    double acn_d_post = 0, writhe_d_post = 0;
    double interior_cos = 0;
    double arc = 90;
    double cone_t = 0, cone_v = 0, fan_u = 0, fan_w = 0;
    int edges0 = 0, edges1 = 0;
    int save_level = 0;
    // Geometry came from a DNAL section of a loaded file (it is saved again).
    bool from_file = false;
};

// Display settings of the looping scene.
struct LoopDisplay {
    double cone_height = 1.0;
    int cone_slices = 16, cone_stacks = 10;
    double fan_height = 1.0;
    double label_offset = 0.7, vector_scale = 1.0;
    int label_font = 1;  // 1 Helvetica, 2 small Helvetica, 4 Times, 8 other
    int browse_count = 1000, browse_digits = 3, browse_index = 0;
    // The Holliday-junction display changes are active, with the tube radius to restore.
    bool holliday_active = false;
    double saved_cyl_rad = 0;
    // The zone list must be compiled again (the close angle changed).
    bool zones_stale = true;
};

extern LoopSettings loop_settings;
extern LoopDisplay loop_display;
extern LoopRecord loop_record;
extern int dna_solution_found;
extern int dna_loop_type;

}  // namespace dna

// Reset step: no solution, no loop state.
void reset_dna_loop_state();

// Appends one open component of n + 1 beads, a cubic Bezier arc from P0 to P3 with the
// tangents T0, T3 whose polyline length is L within 0.2% (unit-sphere coordinates, L in
// sphere radii); false when no such arc was found or there is no room.
bool dna_create_arc(const Point& p0, const Point& t0, const Point& p3, const Point& t3, int n, double length);
// Appends the open two-bead component P0-P3 (unit-sphere coordinates).
bool dna_create_line(const Point& p0, const Point& p3);
// Edges of loops 0 and 1 under the settings.
void dna_loop_edge_counts(int& edges0, int& edges1);
// Builds the DIRECT or INVERSE pair in an emptied store; with check the ACN must lie in
// its window. least_squared is the least squared distance of inner beads from the centre.
bool make_loop(int type, bool check, double least_squared);
// One random trial: true with both pairs saved as "inv" and "dir" and DIRECT in the store.
bool dna_create_arcs();
// The chosen ACN of the current link (by the exclude setting and split).
double dna_chosen_acn(int split);
// Saves the store as the snapshot "inv" or "dir" with the current loop state, and puts
// one back with its remembered state; false when it is not there.
void save_loop_snapshot(const char* name);
bool restore_loop_snapshot(const char* name);
// The pre- (103) or post- (104) recombination knot of the solution.
void dna_make_pre_post(int code);
void dna_make_holliday_junction();
// Appends the three-bead straight piece from centre + R a to centre + R b.
bool dna_holliday_segment(const Point& a, const Point& b);
// Sample rays of the cones and fans about the origin.
void dna_make_figure(int count1, int count2, double height1, double height2);
// The search: a trial limit (is_integer) or a time limit in seconds; with retry a
// failure is queued again as "ldna try" with the same limit.
void run_dna_search(bool is_integer, int count, double seconds, bool retry);
// Rebuilds both loop pairs from the stored geometry without the ACN test.
void remake_dna_loops();
// The unit vector perpendicular to axis at angle a (radians) from the part of ref
// perpendicular to it, turning towards ref x axis.
Point unit_vector_in_fan(const Point& axis, const Point& ref, double a);

// The developer commands' two-bead segment component: appends the open component a-b
// when the store allows; filled at start-up by the developer commands.
using TestNewComponent = double (*)(const Point& a, const Point& b);
void set_test_new_comp(TestNewComponent f);
bool call_test_new_comp(const Point& a, const Point& b);

// The CSV record of the solutions (opened by `ldna fopen`): one line per success.
bool dna_csv_is_open();
void dna_record_solution();
// Prints the text formatted while `verbose` is not 0.
void dna_verbose_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The DNAL section: its reader and writer enter io's registries and a commit listener
// puts the staged geometry in place.
struct StagedLink;
int handle_DNAL_section(FILE* f, StagedLink& link);
bool save_DNAL_section(FILE* f);
void register_dnal_section();
