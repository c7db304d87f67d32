// Text knot formats: plain coordinate lists and VECT files read onto a staging, and the
// text formats written from the current link for other programs.
//
// Plain coordinates: one bead per line, three numbers; a line holding no digit before
// its first letter, "%" or end is a text line and ends the component. The characters
// tab ( ) , < > [ ] { } count as blanks, so (1, 2, 3) and [1,2,3] read as 1 2 3. An
// optional first line holding one unsigned integer alone gives the bead count to read.
// Text lines "% open" and "% closed" set whether the following components are open,
// "% cyl-rad R" the tube radius; lines beginning with "Comp" (as format 16 writes them)
// are shown and say open or closed by their last word. A first line beginning with
// "VECT" makes the file a VECT file.
#pragma once

#include <cstdio>

struct StagedLink;

namespace io {
// 1 after a VECT file with colours, 0 after one without; a load's colouring step is
// skipped while it is 1. Only the VECT reader changes it, when its file is committed.
extern int vect_colours_given;
}  // namespace io

// Reads a plain-coordinate (or VECT) file from its start onto the staging, adding its
// components after those the staging holds. 1 on success; 0 after a report (or, for a
// file without beads, without one), the load then failing. Nothing outside the staging
// changes while reading: the tube radius of "% cyl-rad" and the VECT colour flag are
// queued as installers of the staging and take effect at its commit.
int read_plain_coordinates(FILE* file, StagedLink& link);
// Reads a VECT file, the stream standing after its "VECT" line, onto the staging: the
// counts of polylines, vertices and colours, the polylines' vertex counts (negative for
// closed ones), their colour counts (0 or 1), the vertex lines and the colour lines.
// 1 on success, 0 after a report.
int read_vect(FILE* file, StagedLink& link);
// Reads the next VECT data line into the buffer: lines are cut at the first "#",
// carriage return or newline, tabs become blanks, and lines without a digit before the
// cut are skipped. 1 when a data line was read, 0 at end of file.
int read_vect_data_line(char* buffer, int size, FILE* file);

// Reads a NEWSUD word (as write_newsud writes it) from its start onto the staging,
// adding its components after those the staging holds. The walk starts at the origin;
// a capital letter N E W S U D is one unit step along +y +x -x -y +z -z and draws an
// edge, a small letter steps the same way without drawing and ends the component. A
// component whose walk comes back to its start is closed (the start then appears
// once), else open. White space is skipped. 1 on success; 0 after a report ("!not a
// NEWS string" for any other character, "!too short of a NEWS string" without a step),
// the load then failing.
int read_newsud(FILE* file, StagedLink& link);

// True for the save formats that write_text_knot writes.
bool is_text_format(int format);
// Writes the link in the text format chosen by `sformat` (3, 5, 6, 10, 12, 13, 15, 16,
// 17, 19, 20, 22 or 100), the plain-style ones with coordinate_format (io/save.h) for
// each coordinate. 1 when written; 0 after a report when the format does not suit the
// link (formats 5 and 17 need exactly one component) or is no text format, nothing
// then being written. Write errors are the caller's to find in the stream's error
// flag (write_file_whole reports them).
int write_text_knot(FILE* file);
// Writes the link as NEWSUD letters: per component the lower-case jump letters from the
// previous component's end, then one capital letter per unit lattice step, and a final
// newline. 1 when written; 0 after a report, nothing written, when a step is zero or no
// unit step along an axis. Write errors as for write_text_knot.
int write_newsud(FILE* file);
