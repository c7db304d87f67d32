/*
 * Checks a user's pattern in one pass from left to right, matching what follows each percent sign
 * against a small grammar and giving up with -1 at the first departure. Suitability is a count of
 * exactly one, so a printf given the pattern reads one argument of the expected kind.
 */
#include "io/format_pattern.h"

#include <cstring>

#include "core/output.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Steps over at most two digits; false when a third follows.
bool skip_short_number(const std::string& p, size_t* i) {
    int digits = 0;
    while (*i < p.size() && is_digit(p[*i])) {
        // "%12d" passes, while the third digit of "%100d" refuses the pattern.
        if (++digits > 2) return false;
        ++*i;
    }
    return true;
}

}  // namespace

bool format_pattern_is_suitable(const std::string& pattern, PatternKind kind) {
    return format_pattern_conversion_count(pattern, kind) == 1;
}

int format_pattern_conversion_count(const std::string& pattern, PatternKind kind) {
    const std::string& p = pattern;
    // Must come before the scan: strchr also matches the terminating NUL of its list, so a NUL
    // byte would pass as a flag or conversion letter.
    if (p.find('\0') != std::string::npos) return -1;
    int conversions = 0;
    for (size_t i = 0; i < p.size(); i++) {
        if (p[i] != '%') continue;
        if (++i >= p.size()) return -1;
        if (p[i] == '%') continue;
        bool alternate = false;
        while (i < p.size() && std::strchr("-+ #0", p[i])) alternate |= p[i++] == '#';
        if (!skip_short_number(p, &i)) return -1;
        if (i < p.size() && p[i] == '.') {
            ++i;
            if (!skip_short_number(p, &i)) return -1;
        }
        // For an integer pattern the l stays in place and fails the letter check below, so "%ld"
        // is refused.
        if (kind == PatternKind::real && i < p.size() && p[i] == 'l') ++i;
        // The pattern ended inside a conversion, as "%5" does.
        if (i >= p.size()) return -1;
        const char c = p[i];
        if (kind == PatternKind::integer) {
            if (!std::strchr("diuoxX", c)) return -1;
            if (alternate && std::strchr("diu", c)) return -1;
        } else if (!std::strchr("eEfFgGaA", c)) {
            return -1;
        }
        ++conversions;
    }
    return conversions;
}

bool accept_format_pattern(const std::string& pattern, PatternKind kind) {
    if (format_pattern_is_suitable(pattern, kind)) return true;
    report_formatted("!unsuitable format `%s', expecting exactly one %s conversion", pattern.c_str(),
                     kind == PatternKind::integer ? "integer" : "real");
    return false;
}
