/*
 * Turns colour text into channels and packed values, converts between RGB and HSV, and hands
 * packed colours to GL. Specifications enter through parse_colour_spec, which picks a form by the
 * leading characters and leaves everything else to the name tables, loaded from disk on first
 * need. Three shared tables hold the database: the name map is the authority for channels, while
 * the other two store display names that lead back into it through their lower-case form. They are
 * replaced together, and only after a complete reading. The HSV conversion also depends on a
 * shared saturation factor, so its results change when a caller alters that.
 */
#include "render/colours.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/home.h"
#include "core/output.h"
#include "core/parameters.h"
#include "core/random.h"
#include "core/runtime.h"
#include "core/strings.h"
#include "model/vector.h"

using namespace render;

namespace render {
std::unordered_map<std::string, ColourEntry> colour_name_map;
std::unordered_map<unsigned int, std::vector<std::string>> colour_value_map;
std::vector<std::string> colour_name_list;
bool colour_database_tried = false;
bool colour_database_loaded = false;

double anaglyph_saturation_factor = 1.0;
double& hsv_saturation_factor = anaglyph_saturation_factor;
}  // namespace render

// The channels are shifted without masking, so each must already lie in 0..255; a larger or
// negative one would spill into its neighbours. For example (255, 128, 0, 255) packs to
// 0xff0080ff.
static unsigned int pack_rgba(int red, int green, int blue, int alpha) {
    return (unsigned int)alpha << 24 | (unsigned int)blue << 16 | (unsigned int)green << 8 |
           (unsigned int)red;
}

static int clamp_channel(long long c) { return (int)std::clamp<long long>(c, 0, 255); }

// A value that is not a number fails both comparisons and comes back unchanged, so callers must
// pass finite reals; read_slash_reals refuses the others before they get here.
static double clamp_unit(double x) { return x < 0 ? 0 : x > 1 ? 1 : x; }

// ---------------------------------------------------------------------------
// Reading the database

// Words of a line, split at blanks only (a tab belongs to its word).
static std::vector<std::string> blank_separated_words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') i++;
        size_t start = i;
        while (i < line.size() && line[i] != ' ') i++;
        // Blanks at the end of a line leave start equal to i, so no empty word is stored and
        // callers may read the first character of every word. A line separated by tabs alone
        // counts as a single word, which read_colour_database then skips.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The leading integer of a word (optional sign, digits, anything after ignored), kept
// within 0..255; false when the word does not begin with one.
static bool leading_channel(const std::string& word, int* out) {
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
    // A sign with no digit after it fails here and leaves *out untouched. Otherwise "-5" gives 0,
    // "300" gives 255 and "12abc" gives 12.
    if (i >= word.size() || word[i] < '0' || word[i] > '9') return false;
    long long value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; i++) {
        value = value * 10 + (word[i] - '0');
        if (value > 100000) value = 100000;  // anything this large is 255 anyway
    }
    *out = clamp_channel(negative ? -value : value);
    return true;
}

// Builds the lookup key by joining the words from `first` on, so "Light Blue" becomes "lightblue".
// The key must equal the lower-case form of the display name, because the other functions get back
// to an entry with lowercase_string(display name) and at(), which throws when the key is absent.
static std::string key_of_words(const std::vector<std::string>& words, size_t first) {
    std::string key;
    for (size_t k = first; k < words.size(); k++) key += lowercase_string(words[k]);
    return key;
}

