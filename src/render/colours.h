// The colour database, colour specifications and the HSV/RGB conversions.
//
// Packed colours are one 32-bit value 0xAABBGGRR: red in the low byte, then green,
// blue, alpha in the high byte.
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

struct Point;

// ---- the colour database (colours.txt of the resource folder, read on first use)

// One named colour. `name` is the display name: the words of the name as written in
// the file, joined without separators; channels are 0..255.
struct ColourEntry {
    std::string name;
    int red = 0, green = 0, blue = 0;
};

namespace render {
// Key (the display name in lower case) to entry.
extern std::unordered_map<std::string, ColourEntry> colour_name_map;
// Packed colour (alpha 0xff) to the display names of that colour, in file order.
extern std::unordered_map<unsigned int, std::vector<std::string>> colour_value_map;
// The display name of the first entry of each distinct colour, in file order.
extern std::vector<std::string> colour_name_list;
// The default database is tried once per run; loaded after a successful reading.
extern bool colour_database_tried;
extern bool colour_database_loaded;
}  // namespace render

// The first call reads colours.txt of the resource folder (reporting "!colours database
// is missing or corrupted" when it cannot); later calls only answer whether a database
// is loaded.
bool load_colour_database();
// Reads NAME (".txt" appended when missing) of the resource folder in place of the
// database; true on success. The default database is tried first.
bool load_colour_database_file(const char* name);
// Reads a database file (".txt" appended when missing). The tables are replaced only
// when the whole file is good; a bad line or a repeated name reports and returns false
// with the tables as they were.
bool read_colour_database(const char* path);

// Looks a colour name up in the loaded tables: case and blanks between words do not
// count. The text "random" draws a display name uniformly from colour_name_list; the
// name found (the drawn one for "random", else the text) is stored in *name when given,
// for the caller to show or copy in place of its text.
bool lookup_colour_name(const char* text, int* red, int* green, int* blue, std::string* name = nullptr);
// lookup_colour_name with the database loaded first; reports "!colour `%s' not found".
// At verbose above 1 prints the other specifications of the colour.
bool find_colour_name(const char* text, int* red, int* green, int* blue, std::string* name = nullptr);
// A display name drawn uniformly from the database ("unknown" without one). At verbose
// above 2 prints "`WORD', COUNT" for the calling command's word and argument count.
std::string random_colour_name(const char* caller_word = "", int caller_count = 0);
// The display name of the database colour closest to (red, green, blue) in 0..1,
// the first in file order among equally close ones; "unknown" without a database,
// "none" for an empty one.
std::string nearest_colour_name(double red, double green, double blue);
// Prints "R G B NAME" for every distinct colour, in file order.
void list_colour_database();

// ---- colour specifications

// Reads a colour specification: a decimal integer (0xBBGGRR), "#" or "x" with 3, 4, 6
// or 8 hexadecimal digits ("r" a random digit; "#" reads red first, "x" blue first),
// "rgb:R/G/B", "rgba:R/G/B/A" (reals 0..1), "hsv:H/S/V", "rgbi:R/G/B" (0..255), or a
// colour name. Channels are kept in range: integers 0..255, reals 0..1, alpha likewise.
// Every output may be null and is written only on success; *name receives the text
// with a drawn name in place of "random". Returns 0 after a report when the text is
// not a colour.
int parse_colour_spec(const char* spec, int* red, int* green, int* blue, int* alpha,
                      double* real_red = nullptr, double* real_green = nullptr, double* real_blue = nullptr,
                      unsigned int* packed = nullptr, std::string* name = nullptr);
// The reals of a specification in x, y, z.
bool parse_colour_spec_to_point(const char* spec, Point* out);
// The integer channels and the reals of a specification.
bool parse_colour_spec_rgb_ints(const char* spec, int* red, int* green, int* blue, double* real_red,
                                double* real_green, double* real_blue);

// ---- conversions

namespace render {
// Saturation multiplier of hsv_to_rgb (1.0; the anaglyph materials lower it).
extern double anaglyph_saturation_factor;
// The same variable under the name the materials use.
extern double& hsv_saturation_factor;
}  // namespace render

// HSV to red, green, blue in 0..1 (hue in degrees, any value; value clamped to 0..1,
// saturation multiplied by anaglyph_saturation_factor and kept at most 1). Each output
// may be null. Returns the packed colour 0xffBBGGRR, channels truncated toward zero.
unsigned int hsv_to_rgb(double* red, double* green, double* blue, double hue, double saturation,
                        double value);
// RGB (0..1) to hue in degrees [0, 360), saturation and value.
void rgb_to_hsv(double* hue, double* saturation, double* value, double red, double green, double blue);
// The three low bytes of a packed colour divided by 255 (alpha ignored).
void unpack_colour(unsigned int packed, double* red, double* green, double* blue);

// The current GL colour and the clear colour from a packed colour (nothing without
// graphics).
void set_gl_colour_packed(unsigned int packed);
void set_clear_colour(unsigned int packed);
