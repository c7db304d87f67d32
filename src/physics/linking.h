// Linking numbers and the diagram writhe of the current projection: the signs of the
// crossings between every pair of components summed into a linking matrix, and the
// sum of all crossing signs. The commands `lnknum` and `writhe`.
#pragma once

// "old" (0, the default) searches every pair of edges; "new" (1) searches only pairs of
// edges in different components whose component boxes overlap, so the diagram writhe
// is incomplete and is not reported.
extern int linking_method_new;
// The unsigned total of the last linking-number table, for the text objects.
extern int last_linking_unsigned_total;

// The worker of `lnknum` (mode 0) and `writhe` (mode 1). For `lnknum`: the first two
// integer values and words of the command and its word count; `writhe` passes zeros.
// print_writhe 0 keeps the "writhe is" line off the console (the reflection letter W).
// Returns the diagram writhe, 0 after an error.
int lnknum_command_worker(int print_writhe, int mode, int first, int second, const char* first_word,
                          const char* second_word, int word_count);

// Registers `lnknum,lnknumber,lnkn`.
void register_linking_commands();
