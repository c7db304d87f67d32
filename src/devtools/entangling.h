// The entangling exercise: knotted arcs from the "carc" constructor and numbered
// segmentations of them, with a running average of the valid segmentations.
#pragma once
#include <string>

namespace devtools {
extern double ent_tmax;
extern double ent_thin;
extern int ent_nvalid;
// The current segmentation, from 0 (the constructor is given it plus one).
extern int ent_current;
extern int ent_trials;
extern int ent_total;
extern std::string ent_strength;
// Given to the constructor as its first argument; from the settings file.
extern long long ent_constructor_key;
// The settings file was read at the first use of the command.
extern bool ent_settings_read;
}  // namespace devtools

// The construct line for the words after the command (placeholders replaced), or empty
// after the refusal of a word. May draw from the generator (".rand") and moves the
// current segmentation.
std::string entangling_construct_line(const char* const* words, int count);
// n = 1.23^(x - 1) x 102.2 rounded: the bead count of `-random x'.
int entangling_random_bead_count(double x);
// Back to the start-up values (the settings file is read again at the next use).
void reset_entangling_exercise();
