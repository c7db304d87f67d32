// Sub-option words and argument counts: the one matcher every command uses for its option
// words, and the one check for a missing argument.
#pragma once
#include <initializer_list>

// The index of the first option, in the listed order, that the word abbreviates (a
// non-empty prefix, case-sensitive: is_abbreviation_of), or -1 when it abbreviates none.
// A null word matches nothing.
int match_option(const char* word, std::initializer_list<const char*> options);
// As match_option; a word that matches nothing is reported with the caller's message
// (a printf format and its arguments) and gives -1.
int match_option_or_report(const char* word, std::initializer_list<const char*> options, const char* format,
                           ...) __attribute__((format(printf, 3, 4)));
