// Printf-style patterns given by users (file-name series, coordinate formats): each must
// hold exactly one conversion of the expected kind before it is ever used as a format.
#pragma once

#include <string>

enum class PatternKind { integer, real };

// True when the pattern holds exactly one conversion of the kind and nothing else that a
// printf would read. A conversion is "%", flags from "-+ #0", a width of at most two
// digits, optionally "." and a precision of at most two digits, then one of d i u o x X
// (integer) or e E f F g G a A (real, which may carry the length letter l); "#" is
// refused with d, i and u, where printf leaves it undefined. "%%" stands for a percent
// sign. No "*", no other length letter, no other conversion, no NUL byte.
bool format_pattern_is_suitable(const std::string& pattern, PatternKind kind);
// The number of conversions of the kind the pattern holds, each of the form above (0 for
// a pattern without any, "%%" not counted); -1 when anything else a printf would read is
// in it.
int format_pattern_conversion_count(const std::string& pattern, PatternKind kind);
// The same, reporting an unsuitable pattern as "!unsuitable format `%s', expecting
// exactly one integer conversion" (or "real").
bool accept_format_pattern(const std::string& pattern, PatternKind kind);
