// The control panel as an Encapsulated PostScript picture (`panel psout`): the page's
// visible objects as calls of the procedures of the prolog "control_panel_header".
#pragma once

#include <optional>
#include <string>

// The text factor of the picture: a slider 10 units high gets text size 7 in the panel
// window of the usual size.
constexpr double kControlPanelEpsTextFactor = 0.77;

// The text size of a slider or radio item that high: half of the whole part of
// (height x factor / units per pixel - 6), truncated, 0 to 9.
int control_panel_eps_text_size(double box_height, double units_per_pixel);
// The buttons' own size: a third of their height in pixels of the usual panel, 3 to 9.
int control_panel_eps_button_text_size(double height);
// A slider value as the picture shows it ("  %6.4f" and so on).
std::string control_panel_eps_value_text(double v);

// The picture of the objects whose bottom edge lies between lo and hi (the panel's
// bottom and top when absent), in NAME (".eps" added; "cpanel" when absent).
void write_control_panel_picture(const char* name, std::optional<int> y0, std::optional<int> y1);
// Makes `panel psout` write it.
void install_control_panel_eps_writer();
