// Text knot formats: plain coordinate lists and VECT files.
#pragma once

#include <cstdio>

struct StagedLink;

// 1 after a VECT file with colours, 0 after one without; a load's colouring step is
// skipped while it is 1.
extern int vect_colours_given;

// Reads a plain-coordinate (or VECT) file from its start onto the staging; 1 on
// success, 0 after a report (the load then fails).
int read_plain_coordinates(FILE* file, StagedLink& link);

// Writes the link in the text format chosen by `sformat` (all but NEWSUD); 1 or 0.
int write_text_knot(FILE* file);
// Writes the link's lattice components as NEWSUD letters; 1 or 0.
int write_newsud(FILE* file);
