// The PostScript writer: the view as an Encapsulated PostScript picture drawn by the
// painter's method. Every visible quad of the tubes becomes a flat fragment in page
// points with a depth key; the fragments are sorted from far to near and each becomes
// one line of PostScript. The writer draws the view twice through the "postscript"
// drawing set (once to measure, once to record); the curve styles (psmode 40 to 60)
// walk the bead chains instead.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "model/vector.h"

// One fragment. A negative component marks a marker fragment: -1 level marker (x[0] the
// level), -2 crossing (x[0], y[0] the point in the view frame, x[1] the angle on top,
// y[1] the angle below, x[2] the sign, y[2] the crossing number), -3 spin-plane corner,
// -4 cluster mark. Curve pieces keep the previous bead, the bead and the next bead in
// corners 0 to 2.
struct PostscriptFragment {
    double depth = 0.0;  // larger is nearer the viewer
    double x[4] = {}, y[4] = {};
    double shade[4] = {};
    float tube_angle = 0.0f;
    int32_t polygon = 0;
    int32_t piece_kind = 0;
    int32_t component = 0;
};

struct PostscriptWriterState {
    Point x_axis{1, 0, 0}, y_axis{0, 1, 0}, view_direction{0, 0, 1};
    double scale = 1.0, x0 = 0.0, y0 = 0.0, xoff = 0.0, yoff = 0.0;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    double x_range = 0, y_range = 0, max_range = 0;
    double box[4] = {};
    std::vector<PostscriptFragment> fragments;
    long index = 0;
    long capacity = 0;
    bool recording_array = false;  // a fragment array exists (a picture is being recorded)
    int pass = 0;                  // 0 measuring, 1 recording
    long quad_count = 0;
    double tube_angle = 0.0;
    int curve_kind = 1;
    long comparisons = 0;
    int idea = 0;
};

namespace exports {
extern PostscriptWriterState ps_state;
// Set while `pdfout` converts a picture: the writers print no success line.
extern int pdf_conversion_running;

// The older method's scratch file: while it is set and no fragment array exists, every
// fragment is written to it as one raw line.
extern FILE* ps_raw_file;
// The four-dimensional tools' spun surface: feeds its quads to record_postscript_quad
// (filled by the four-dimensional subsystem; null draws nothing).
extern void (*spun_surface_postscript_feeder)();

// The spin plane of the four-dimensional tools (centre, plane normal, axis direction);
// false, or a null slot, when there is none. Filled by the four-dimensional subsystem.
extern bool (*spin_plane_geometry)(Point* centre, Point* normal, Point* axis);
}  // namespace exports

// The end-of-quads hook of the "postscript" sets: the quad in the shared quad buffer.
void record_postscript_quad();
// The begin-quads hooks: the tube angle of psmode 11 at the first quad of each ring.
void postscript_begin_quad();
void broken_postscript_begin_quad();

// The 21 level markers (depth keys -3600 to 4400); appended when recording.
int add_level_markers(bool record);
// Crossings of the projected edges (only real edges: an open component has no edge from
// its last bead back to its first); appended as markers when recording.
int find_postscript_crossings(bool record);
// The four spin-plane corner lines (centre ± 4dw × normal, ± 4dw × axis, in the view
// frame), appended when recording; returns the count (0 without a spin plane).
int write_spin_plane_lines(bool record);
// Cluster marks (one per bead in a cluster), appended when recording; returns the count.
int write_cluster_lines(bool record);
// The raw line of one fragment in the form of the style (tube or curve styles).
void write_raw_fragment_line(FILE* file, const PostscriptFragment& f, int mode);
// Reads a raw line back; false for a line that is not one.
bool read_raw_fragment_line(const char* line, int mode, PostscriptFragment& f);
// The older method: the fragments go through a scratch file, sorted on disk.
void write_postscript_old_method(char* name, const char* style, const char* label);

// The curve pieces of psmode 40 to 60: measures the extent while measuring, appends
// pieces while recording; returns the piece count.
int generate_curve_pieces(bool record);

// Sorts the fragments far to near by depth key, stably (equal keys keep their order).
void sort_fragments_by_depth(std::vector<PostscriptFragment>& fragments);

// What a picture command gives after its file name: the style (word 2, "" when not
// given), the label (word 3) and word 2's value when there is a word 2.
struct PictureOptions {
    const char* style = "";
    const char* label = "";
    std::optional<double> second_number;
};
// Writes one picture. name is the command's first word (extended in place, room for
// kWordSlotSize characters; "psout" when empty).
void write_postscript_picture(char* name, const PictureOptions& options);

// The bead-and-cylinder picture (the cylinder or bead layer on): discs and cylinder
// pieces; a second word's value (when given) replaces the subdivision limit pssdl.
void write_bead_cylinder_picture(char* name, std::optional<double> second_number);

// The view frame from the view rotation's first two rows (single precision).
void set_postscript_view_frame();

// The extension rule: appends ext to name unless it already ends so (any case).
void append_extension_unless_present(char* name, size_t size, const char* ext);

// The patch pattern of psmode 5 (`pspattern`): "set" or new psM x psN dimensions make
// a grid of zeros; "pass" stops there; any other word lists the grid.
void patch_pattern(const char* word);
