// The control panel as an Encapsulated PostScript picture (`panel psout`).
#pragma once

#include <optional>

// Writes the visible objects of the page between the heights y0 and y1 (each may be
// absent, as may the name), through the writer the picture exports install; without
// one nothing is written.
void write_control_panel_eps(const char* name, std::optional<int> y0, std::optional<int> y1);
namespace ui {
extern void (*control_panel_eps_writer)(const char* name, std::optional<int> y0, std::optional<int> y1);
}  // namespace ui
