// The diagram constructor's own work: from the DT code of a knot to the PD code of a planar
// diagram that realises it.
#pragma once

#include <string>
#include <vector>

#include "catalogue_table.h"

// The most crossings the constructor takes, the most whose diagram it searches (the search
// turns the crossings one after another and leaves a branch as soon as the crossings turned
// so far cannot be planar), and the most whose every map the plain walk tries (2^21 maps at
// 22 crossings).
constexpr int kMaxDtCrossings = 200;
constexpr int kMaxSearchedCrossings = 60;
constexpr int kMaxWalkedCrossings = 22;

// The code's numbers from its words: one even number per crossing, the absolute values
// 2, 4, ..., 2n each once. False with a message otherwise.
bool parse_dt_words(const std::vector<std::string>& words, std::vector<int>& dt, std::string& error);

// SnapPy's letter form of a one-component code ("cacBCA.001": crossings, components, the
// crossings of the component, then a letter per crossing, upper case negative; what follows
// "." is ignored). False with a message when it is not of that form.
bool parse_dt_letters(const std::string& text, std::vector<int>& dt, std::string& error);

// A PD code (a, b, c, d: a the incoming under edge, then counter-clockwise) whose diagram has
// the DT code: crossing i pairs visits 2i - 1 and |dt[i - 1]|, the even visit under when its
// number is positive; edge e runs from visit e to visit e + 1. False with a message when no
// planar diagram realises the code.
// The reason dt_to_pd gives for a code of no planar diagram.
constexpr const char* kNotRealisable = "no planar diagram realises the code";
// The turns are those of the first planar map in Gray-code order of the crossings' turns
// (crossing 1 the lowest bit); every_map finds it by trying every map in that order (the
// tests' reference).
bool dt_to_pd(const std::vector<int>& dt, std::vector<PdCrossing>& pd, std::string& error,
              bool every_map = false);
