// Saving knots: the save command's settings and workers (a complete file is written through
// core/whole_file.h).
#pragma once

#include <initializer_list>
#include <span>

#include <cstdio>
#include <functional>
#include <string>

#include "core/commands.h"
#include "core/whole_file.h"  // write_file_whole

namespace io {
// The printf-style conversion of one coordinate in the plain-style text formats (at
// most 11 characters; default "%.15g").
extern std::string coordinate_format;

// The state of the save command's naming schemes (the ring of recent names and the
// last saved file are in io/knot_file_state.h).
// Set by `save -a`: the next save that writes its file appends to it.
extern bool append_next_save;
// The numbered series: a pattern with one integer conversion and the next index.
extern std::string numbered_save_format;
extern int numbered_save_index;
// The day series: the prefix (made from the date when first needed) and the counter of
// the next day name's letters.
extern std::string day_prefix;
extern int day_counter;
}  // namespace io

// The save worker over the words of `save`: the name word, the format word (an integer
// word is a format number unless format_by_name is set) and, for a numbered series,
// what follows. 1 when the command completed, 0 when nothing was saved.
int save_command_worker(std::span<const char* const> words, bool format_by_name = false);
int save_command_worker(std::initializer_list<const char*> words, bool format_by_name = false);
// Saves the link to the name in the format `sformat` gives, after the name rules of
// the file itself; with snap_first the link first moves onto the integer lattice (the
// formats int, iraw, cube and clk). 1 when the command completed, 0 when nothing was
// saved.
int save_knot_file(const char* name, bool snap_first = false);
// `osave FILE`: the raw memory image of the bead store (in graph mode the graph file).
int osave_worker(const char* name);

// The text a pattern with one integer conversion gives for the value ("%d.k", 3 gives
// "3.k"); "%%" stands for "%", and text that is no integer conversion is copied as it is.
std::string format_integer_pattern(const std::string& pattern, long long value);

// `save [-a | -c FORMAT] KNOT_FILE [FORMAT]`
DECLARE_COMMAND_HANDLER(save_command);
// `osave FILE`
DECLARE_COMMAND_HANDLER(osave_command);

// What a save run with savimprove 2 does when the link beats the energy record (the
// sound subsystem plays its success note); nothing while unset.
void set_record_beaten_action(void (*action)());
