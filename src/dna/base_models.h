// The base models of the fancy base-pair drawing: each a small program of matrix steps
// and atoms, read from a text file or taken from the current link, kept as a record
// and run when a window draws.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace dna {

struct BaseStep {
    // P push, p pop, a atom, r rotate (angle in degrees, axis), s scale, t translate.
    char op = 0;
    int atom = 0;
    double values[4] = {0, 0, 0, 0};
};
using BaseModel = std::vector<BaseStep>;

// Reserved by `dna base N`; model i draws the base of kind i.
extern std::vector<BaseModel> bp_bases;
constexpr int kMaxBaseLists = 108;

}  // namespace dna

// Reads a base model file: per line (its first 101 characters) by the first character,
// blank lines and "%" lines skipped; a line of another letter is reported as
// "!unrecognized command `%c'" and left out.
dna::BaseModel read_base_model(FILE* f);
// One atom per bead of every non-empty component, the atom of the component's index.
dna::BaseModel base_model_from_link();
// Draws the model (unbalanced pops are ignored; pushes left open are closed).
void draw_base_model(const dna::BaseModel& model);
// Draws atom index (nothing for an atom not defined).
void draw_atom(int index);
