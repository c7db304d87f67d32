// What the knot-file code keeps about the current link, as the rest of the program sees it.
#pragma once

#include <string>

namespace io {
// Iteration count read from a knot file's Iter section (0 after a plain load); the
// after-edit reset copies it into the parameter iteration and clears it.
extern int loaded_iteration_count;
}  // namespace io

// Prints the text without its surrounding white space, then a newline.
void print_trimmed_line(const char* text);

namespace io {
// Names of saved files, as the save command leaves them for `load`: the last one saved
// (empty for none), the ring of the last ten (slot recent_save_next - 1 - k, modulo 10,
// holds the name saved k saves back; empty slots are empty), the last day-series name
// ("__not_set" before any day save) and the prefix day names are loaded with.
extern std::string last_saved_file;
extern std::string recent_save_names[10];
extern int recent_save_next;
extern std::string last_day_save;
extern std::string day_load_prefix;
}  // namespace io

// Colours the components as a load does: nothing while the last VECT file gave its own
// colours; with auto-colour the hues are spread first (hincr 180 for one component,
// 360 / count otherwise, and dirty set); the automatic colouring is not forced.
void apply_auto_colour_after_load();
