// Component colours: the current colour function, the automatic colouring that
// spreads hues over the components, and the `colour` command.
#pragma once
#include "core/commands.h"

// Hue in degrees, saturation, value to red, green, blue in 0..1 (each output may be
// null); returns the packed colour 0xAABBGGRR.
using ColourFunction = unsigned int (*)(double* red, double* green, double* blue, double hue,
                                        double saturation, double value);

namespace render {
// The colour function in force; hsv_to_rgb at start.
extern ColourFunction colour_function;
}  // namespace render

// Gives component i the colour of hue i x hincr + hstart (saturation, value) through
// colour_function. Without force nothing changes when the drawing layers use the
// components' own colours: scmode not 2 with a tube layer (0x1, 0x8, 0x800000) on,
// or, when the tube colouring is automatic, ccmode not 2 with a cylinder layer (0x2,
// 0x8) on.
void auto_colour_components(int force);
// Spreads the hues over the components: hincr becomes 180 for one component and
// 360 / count otherwise, the components are coloured automatically (not forced) and
// dirty is set. Nothing with no components.
void spread_component_hues();

// Spreads the hues over the components: hincr becomes 180 for one component and
// 360 / count otherwise, the components are coloured automatically (not forced) and
// dirty is set. Nothing with no components.
void spread_component_hues();

// `colour` (also `color`): names, the database, the colour chart and the colours of
// components; every other form goes to set_component_colours.
DECLARE_COMMAND_HANDLER(colour_command);

// The colouring forms of `colour`:
//   (none) | N | last          print component colours (recoloured first when automatic)
//   init | auto | on | off     recolour, spread hues, own colours on or off
//   N|last|all SPEC            a colour specification for one or every component
//   N M SPEC                   the same for components min(N, M) .. max(N, M)
//   N|last|all U V W           integers: RGB 0..255; otherwise hue, saturation, value
//   N M U V W                  the same for a range
// Setting a colour switches the colouring mode to own colours (4): ccmode while plain
// cylinders (mode bit 0x2) are drawn, else scmode. Ranges are clipped to the table.
// Gives the name a colour specification stood for ("random" becomes the name drawn),
// or "" for the other forms.
std::string set_component_colours(const CommandArgs& args);

// The colour chart: every distinct database colour as a labelled, clickable block in
// an RGB cube; a click runs the alias ~clickOnColour with R G B NAME.
void build_colour_chooser_scene();
