// The text of an EPS picture: header comments, descriptive comments, the definitions of
// each drawing style (psmode), the coordinate conversion, the data lines of the sorted
// fragments and the end of the page.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "export/postscript_writer.h"

// The header comments; the box is the picture box rounded half away from zero.
void write_eps_header(FILE* f, const char* title, int llx, int lly, int urx, int ury);
// The whole document of the writer state's picture. False after a report when a part of
// it is missing (a prolog file that cannot be read).
bool write_eps_document(FILE* f, const char* name, const char* style, const char* label);
// With a catalogue knot's name label set: the knot numbers, then the report that
// numbering pictures is no longer offered.
void show_removed_knot_numbering();
// Copies a prolog of the home folder (resource/NAME); false after a report when it
// cannot be read.
bool copy_postscript_prolog(FILE* f, const char* name);
// The header, the descriptive comments and the style definitions. mode_out is the style
// the data lines use (100 for an alternate idea, whose number goes to idea_out).
bool write_eps_definitions(FILE* f, const char* name, const char* style, const char* label, int& mode_out,
                           int& idea_out);
// The document of the older method, whose data lines come from the sorted raw lines.
bool write_old_method_document(FILE* f, FILE* sorted, const char* name, const char* style, const char* label);
// The conversion block (scale and offsets, toPS).
void write_coordinate_conversion(FILE* f);

// The hex image strings of one triangle with corner shades a, b, c on the psM x psN
// grid: grey samples trunc(v * 253) & 255, two hex digits each.
void append_grey_patch_image(std::string& out, double a, double b, double c, int m, int n, bool space_after);
void append_colour_patch_image(std::string& out, double a, double b, double c, int m, int n, double hue,
                               bool space_after);

// Loads the raw PGM texture of psmode 30; false after a report.
bool read_pgm_texture();

// The number pair of the point format ("%.2f %.2f " by default) appended to out; the
// default form is written with std::to_chars.
void append_point_pair(std::string& out, double x, double y);
