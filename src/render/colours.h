// Colour specifications.
#pragma once

// Reads a colour specification into 0..255 components; 0 (after a report) when invalid.
int parse_colour_spec(const char* spec, int* red, int* green, int* blue, int* alpha);
