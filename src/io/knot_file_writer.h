// Writing the current link as a sectioned knot file (the layout is in io/knot_file.h).
//
// Order: the header line, NAME, META, DNAL, IDEN, VIEW, Iter, Date, FRAC, WORM, BLOK,
// then per component comp, Attr, Mcyl, COLR, Twst, NAMC, the location section, TRIA,
// ATGC; then CELT, MASS, THOL and endf with four newlines. The sections of other
// subsystems come from the writer registries of io/knot_sections.h.
#pragma once

#include <cstdio>

// The save formats (values of `sformat`) written as sectioned files with a location
// section of io's own: 0 LOCF, 1 LOCS, 2 LOCC, 4 LOCI, 14 LOCD.
constexpr int kFormatLocf = 0;
constexpr int kFormatLocs = 1;
constexpr int kFormatLocc = 2;
constexpr int kFormatLoci = 4;
constexpr int kFormatLocd = 14;

// True for the formats of io's location sections and for the lattice format 21 when its
// component writer (CUBE) is registered.
bool sectioned_format_is_available(int format);

// Writes the whole file in the format's location layout. LOCI first moves the link so
// that bead 0 lies on the nearest lattice point. 1 when everything was written; 0 after
// a report when a section writer refused or the stream failed (what was written so far
// stays in the stream). The format must be available.
int write_knot_file(FILE* file, int format);