bool read_colour_database(const char* path) {
    std::string file_name = path;
    // The length is tested first because size() - 4 would wrap around for a shorter name.
    if (file_name.size() < 4 || file_name.compare(file_name.size() - 4, 4, ".txt") != 0) file_name += ".txt";
    std::ifstream in(file_name);
    if (!in) {
        report_formatted("couldn't open file `%s'", file_name.c_str());
        return false;
    }
    // Built aside and swapped in at the end: a bad file leaves the database in use whole.
    std::unordered_map<std::string, ColourEntry> names;
    std::unordered_map<unsigned int, std::vector<std::string>> values;
    std::vector<std::string> list;
    names.max_load_factor(1);
    values.max_load_factor(1);
    int entry_number = 1;
    std::string line;
    while (std::getline(in, line)) {
        // Files with CR LF line ends would otherwise keep the carriage return in the last word of
        // the name, and a lookup of the plain name would fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::vector<std::string> words = blank_separated_words(line);
        // Fewer than two words cannot hold both a colour and a name; this also drops blank lines,
        // so words[0] exists when its first character is tested.
        if (words.size() < 2 || words[0][0] == '%') continue;
        ColourEntry entry;
        size_t name_start;
        if (words[0][0] == '#') {
            // A word beginning with "#" goes to the hexadecimal reader and never to the name
            // lookup, so reading the database cannot call itself again through
            // load_colour_database.
            if (!parse_colour_spec(words[0].c_str(), &entry.red, &entry.green, &entry.blue, nullptr))
                return false;
            name_start = 1;
        } else {
            // Three channels and at least one word of name are needed here; the "#" form gets by
            // with the two words already ensured above.
            if (words.size() < 4) return false;
            if (!leading_channel(words[0], &entry.red) || !leading_channel(words[1], &entry.green) ||
                !leading_channel(words[2], &entry.blue))
                return false;
            name_start = 3;
        }
        for (size_t k = name_start; k < words.size(); k++) entry.name += words[k];
        const std::string key = key_of_words(words, name_start);
        // The test uses the key, so names that differ only in case or in blanks between words
        // count as repeated and end the reading.
        if (names.count(key)) {
            report_printf("colour `%s' already seen (line %d)", entry.name.c_str(), entry_number);
            return false;
        }
        const unsigned int packed = pack_rgba(entry.red, entry.green, entry.blue, 255);
        // try_emplace reports `added` only for the first name of a colour. If "gray" and then
        // "grey" carry the same channels, the list receives "gray" alone, while the value map
        // keeps both in that order.
        auto [slot, added] = values.try_emplace(packed);
        if (added) list.push_back(entry.name);
        slot->second.push_back(entry.name);
        // The entry is moved away here, so every use of entry.name has to come before this line.
        names.emplace(key, std::move(entry));
        entry_number++;
    }
    // The three tables refer to each other by name and must change together. The former contents
    // are destroyed on return, so references to entries or names taken before a reading do not
    // survive it.
    colour_name_map.swap(names);
    colour_value_map.swap(values);
    colour_name_list.swap(list);
    if (prm::verbose >= 4) {
        // In file order, so the listing is the same on every run.
        char text[64];
        for (const std::string& first : colour_name_list) {
            const ColourEntry& e = colour_name_map.at(lowercase_string(first));
            snprintf(text, sizeof text, "%x\n", pack_rgba(e.red, e.green, e.blue, 255));
            write_text(stdout, text);
            for (const std::string& name : colour_value_map.at(pack_rgba(e.red, e.green, e.blue, 255))) {
                write_text(stdout, name.c_str());
                write_text(stdout, " ");
            }
            write_text(stdout, "\n");
        }
        snprintf(text, sizeof text, "size is %zu\n", colour_value_map.size());
        write_text(stdout, text);
    }
    return true;
}

bool load_colour_database() {
    if (!colour_database_tried) {
        // Set before the attempt, so a failed reading is reported once and not tried again at each
        // colour lookup.
        colour_database_tried = true;
        const std::string path = core::resource_folder + "/colours.txt";
        if (read_colour_database(path.c_str()))
            colour_database_loaded = true;
        else
            report_message("!colours database is missing or corrupted");
    }
    return colour_database_loaded;
}

bool load_colour_database_file(const char* name) {
    // Trying the default first uses up its single attempt. Without this, the first later call of
    // load_colour_database would read the default file and replace the tables loaded here.
    load_colour_database();
    const std::string path = core::resource_folder + "/" + name;
    if (!read_colour_database(path.c_str())) return false;
    colour_database_loaded = true;
    return true;
}

// ---------------------------------------------------------------------------
// Names

