// Component commands: the words that address the components of the current link.
#pragma once

#include "model/vector.h"

enum class ComponentLookup { selector, found, not_found };

// A selector word ("all", "bead", "last", "toggle", ...) names no component and is
// handed on as a word. Otherwise the first component whose non-empty name equals
// the word is found (*index set); else "no component with name `%s'" is reported,
// *index becomes -1 and the outcome is not_found.
ComponentLookup find_component_by_name(const char* word, int* index);
// True for the selector words, which cannot name a component.
bool is_selector_word(const char* word);

// Iteration over a stretch of one component's beads (one caller at a time).
struct BeadRangeIterator {
    bool active = false;
    int step = 1;     // +1 or -1
    int current = 0;  // next bead to hand out
    int stop = 0;     // one step beyond the last bead of the range
};
namespace construct {
extern BeadRangeIterator bead_range;
}  // namespace construct

// Starts an iteration over the beads from..to (both inclusive, either direction) of the
// component: bead numbers count from 1 at its first bead, negative ones from its end
// (-1 the last bead). "!no component with index %d" for a bad component, "!bad index of
// %d, must be in [1, %d] or [-1, %d]" for the first bad number; false then.
bool begin_component_bead_range(int component, int from, int to);
// Copies the next bead's position; false once the range is used up or none is active.
bool next_component_bead_in_range(Point* out);
