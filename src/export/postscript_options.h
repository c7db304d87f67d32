// The settings of every PostScript picture (`psoption`): the page and its page box, the
// picture's bounding-box mode, the number format, the label font, the file extension,
// the patch procedure's name, a fixed extent, the texture, the clip, eoclip and frame
// paths, the fancy background and the tangle-holder circles; and the routines that
// write the page-layout pieces of a picture.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/commands.h"
#include "model/vector.h"

// One entry of the page-size file: NAME WIDTH HEIGHT, the dimensions as written and in
// PostScript points.
struct PageSizeEntry {
    std::string name;
    std::string width_text;
    std::string height_text;
    double width = 0.0;
    double height = 0.0;
};

enum PictureBoxMode { kBoxSquare = 0, kBoxFullpage = 1, kBoxSmallest = 2 };
enum ClipPathKind { kClipOff = 0, kClipPath = 2, kClipCircle = 3 };
enum ClipPathIndex { kClipIndex = 0, kFrameIndex = 1, kEoclipIndex = 2 };

// A clip, eoclip or frame path: a circle, or a snapshot of the link's beads taken when
// the path was set, one sub-path per component.
struct PostscriptClipPath {
    int kind = kClipOff;
    double radius = 0.0;  // circles: radius in link units (single precision)
    Point centre{};
    int count = 0;               // sub-paths
    std::vector<Point> points;   // every sub-path's points, one after another
    std::vector<Point> colours;  // frame: stroke colour per sub-path
    std::vector<double> widths;  // frame: line width per sub-path, link units
    std::vector<int> point_counts;
    void clear();
};

// Fancy background bits.
enum FancyBits { kFancyKnot = 1, kFancyFill = 2, kFancyEofill = 4, kFancyCircle = 8, kFancyBbox = 16 };

struct PostscriptOptions {
    std::string page_name = "letter";
    double page_width = 612.0, page_height = 792.0;
    int page_box[4] = {36, 126, 576, 666};  // llx lly urx ury
    int bbox_mode = kBoxSquare;
    std::string point_format = "%.2f";       // one number
    std::string pair_format = "%.2f %.2f ";  // the format twice, each with a blank
    std::string font = "/Helvetica";
    std::string extension = ".eps";
    std::string xxx = "c fc bd";
    std::string texture = "psout.pgm";
    bool has_phantom = false;
    std::string phantom;
    bool has_arrows = false;
    std::string arrows;
    bool name_label = false;
    std::string patchname = "Patch";

    int fancy_bits = kFancyKnot;
    Point fill_colour{1, 0, 0}, eofill_colour{0, 1, 0}, circle_colour{0, 0, 0};
    Point bbox_colour{-1, 0, 0}, obbox_colour{0, 0, 0};
    double circle_factor = 1.02, circle_offset = 1.02;

    PostscriptClipPath paths[3];

    bool tholders_on = false;
    std::vector<Point> tholder_colours{{0, 0, 0}};
    std::vector<Point> tholder_fills{{2, 0, 0}};
    std::vector<double> tholder_widths{0.22};
    std::vector<double> tholder_dashes{0.0};
    std::vector<double> tholder_scales{1.0};
    bool tholder_fill_valid = false;
};

namespace exports {
extern PostscriptOptions ps_options;
// The page sizes of the page-size file, in file order (read once per run).
extern std::vector<PageSizeEntry> page_sizes;
}  // namespace exports

// A dimension: a number with an optional unit mm, in, cm or ft (any case), in points.
// Errors are reported and give 0.
double parse_dimension(const char* text);
// Reads page-size lines (NAME WIDTH HEIGHT; "%" starts a comment line; lines of fewer
// than three words are skipped) from the text and appends them to the list.
void read_page_size_text(const std::string& text, std::vector<PageSizeEntry>& out);
// Sets the page and its page box; a zero width or height is refused (false).
bool set_page_size(double width, double height);
// True when the text is a single number conversion %[flags][width][.precision]f|e|g
// (width and precision of at most two digits), possibly with plain characters around it.
bool is_safe_number_format(const char* text);

// Rounded half away from zero, kept inside the range of int.
int round_half_away(double v);

// The defaults; run at start-up and by every reset. The first call reads the page sizes.
void reset_postscript_options();
// True when the style word of a picture command abbreviates "broken".
bool is_broken_style_word(const char* word);

// The picture box by mode from the scale, the x and y ranges and the page centre.
void compute_picture_bounding_box(double scale, double x_range, double y_range, double cx, double cy,
                                  double box[4]);

// The page-layout pieces of a picture (the prolog defines toPS and psScale).
void write_clip_path(FILE* f, int which);
void write_background(FILE* f);
void write_tangle_holder_fills(FILE* f);
void write_tangle_holder_outlines(FILE* f);
void write_name_label(FILE* f, double llx, double lly, double urx);

// A PostScript string body: \, ( and ) escaped, other control characters as octal.
std::string escape_postscript_string(const char* text);
// True for a PostScript name: "/" then one or more characters that are not blanks,
// delimiters (()<>[]{}/%) or control characters. With slash false the "/" is not
// expected.
bool is_postscript_name(const char* text, bool slash);

DECLARE_COMMAND_HANDLER(psoption_command);
