// Printf-style patterns given by users (file-name series, coordinate formats): each must
// hold exactly one conversion of the expected kind before it is ever used as a format.
#pragma once

#include <string>

enum class PatternKind { integer, real };

// True when the pattern holds exactly one conversion of the kind and nothing else that a
// printf would read.
bool format_pattern_is_suitable(const std::string& pattern, PatternKind kind);
// The same, reporting an unsuitable pattern.
bool accept_format_pattern(const std::string& pattern, PatternKind kind);
