// Conditions and loops: `if`, `until` and the condition words they test.
//
// The condition words live in three registries owned here: the single words of `if WORD
// then ...`, the numeric keywords of comparisons (`if thickness > 0.5 then ...`) and the
// loop conditions of `until`. The owner of each measure adds its words at start-up, from
// its registration function; the words core knows itself (the platform, T, Tmax,
// PXbuild, ...) are added by the registration of these commands. A word the user gives is
// tried against the entries in rank order (lower first) and the first that matches is
// taken, so the ranks, not the order of registration, decide what an abbreviation means.
// A name is added once: a second entry of a taken name is refused.
#pragma once

#include "core/commands.h"
#include "core/registry.h"

// `if WORD then ...`: WORD names the entry when it abbreviates the name, ignoring case,
// with at least min_length characters.
struct IfConditionWord {
    int min_length;
    bool (*holds)();
};
bool add_if_condition_word(const char* name, int min_length, bool (*holds)(), int rank);

// How a word of a comparison selects a keyword.
enum class KeywordMatch {
    exact,                       // the word is the name
    abbreviation,                // the word abbreviates the name (case counts)
    abbreviation_ignoring_case,  // ... ignoring case, with at least min_length characters
    pattern,                     // the entry's matches(word) decides
};
// The value of a keyword now; the word is the one the user gave.
using KeywordMeasure = double (*)(const char* word);
using KeywordPattern = bool (*)(const char* word);
struct KeywordValue {
    KeywordMatch match;
    int min_length;
    KeywordPattern matches;  // for KeywordMatch::pattern
    KeywordMeasure measure;
};
bool add_keyword_value(const char* name, KeywordMatch match, int min_length, KeywordMeasure measure,
                       int rank);
bool add_keyword_pattern(const char* name, KeywordPattern matches, KeywordMeasure measure, int rank);

// `until COND [VALUE] COMMAND`: COND names the entry when it abbreviates the name (case
// counts). holds gets the integer and the real value of the word after COND.
struct UntilCondition {
    bool (*holds)(int count, double value);
    // Checked once before the first trial: false (after its report) and nothing is tried.
    bool (*accepts)(double value);
};
bool add_until_condition(const char* name, bool (*holds)(int count, double value), int rank,
                         bool (*accepts)(double value) = nullptr);

// The registries as they stand, in the order their entries are tried.
const NamedRegistry<IfConditionWord>& if_condition_words();
const NamedRegistry<KeywordValue>& keyword_values();
const NamedRegistry<UntilCondition>& until_conditions();
// The entry a word names, or null.
const NamedRegistry<IfConditionWord>::Item* find_if_condition_word(const char* word);
const NamedRegistry<KeywordValue>::Item* find_keyword_value(const char* word);
const NamedRegistry<UntilCondition>::Item* find_until_condition(const char* word);

// `if` COND "then" CMD ["else" CMD2], `if` "exists" FILE "then" CMD ["else" CMD2],
// `if` A OP B "then" CMD ["else" CMD2], read from the whole `if` line.
void run_if_command(const CommandArgs& args);
// `until` with its settings words, or `until` COND [VALUE] COMMAND: runs COMMAND until
// the condition holds or a limit stops the loop.
void run_until_command(const CommandArgs& args);

// The single-word conditions (safe, unsafe, stereo, linux, ...): runs if_true when the
// condition holds, else if_false. Returns 0 when the word is a condition, 1 (after a
// report, running nothing) when it is not.
int evaluate_condition_word(const char* word, const char* if_true, const char* if_false);
// The numeric keywords of comparisons (the registered keywords, then any parameter):
// true with the value in *out, false after a report when the word has no value.
bool evaluate_keyword_value(const char* word, double* out);
// Runs the command line when there is one (null: nothing).
void run_command_if_set(const char* command);
// Runs if_exists when FILE opens for reading as named (no search path), else if_not.
void run_if_file_exists(const char* file, const char* if_exists, const char* if_not);
// The limit check of every trial of the running `until`: true to go on.
bool until_may_continue();
// The `until` settings back to their defaults; the three optional commands forgotten.
void reset_until_settings();

DECLARE_COMMAND_HANDLER(if_command);
DECLARE_COMMAND_HANDLER(until_command);
DECLARE_COMMAND_HANDLER(while_command);
