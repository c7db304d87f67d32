// The base-pair triads as the `dna` command sets and shows them.
#pragma once

#include <string>
#include <vector>

#include "model/vector.h"

namespace dna {

// The plain base-pair box spans -2 to +2 times each dimension.
extern Point bp_box_dimensions;
extern double bp_triad_scale;
// On: the base models are drawn; off: boxes with axes.
extern int bp_fancy_drawing;
extern int bp_atom_shape;
// Index into kDnaVoices.
extern int bp_voice;

// An atom as defined: its shape, size and colour (kept as a record, drawn when a
// window draws; defined 0 until `dna atom INDEX ...` gives it).
struct AtomRecord {
    int defined = 0;
    int shape = 0;
    double size = 0;
    Point colour;
};
extern std::vector<AtomRecord> bp_atoms;

constexpr int kMaxAtomLists = 108;
constexpr const char* kDnaVoices[] = {"Pipe Organ", "Good News", "Bad News", "Cellos", "Bells"};

}  // namespace dna

// Sets the atom shape to 0 and the triad scale to 5/17 (the `reset' step).
void reset_bptriad_display();
// Letters from a word used cyclically over every bead (ATGC in either case or the
// digits 0 to 3); false (after a report, nothing changed) for an empty word or
// another character.
bool assign_base_sequence(const std::string& word);
// Random letters and random triads for every bead.
void randomize_base_pairs();
// The same triad at every bead: w along the direction (the standard frame when null).
void set_world_triads(const Point* direction);
// Triads transported along every component, turned by angle (radians) per bead.
void transport_bptriads(double angle);
// The base letters of every component as labels over the view (after the home script
// "bp-txt.pxs"); nothing without a letter table.
void show_sequence_labels();
