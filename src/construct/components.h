// Component commands: the words that address the components of the current link.
#pragma once

enum class ComponentLookup { selector, found, not_found };

// A selector word ("all", "bead", "last", "toggle", ...) names no component and is
// handed on as a word. Otherwise the first component whose non-empty name equals
// the word is found (*index set); else "no component with name `%s'" is reported,
// *index becomes -1 and the outcome is not_found.
ComponentLookup find_component_by_name(const char* word, int* index);
// True for the selector words, which cannot name a component.
bool is_selector_word(const char* word);
