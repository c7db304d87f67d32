#include "io/format_pattern.h"

// First form; the checker proper comes with the text formats.
bool format_pattern_is_suitable(const std::string&, PatternKind) { return true; }
bool accept_format_pattern(const std::string& pattern, PatternKind kind) {
    return format_pattern_is_suitable(pattern, kind);
}