bool lookup_colour_name(const char* text, int* red, int* green, int* blue, std::string* name) {
    std::string chosen = text;
    // Only the exact text "random" draws; "Random" is looked up as an ordinary name. The index
    // requires random_integer to stay below its upper bound, and the empty list is refused
    // beforehand because there would be nothing to draw.
    if (chosen == "random") {
        if (colour_name_list.empty()) return false;
        chosen = colour_name_list[(size_t)random_integer(0, (int)colour_name_list.size())];
    }
    std::string key;
    for (char c : chosen)
        if (c != ' ') key += (char)std::tolower((unsigned char)c);
    auto it = colour_name_map.find(key);
    if (it == colour_name_map.end()) return false;
    if (red) *red = it->second.red;
    if (green) *green = it->second.green;
    if (blue) *blue = it->second.blue;
    if (name) *name = chosen;
    return true;
}

bool find_colour_name(const char* text, int* red, int* green, int* blue, std::string* name) {
    if (!load_colour_database()) return false;
    // Locals take the result because the caller's pointers may be null while the verbose message
    // still needs all three channels.
    int r = 0, g = 0, b = 0;
    std::string chosen;
    if (!lookup_colour_name(text, &r, &g, &b, &chosen)) {
        report_formatted("!colour `%s' not found", text);
        return false;
    }
    if (prm::verbose > 1)
        print_printf(
            "colour `%s' can also be specified as `rgbi:%d/%d/%d',\n`#%02x%02x%02x' or "
            "`rgb:%.2f/%.2f/%.2f'\n",
            chosen.c_str(), r, g, b, r, g, b, r / 255.0, g / 255.0, b / 255.0);
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
    if (name) *name = chosen;
    return true;
}

std::string random_colour_name(const char* caller_word, int caller_count) {
    if (!load_colour_database() || colour_name_list.empty()) return "unknown";
    // The draw is over distinct colours, not over names: a colour with several names has the same
    // chance as the others and appears under its first name.
    const std::string& chosen = colour_name_list[(size_t)random_integer(0, (int)colour_name_list.size())];
    if (prm::verbose > 2) {
        char text[kFormatBufferSize];
        snprintf(text, sizeof text, "`%s', %d\n", caller_word, caller_count);
        write_text(stdout, text);
    }
    return chosen;
}

std::string nearest_colour_name(double red, double green, double blue) {
    if (!load_colour_database()) return "unknown";
    const std::string* best = nullptr;
    double bound = 1e9;
    // The ordered list holds one name per distinct colour, so the first of equally
    // close colours in file order wins on every run.
    for (const std::string& name : colour_name_list) {
        const ColourEntry& e = colour_name_map.at(lowercase_string(name));
        const double dr = red - e.red / 255.0, dg = green - e.green / 255.0, db = blue - e.blue / 255.0;
        const double d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the earlier of two equally close colours. Distances are
        // squared, which leaves their order the same and saves a square root. With an argument
        // that is not a number no comparison succeeds, and the answer is "none".
        if (d < bound) {
            bound = d;
            best = &e.name;
        }
    }
    return best ? *best : "none";
}

void list_colour_database() {
    for (const std::string& name : colour_name_list) {
        const ColourEntry& e = colour_name_map.at(lowercase_string(name));
        print_printf("%d %d %d %s\n", e.red, e.green, e.blue, e.name.c_str());
    }
}

// ---------------------------------------------------------------------------
// Specifications

// Value of one hexadecimal digit; -1 for "r" (a random digit), -2 when invalid.
static int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Only the small "r" is random; "R" falls through to the invalid result. The letter lies
    // outside a..f, so it cannot be confused with a digit.
    if (c == 'r') return -1;
    const char l = (char)std::tolower((unsigned char)c);
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -2;
}

