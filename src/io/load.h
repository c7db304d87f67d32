// Loading links: the `load` command and the load worker other subsystems call.
#pragma once

#include <functional>

#include "core/commands.h"
#include "core/registry.h"

// Loads the link of a file.
// The mode says whether the file replaces the link, is added beside it (`load combine`)
// or is added and then joined to it as a direct sum of the two components (`load osum`). Names
// beginning with "&" lie in the preferences folder; "-", "|", "\" or "." (not "..")
// name a snapshot; "*", "*l", "*s", "*sD" name the last loaded or saved files; "/" and
// "/X" day-series names; a trailing "*" mirrors the loaded link in z.
// 1 on success (also when the file was handed to another command); 0 after a report,
// with the current link, its name and everything else as they were.
enum class LoadMode { replace, combine, direct_sum };
int load_command_worker(const char* name, LoadMode mode = LoadMode::replace);
// A knot file by name replacing the current link.
int load_knot_file_simple(const char* name);

// `load chrom FILE [SAMPLE [MAX [NA NC NG NT]]]`: a random walk through the letters a,
// c, g, t of a DNA sequence file, one step per letter along a tetrahedral direction
// weighted so that the walk does not drift; every SAMPLE-th position (102200 by
// default) becomes a bead of one open component that replaces the link. MAX (0: none)
// stops the walk; the four counts set the weights, otherwise the weights of the last
// walk are used and this file's counts set them for the next. 0 when the file cannot
// be opened.
int load_dna_letter_walk(const CommandArgs& args);
// `load sum FILE [P [Q]]`: the connected sum of component P of the current link and
// component Q of the file's link (a negative number: a component at random); a plain
// load when the link is empty. Every failure after the link was first changed puts the
// link back as it was (the snapshot ".L"). 1 on success.
int load_connected_sum(const CommandArgs& args);

// Files of other programs' formats that the load command hands on by the ending of
// the name (compared ignoring case, in registration order) once the file turned out
// not to be a knot file: the reader is given the name and does the whole load, and the
// load answers 1.
using LoadFormatReader = std::function<void(const char* file_name)>;
NamedRegistry<LoadFormatReader>& load_format_readers();
// Called by the load command once a file's link is in place and moved as the settings
// ask, before the reset after the edit (the tangle holders check theirs).
ListenerList<>& after_load_listeners();
// Called when a load replaces the link by beads that come from no knot file (the DNA
// letter walk): what refers to the old beads is dropped.
ListenerList<>& beads_replaced_listeners();
