// Information on the current link and its names: `info`, `name`, `coords`, `ca` and the
// withdrawn `nload`.
#pragma once

#include <span>

#include <cstdio>

#include "core/commands.h"

// Writes the link summary. A mode word that is a non-empty prefix of "short" gives the
// one-line form, anything else (also null or empty) the long form, each line of which
// begins with the prefix. The text goes through the print routine when out is standard
// output (or null), otherwise into out. The out arguments, when not null, receive the x
// and y of the centre of mass and the largest distance R of a bead from it. While data
// recording is on, the box volume goes to the slot V and R to the slot R.
void info_command_worker(const char* mode, FILE* out, const char* prefix, double* centre_x = nullptr,
                         double* centre_y = nullptr, double* radius = nullptr);

// The work of `name` with the words after it: none lists the names; one names the link
// ("reset" or "init" removes the link's name and every component name); two name a
// component (or `auto PREFIX` every one); more print the usage.
void name_command_worker(std::span<const char* const> words);

// Replaces the link's name with a copy of text (null: no name).
void set_knot_name(const char* text);

namespace io {
// Called after component names change, to refresh the component rows of the control
// panel; nothing until the panel installs it.
extern void (*component_names_changed)();
}  // namespace io

// The picture writer of `nload` (the PostScript writer installs it): writes the current
// link to the named file. Until it is installed `nload` writes no picture.
using PictureWriter = void (*)(const char* file_name);
namespace io {
extern PictureWriter nload_picture_writer;

// The file-name letter of the next `nload` picture: "a" at start, set back by `nload new`.
extern char psout_letter;
}  // namespace io

DECLARE_COMMAND_HANDLER(info_command);
DECLARE_COMMAND_HANDLER(name_command);
DECLARE_COMMAND_HANDLER(coords_command);
DECLARE_COMMAND_HANDLER(ca_command);
DECLARE_COMMAND_HANDLER(nload_command);
