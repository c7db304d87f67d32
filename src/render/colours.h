// Colour specifications and the HSV conversions.
#pragma once

// Reads a colour specification into 0..255 components; 0 (after a report) when invalid.
int parse_colour_spec(const char* spec, int* red, int* green, int* blue, int* alpha);

// Saturation multiplier of hsv_to_rgb (1.0; the anaglyph materials lower it).
extern double hsv_saturation_factor;

// HSV to red, green, blue in 0..1 (hue in degrees, any sign; value clamped to 0..1,
// saturation multiplied by hsv_saturation_factor and kept at most 1). Each output may
// be null. Returns the packed colour 0xffBBGGRR, channels truncated toward zero.
unsigned int hsv_to_rgb(double* red, double* green, double* blue, double hue, double saturation,
                        double value);
