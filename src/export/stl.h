// Stereolithography (STL) files of the smooth tube surface, for 3-D printing: every
// tube quad becomes two triangles, shifted into the positive octant and scaled. ASCII,
// binary, or binary with a 15-bit colour per facet. Command `stlout`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/vector.h"

enum StlFlavour { kStlAscii = 1, kStlBinary = 2, kStlColour = 4 };
enum StlOrdering { kStlClockwise = 1, kStlCounterClockwise = 2 };

namespace exports {
// The settings (`reset` puts back the defaults ASCII, CCW, scale 1, margin 0.5); the
// Export panel edits the same four.
extern int stl_flavour;
extern int stl_ordering;
extern double stl_scale;
extern double stl_margin;  // model units between the link's box and the STL origin
// The Export panel's "Show StL" toggle of the space bounds; cleared by reset.
extern int stl_show_bounds;

// State of the running export: the model point that maps to the STL origin, the
// componentwise range of the written vertices, and the facets written.
extern Point stl_origin;
extern Point stl_min;
extern Point stl_max;
extern int stl_facets;
}  // namespace exports

// Sizes of the binary layout: the header, the facet count, and one facet record
// (normal, three vertices as 32-bit floats, a 16-bit attribute), all little-endian.
constexpr int kStlHeaderSize = 80;
constexpr int kStlFacetRecordSize = 50;

void reset_stl_options();

// The 80 header bytes for TEXT: the text (cut at 80 bytes) over 79 newlines and a
// form feed; carriage returns and NULs become newlines.
std::string stl_header_bytes(const std::string& text);
// The colour attribute 0x8000 | R << 10 | G << 5 | B, each channel in 0..1 times 31
// rounded half away from zero (clamped to 0..31).
uint16_t stl_colour_attribute(double red, double green, double blue);
// The 50-byte record of one facet.
void encode_stl_facet(unsigned char out[kStlFacetRecordSize], const Point& normal, const Point& a,
                      const Point& b, const Point& c, uint16_t attribute);

// The end-quads writer of the "StL" set: the quad of the shared quad buffer, scaled
// about stl_origin, as two facets with outward normals, their corners counter-clockwise
// seen from outside for CCW ordering and clockwise for CW.
void write_stl_quad();

// `stlout [FILE [SCALE [MARGIN]]]`: the export ("knot" when no file is given); a scale
// or margin given becomes the setting.
void write_stl_file(const char* file_word, std::optional<double> scale = std::nullopt,
                    std::optional<double> margin = std::nullopt);

// Adds the "StL" set to the drawing-set registry and registers `stlout`.
void register_stl_commands();
