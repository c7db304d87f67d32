// Display options of the special elements and the overlays: the settings `3dop` changes
// (axis labels, colours, orientation-arrow and monitor settings, GL point and line
// options, the background image and the arrow shape), their defaults, the vertex-list
// shape reader, and the per-frame read-outs (energy, writhe, radius of gyration, edge
// lengths, frame and iteration rates, view angles) with the two overlay strings.
//
// Some settings of `3dop` live beside their readers: colus (utility_sphere.h),
// anagtex (image_readers.h), gravity_direction (physics/forces.h), the open-component
// hue maximum, the shadow component, the point colour and the line width (extras.h).
#pragma once

#include <initializer_list>
#include <span>

#include <string>
#include <vector>

#include "model/vector.h"

namespace render {
// The three axis labels ("x" "y" "z"), the label font number (4) and the axis length (8).
extern std::string axis_labels[3];
extern int axis_label_font;
extern double axis_length;

// Packed colours 0xAABBGGRR: axis lines, grid (minor g, major G), overlay texts (e), the
// selection display (s), axis labels and strings (t), graph-mode bead numbers (a), label
// leader lines (b), bead label texts (c), component labels (d), the Delaunay
// triangulation (D), field-line points (F), orientation arrows (o).
extern unsigned int colx, coly, colz, colg, colG, cole, cols, colt, cola, colb, colc, cold, colD, colF, colo;

// Orientation arrows: scale, bead step (at least 1), first bead (at least 0), offset.
extern double oscale;
extern int ostep;
extern int ostart;
extern double ooffset;

// Where the read-outs begin: window x, y and depth.
extern double ipos_x, ipos_y, ipos_depth;

// The monitor state: the next read-out sets the raster position; the cached energy;
// the averages of the frame and iteration rates; frames drawn since the last input (the
// windows reset it) and since start.
extern bool text_pos_pending;
extern double energy_value_cached;
extern double ips_value;
extern int frames_since_input;
extern int ips_frames;

// The two overlay strings (null when unset).
extern char* overlay_strings[2];
}  // namespace render
// kind 0 clears both, 1 sets the first, 2 the second (a copy of the text).
void set_overlay_strings(int kind, const char* text);

// The whole `3dop`, with the words after the option; false when it did not apply (an
// unknown option, wrong label count, a failed point or line option, a query).
bool set_3d_option(const char* option, std::span<const char* const> words);
bool set_3d_option(const char* option, std::initializer_list<const char*> words);
// Every default of the settings, for the anaglyph state (non-zero: grey colours); runs
// silently.
void reset_specials_defaults(double anaglyph);
// A colour setting from one colour word (a name or numbers) or hue, saturation and
// value (three words or more); alpha 0xff. False when the word names no colour (reported).
bool set_colour_option(unsigned int* target, std::span<const char* const> words);
// GL point and line options (count: words after `point` or `line`); nothing without
// graphics.
bool set_point_option(const char* word, const char* value, int count);
bool set_line_option(const char* word, const char* value, int count);
// `3dop bgimage` (n words after it).
void load_background_image(const char* w1, const char* w2, const char* w3, int n);

// A vertex-list shape: polygons of points, read line by line. A line of at most 101
// characters (longer ones are read in pieces of 101) that holds three numbers adds a
// vertex to the current polygon; any other line closes it and opens the next.
struct VertexListShape {
    std::vector<std::vector<Point>> polygons;
    int vertex_count = 0;
};
VertexListShape parse_vertex_list(const char* text, size_t length);
// Vertex counts a shape may have.
constexpr int kMinShapeVertices = 3;
constexpr int kMaxShapeVertices = 102;
// Compiles the shape of the file (on the read path) into shape_list (specials.h), scaled
// by 0.1; a missing file does nothing, a bad vertex count reports and leaves no shape.
void load_vertex_list_shape(const char* path);

// The read-outs (each continues the line of the previous one with ", ").
void draw_energy_monitor();
void draw_acn_monitor();
void draw_rog_monitor();
void draw_edge_length_monitor();
void draw_fps_monitor();
void draw_ips_monitor();
void draw_euler_monitor();
// The texts of the read-outs, without drawing (tests and the drawers use them).
std::string acn_monitor_text();
std::string rog_monitor_text();
std::string edge_length_monitor_text();
std::string euler_monitor_text();

// A ring of 54 rate samples and its average, as the fps and ips read-outs keep them.
struct RateRing {
    double slots[54] = {};
    int index = 0;
    long last_time = 0;
    long average_time = 0;
    long last_count = 0;
};
// One sample at time t (ms) with the counted work since the last one (1 per frame for
// the frame rate); the average goes to *average when more than 555 ms passed since the
// last average. frames counts the drawings; below 58 the rate is still stabilizing
// (false) and the average time is reset.
bool sample_rate(RateRing& ring, long t, double per_sample, int frames, double* average);

// Registers `3dop`, `3doptions` and `set`.
void register_display_option_commands();

// No frames drawn since the last input.
void reset_frames_since_input();