// "#" or "x" followed by 3, 4, 6 or 8 digits.
static bool parse_hexadecimal_spec(const char* s, int n, int channel[3], int* alpha) {
    const int digit_count = n - 1;
    const int width = digit_count >= 6 ? 2 : 1;
    if (digit_count != 3 && digit_count != 4 && digit_count != 6 && digit_count != 8) {
        report_message("!invalid colour specification");
        return false;
    }
    // All digits are checked before the first draw, so a rejected text does not use up random
    // numbers.
    for (int i = 1; i < n; i++) {
        if (hex_digit(s[i]) == -2) {
            report_message("!invalid colour specification");
            return false;
        }
    }
    // Random digits are drawn left to right, one for each "r".
    int digits[8];
    for (int i = 0; i < digit_count; i++) {
        const int d = hex_digit(s[i + 1]);
        digits[i] = d == -1 ? random_integer(0, 16) : d;
    }
    int values[4];
    // Gives 3 values for 3 or 6 digits and 4 for 4 or 8. A single digit is doubled by the factor
    // 17: "f" becomes 255 and "8" becomes 136, the same as "ff" and "88".
    const int value_count = digit_count / width;
    for (int k = 0; k < value_count; k++)
        values[k] = width == 2 ? digits[2 * k] * 16 + digits[2 * k + 1] : digits[k] * 17;
    const bool has_alpha = value_count == 4;
    *alpha = has_alpha ? values[0] : 255;
    // With four values the alpha comes first, for both prefixes: "#8f00" is alpha 136, red 255,
    // green 0, blue 0.
    const int* c = values + (has_alpha ? 1 : 0);
    // "#" reads red first, "x" blue first (the hexadecimal form of 0xBBGGRR).
    const bool red_first = s[0] == '#';
    channel[0] = red_first ? c[0] : c[2];
    channel[1] = c[1];
    channel[2] = red_first ? c[2] : c[0];
    return true;
}

// Up to `want` finite reals separated by "/"; the number read.
static int read_slash_reals(const char* p, double* out, int want) {
    int count = 0;
    while (count < want) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // strtod also accepts "inf" and "nan"; stopping at them makes the count fall short, which
        // the caller reports as an invalid specification. Text after the last wanted number is not
        // examined.
        if (end == p || !std::isfinite(v)) break;
        out[count++] = v;
        p = end;
        if (count < want) {
            if (*p != '/') break;
            p++;
        }
    }
    return count;
}

// "rgb:", "rgba:", "hsv:" and "rgbi:"; the reals come back in 0..1 (not yet clamped).
static bool parse_scheme_spec(const char* s, int value_start, double rgba[4]) {
    double v[4] = {0, 0, 0, 1};
    // The fourth character is "a" in "rgba:" but ":" or "i" in the other known schemes, so it
    // alone decides how many numbers to read. The scheme name is checked only afterwards, so an
    // unknown scheme with too few numbers gets the triplet or quad message.
    const bool quad = s[3] == 'a';
    const int want = quad ? 4 : 3;
    if (read_slash_reals(s + value_start, v, want) < want) {
        report_message(quad ? "!invalid quad colour specification!"
                            : "!invalid triplet colour specification!");
        return false;
    }
    const bool talk = prm::verbose > 1;
    if (std::strncmp(s, "rgb:", 4) == 0) {
        if (talk) print_printf("r = %f, g = %f, b = %f\n", v[0], v[1], v[2]);
        rgba[0] = v[0], rgba[1] = v[1], rgba[2] = v[2], rgba[3] = 1;
    } else if (std::strncmp(s, "rgba:", 5) == 0) {
        if (talk) print_printf("r = %f, g = %f, b = %f, a = %f\n", v[0], v[1], v[2], v[3]);
        rgba[0] = v[0], rgba[1] = v[1], rgba[2] = v[2], rgba[3] = v[3];
    } else if (std::strncmp(s, "hsv:", 4) == 0) {
        if (talk) print_printf("h = %f, s = %f, v = %f\n", v[0], v[1], v[2]);
        // The shared saturation factor applies here too, so the same "hsv:" text can give a paler
        // colour while the factor is below 1.
        hsv_to_rgb(&rgba[0], &rgba[1], &rgba[2], v[0], v[1], v[2]);
        rgba[3] = 1;
    } else if (std::strncmp(s, "rgbi:", 5) == 0) {
        int rounded[3];
        for (int k = 0; k < 3; k++) {
            // The wide clamp keeps the real within the range of int before rounding. Values such
            // as 300 still pass, are printed as they are, and are cut to 1 by parse_colour_spec.
            rounded[k] = round_to_int(std::clamp(v[k], -1e9, 1e9));
            rgba[k] = rounded[k] / 255.0;
        }
        if (talk) print_printf("R = %d, G = %d, B = %d\n", rounded[0], rounded[1], rounded[2]);
        rgba[3] = 1;
    } else {
        report_formatted("!invalid colour spec `%s', use one of: rgb:  hsv:  rgbi:  rgba:", s);
        return false;
    }
    return true;
}

