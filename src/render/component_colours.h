// Component colours: the current colour function and the automatic colouring that
// spreads hues over the components.
#pragma once

// Hue in degrees, saturation, value to red, green, blue in 0..1 (each output may be
// null); returns the packed colour 0xAABBGGRR.
using ColourFunction = unsigned int (*)(double* red, double* green, double* blue, double hue,
                                        double saturation, double value);

// The colour function in force; hsv_to_rgb at start.
extern ColourFunction colour_function;

// Gives component i the colour of hue i x hincr + hstart (saturation, value) through
// colour_function. Without force nothing changes when the drawing layers use the
// components' own colours: scmode not 2 with a tube layer (0x1, 0x8, 0x800000) on,
// or, when the tube colouring is automatic, ccmode not 2 with a cylinder layer (0x2,
// 0x8) on.
void auto_colour_components(int force);
