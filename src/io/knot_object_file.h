// The knot object file: a knot object (any BKnot) in the container of the sectioned knot
// file, with a small set of sections.
//
// Read and written: NAME (the knot's name), META (one pair of its metadata map), comp
// (a new filament), Attr (its attribute word; bit 0 closes it at the end), COLR (its
// colour), the location sections LOCF, LOCS, LOCC, LOCI and LOCD (its points) and
// endf. Every other section is stepped over by the letter-case rule of the sectioned
// file, a stored command line (COMM) too: it never runs here. The reader builds the
// target only through the BKnot operations and never touches the bead store, so a file
// can fill a zoo cell or any other knot; a file written by `save` reads as a knot.
#pragma once

#include <cstdio>

class BKnot;
class Knot;

// Receives each message of the object reader as a text (one message per call, no
// newline; errors that the sectioned reader shares start with "!"). The default does
// nothing; the zoo installs its printer.
using KnotObjectMessageHook = void (*)(const char* text);
namespace io {
extern KnotObjectMessageHook knot_object_message_hook;
}  // namespace io
// The default hook.
void ignore_knot_object_message(const char* text);

// Fills the knot from an open stream standing at most 19 bytes before the header
// "Plexorum 1.0": the name is cleared, then every section is handed to the knot's
// building operations in file order. true only when "endf" was reached (after
// finish_filaments); on false the hook has the reason and the knot keeps what was read
// before it. The stream is not closed.
bool read_knot_object_file(FILE* file, BKnot& knot);

// Writes the knot: the header, NAME when it has a name, one META section per pair of its
// map in key order, then per filament comp, Attr (1 closed, 0 open), COLR and its
// vertices in the location section of the mode: 0 LOCF (single precision), 1 LOCD
// (double precision), 2 LOCS (16-bit offsets over the filament's box), 3 LOCC (byte
// steps; a filament without vertices gets none), 4 LOCI (integers, all points moved
// together so that the first lies on the nearest lattice point; the knot itself stays);
// then endf with four newlines. LOCS and LOCI report "!some vertices (%d) had locations
// moved significantly" for a filament whose points come back more than 0.01 away. Any
// other mode writes no filaments. A knot the mode's layout cannot hold (see
// location_layout_holds) is refused with "!coordinates out of the range of the %s
// format, nothing written" before anything is written. false then, or when the stream
// reports a write error.
bool write_knot_object_file(FILE* file, Knot& knot, int mode);