// The order of the tests matters: a leading digit always means a decimal integer and a leading "x"
// or "#" always means hexadecimal, so names beginning that way cannot be reached through this
// function. Results collect in locals and are stored at the end, which leaves the outputs
// untouched on failure.
int parse_colour_spec(const char* spec, int* red, int* green, int* blue, int* alpha, double* real_red,
                      double* real_green, double* real_blue, unsigned int* packed, std::string* name) {
    if (!spec) spec = "";
    const char* s = spec;
    // Dropping the "0" turns "0xff0000" into the "x" form, here blue 255; otherwise the digit test
    // below would read it as the decimal number 0.
    if (s[0] == '0' && s[1] == 'x') s++;
    const int n = (int)std::strlen(s);
    int channel[3] = {0, 0, 0};
    int alpha_value = 255;
    double reals[3];
    std::string shown = spec;
    if (s[0] >= '0' && s[0] <= '9') {
        // The low 24 bits of the leading integer, 0xBBGGRR (wrapping keeps them exact).
        uint64_t value = 0;
        // For example 65280 is 0x00ff00, which gives red 0, green 255, blue 0. Reading stops at
        // the first character that is not a digit.
        for (const char* p = s; *p >= '0' && *p <= '9'; p++) value = value * 10 + (uint64_t)(*p - '0');
        channel[0] = (int)(value & 0xff);
        channel[1] = (int)(value >> 8 & 0xff);
        channel[2] = (int)(value >> 16 & 0xff);
        for (int k = 0; k < 3; k++) reals[k] = channel[k] / 255.0;
    } else if (s[0] == 'x' || s[0] == '#') {
        if (!parse_hexadecimal_spec(s, n, channel, &alpha_value)) return 0;
        for (int k = 0; k < 3; k++) reals[k] = channel[k] / 255.0;
    } else if (n >= 9 && (s[3] == ':' || s[4] == ':')) {
        double rgba[4];
        if (!parse_scheme_spec(s, s[3] == ':' ? 4 : 5, rgba)) return 0;
        // Reals and integers are clamped together, so both always describe one colour.
        for (int k = 0; k < 3; k++) {
            reals[k] = clamp_unit(rgba[k]);
            // Rounding brings "rgbi:" integers back exactly after their division by 255; for
            // instance 51 becomes 0.2 and then 51 again.
            channel[k] = round_to_int(reals[k] * 255);
        }
        alpha_value = round_to_int(clamp_unit(rgba[3]) * 255);
    } else {
        if (!find_colour_name(s, &channel[0], &channel[1], &channel[2], &shown)) return 0;
        for (int k = 0; k < 3; k++) reals[k] = channel[k] / 255.0;
    }
    if (red) *red = channel[0];
    if (green) *green = channel[1];
    if (blue) *blue = channel[2];
    if (alpha) *alpha = alpha_value;
    if (real_red) *real_red = reals[0];
    if (real_green) *real_green = reals[1];
    if (real_blue) *real_blue = reals[2];
    if (packed) *packed = pack_rgba(channel[0], channel[1], channel[2], alpha_value);
    if (name) *name = shown;
    return 1;
}

bool parse_colour_spec_to_point(const char* spec, Point* out) {
    double r, g, b;
    if (!parse_colour_spec(spec, nullptr, nullptr, nullptr, nullptr, &r, &g, &b)) return false;
    if (out) *out = Point{r, g, b};
    return true;
}

bool parse_colour_spec_rgb_ints(const char* spec, int* red, int* green, int* blue, double* real_red,
                                double* real_green, double* real_blue) {
    return parse_colour_spec(spec, red, green, blue, nullptr, real_red, real_green, real_blue) != 0;
}

// ---------------------------------------------------------------------------
// Conversions

