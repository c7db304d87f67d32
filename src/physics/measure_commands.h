// The measuring commands of the geometry set: angle, rog, sunny, length, thickness,
// othickness, ted, eqmeasure and cofm.
#pragma once

#include <string>

// The name of the last loaded knot file, which `eqmeasure` ends its line with. The
// knot-file layer fills this slot from its registration; empty means no name.
using LoadedFileNameSource = std::string (*)();
void set_loaded_file_name_source(LoadedFileNameSource source);

// Registers the command words above (called by register_geometry_commands).
void register_measure_commands();
