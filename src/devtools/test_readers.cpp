/*
 * Turns the text input of the test command into numbers and strings, refusing malformed text with
 * a false return. The two parsers move a pointer through the text with strtol or strtod, past each
 * number read. Sky positions keep their hours, degrees, minutes and seconds as read, and the last
 * two functions turn them into degrees.
 */
#include "devtools/test_readers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A finite number at text; text moves past it.
bool read_number(const char*& text, double& out) {
    char* stop = nullptr;
    out = std::strtod(text, &stop);
    // strtod leaves stop at text when it finds no number; the finite test also refuses "inf",
    // "nan" and overflow.
    if (stop == text || !std::isfinite(out)) return false;
    text = stop;
    return true;
}

}  // namespace

std::string collapse_blanks(const std::string& text) {
    std::string out;
    bool pending = false;
    for (char c : text) {
        if (is_blank(c)) {
            // A blank only marks a gap, written before the next other character, so leading and
            // trailing blanks are dropped.
            pending = !out.empty();
            continue;
        }
        if (pending) out += ' ';
        pending = false;
        out += c;
    }
    return out;
}

bool parse_diagram_test_line(const char* line, int& first, int& second, std::string& code) {
    const char* p = line;
    long values[2];
    for (long& v : values) {
        while (is_blank(*p)) p++;
        char* stop = nullptr;
        errno = 0;
        v = std::strtol(p, &stop, 10);
        // The range is symmetric, so -2147483648 is refused too; first and second stay untouched
        // until both numbers pass.
        if (stop == p || errno != 0 || v < -2147483647L || v > 2147483647L) return false;
        p = stop;
    }
    first = (int)values[0];
    second = (int)values[1];
    code = collapse_blanks(p);
    return true;
}

bool parse_loc_text(const std::string& text, SkyPosition out[3]) {
    size_t start = 0;
    for (int body = 0; body < 3; body++) {
        if (start >= text.size()) return false;
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // The copy ends at the newline: strtod skips newlines as white space and would otherwise
        // fill a short line from the next body.
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const char* p = line.c_str();
        double v[7];
        for (double& x : v)
            if (!read_number(p, x)) return false;
        SkyPosition& s = out[body];
        s.ra_h = v[0];
        s.ra_m = v[1];
        s.ra_s = v[2];
        s.dec_d = v[3];
        s.dec_m = v[4];
        s.dec_s = v[5];
        s.distance = v[6];
        // the sign stands on the degrees, which may be -0
        s.dec_negative = std::signbit(v[3]);
    }
    return true;
}

double right_ascension_degrees(const SkyPosition& p) { return 15.0 * (p.ra_h + p.ra_m / 60 + p.ra_s / 3600); }

double declination_degrees(const SkyPosition& p) {
    // The sign goes on last, over the whole sum: -0 30 0 has magnitude 0.5 and gives -0.5.
    const double magnitude = std::fabs(p.dec_d) + p.dec_m / 60 + p.dec_s / 3600;
    return p.dec_negative ? -magnitude : magnitude;
}