unsigned int hsv_to_rgb(double* red, double* green, double* blue, double hue, double saturation,
                        double value) {
    double v = value > 1 ? 1 : value;
    if (!(v >= 0)) v = 0;  // also a value that is not a number
    double s = saturation * anaglyph_saturation_factor;
    if (s > 1) s = 1;
    double r, g, b;
    // Written as a negation so that zero, a negative saturation and one that is not a number all
    // give grey at the clamped value.
    if (!(s > 0)) {
        r = g = b = v;
    } else {
        if (!std::isfinite(hue)) hue = 0;
        // Negative hues are brought into [0, 7200) (7200 added for -7200 <= hue < 0).
        if (hue < 0) {
            // 7200 is twenty full turns, so the colour is kept: -30 becomes 7170, whose sector is
            // 119 mod 6 = 5, the same as for 330.
            hue = std::fmod(hue, 7200.0);
            if (hue < 0) hue += 7200;
        }
        // The sector width is this constant, not exactly 1/60.
        const double h = hue * 0.01666666;
        // The slightly small constant puts exact multiples of 60 at the end of the previous
        // sector. Hue 60 gives h = 0.9999996, so sector 0 with green 0.9999996 at full saturation
        // and value; the packed result truncates that to 254, while parse_colour_spec rounds the
        // real to 255.
        const double i = std::floor(h);
        const double f = h - i;
        // The reduction is done on the real before the cast, so a huge hue cannot overflow int. As
        // h is not negative here, the sector is 0..5 and the default case is sector 5.
        const int sector = (int)std::fmod(i, 6.0);
        const double p = (1 - s) * v, q = (1 - s * f) * v, t = (1 - s * (1 - f)) * v;
        switch (sector) {
            case 0: r = v, g = t, b = p; break;
            case 1: r = q, g = v, b = p; break;
            case 2: r = p, g = v, b = t; break;
            case 3: r = p, g = q, b = v; break;
            case 4: r = t, g = p, b = v; break;
            default: r = v, g = p, b = q; break;
        }
    }
    if (red) *red = r;
    if (green) *green = g;
    if (blue) *blue = b;
    return 0xff000000u + (unsigned int)(255 * b) * 65536u + (unsigned int)(255 * g) * 256u +
           (unsigned int)(255 * r);
}

void rgb_to_hsv(double* hue, double* saturation, double* value, double red, double green, double blue) {
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    const double delta = max - min;
    double h = 0;
    // Greys have no hue and keep 0, which also avoids dividing by a zero delta. The added 360
    // keeps the red case from going negative: (1, 0, 0.5) gives -0.5 * 60 + 360 = 330.
    if (max != min) {
        if (red == max)
            h = std::fmod((green - blue) / delta * 60 + 360, 360.0);
        else if (green == max)
            h = std::fmod((blue - red) / delta * 60 + 120, 360.0);
        else
            h = std::fmod((red - green) / delta * 60 + 240, 360.0);
    }
    if (hue) *hue = h;
    // Black has a maximum of 0 and gets saturation 0 instead of a division by zero.
    if (saturation) *saturation = max == 0 ? 0 : delta / max;
    if (value) *value = max;
}

void unpack_colour(unsigned int packed, double* red, double* green, double* blue) {
    if (red) *red = (packed & 0xff) / 255.0;
    if (green) *green = (packed >> 8 & 0xff) / 255.0;
    if (blue) *blue = (packed >> 16 & 0xff) / 255.0;
}

void set_gl_colour_packed(unsigned int c) {
    // GL calls need a current context, so without graphics the colour is silently dropped. Unlike
    // unpack_colour, this passes the alpha byte on; a packed value with a zero high byte sets
    // alpha 0.
    if (!core::graphics_on) return;
    glColor4f((c & 0xff) / 255.0f, (c >> 8 & 0xff) / 255.0f, (c >> 16 & 0xff) / 255.0f,
              (c >> 24 & 0xff) / 255.0f);
}

// This only stores the colour in the GL state; it shows at the next glClear of the colour buffer.
void set_clear_colour(unsigned int c) {
    if (!core::graphics_on) return;
    glClearColor((c & 0xff) / 255.0f, (c >> 8 & 0xff) / 255.0f, (c >> 16 & 0xff) / 255.0f,
                 (c >> 24 & 0xff) / 255.0f);
}
