// Conditions and loops: `if`, `until` and the condition words they test.
#pragma once

#include "core/commands.h"

// `if` COND "then" CMD ["else" CMD2], `if` "exists" FILE "then" CMD ["else" CMD2],
// `if` A OP B "then" CMD ["else" CMD2]. w1..w7 are words 1 to 7 (empty when
// absent), kind1/kind3 and value1/value3 the kinds and real values of words 1 and 3,
// n the number of words after `if`.
void run_if_command(const char* w1, const char* w2, const char* w3, const char* w4, const char* w5,
                    const char* w6, const char* w7, signed char kind1, signed char kind3, double value1,
                    double value3, int n);
// `until` with its settings words, or `until` COND [VALUE] COMMAND: runs COMMAND until
// the condition holds or a limit stops the loop. int2/kind2/real2 belong to word 2.
void run_until_command(const char* w1, const char* w2, const char* w3, int int2, signed char kind2, double real2,
                       int nargs);

// The single-word conditions (safe, unsafe, stereo, linux, ...): runs if_true when the
// condition holds, else if_false. Returns 0 when the word is a condition, 1 (after a
// report, running nothing) when it is not.
int evaluate_condition_word(const char* word, const char* if_true, const char* if_false);
// The numeric keywords of comparisons (nbeads, thickness, xmax, T, any parameter):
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
// True when there are exactly two components whose bounding boxes agree within 1e-5.
bool components_share_bounding_box();

COMMAND_HANDLER(if_command);
COMMAND_HANDLER(until_command);
COMMAND_HANDLER(while_command);
