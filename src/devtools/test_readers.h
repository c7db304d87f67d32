// Readers of the developer test command's input files.
#pragma once
#include <string>

// One line of a diagram-test file: two integers, then the target code. The code has
// its leading blanks dropped and runs of blanks collapsed to one. False when the line
// does not begin with two integers.
bool parse_diagram_test_line(const char* line, int& first, int& second, std::string& code);
// Leading blanks dropped, inner runs of blanks (and tabs) made one blank, trailing ones
// dropped.
std::string collapse_blanks(const std::string& text);

// One body of the "loc" file: right ascension h m s, declination d m s, distance.
struct SkyPosition {
    double ra_h = 0, ra_m = 0, ra_s = 0;
    double dec_d = 0, dec_m = 0, dec_s = 0;
    double distance = 0;
    bool dec_negative = false;  // the declination's sign (also for -0 degrees)
};
// Reads the three bodies of the text (Mercury, Venus, Mars); false when a line is
// missing or malformed (the bodies read so far are kept in out).
bool parse_loc_text(const std::string& text, SkyPosition out[3]);
// Right ascension in degrees and declination in degrees.
double right_ascension_degrees(const SkyPosition& p);
double declination_degrees(const SkyPosition& p);
