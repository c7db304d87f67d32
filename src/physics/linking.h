// Linking numbers and the diagram writhe of the current projection: the signs of the
// crossings between every pair of components summed into a linking matrix, and the
// sum of all crossing signs. The commands `lnknum` and `writhe`.
#pragma once

namespace physics {
// "old" (0, the default) searches every pair of edges; "new" (1) searches only pairs of
// edges in different components whose component boxes overlap, so the diagram writhe
// is incomplete and is not reported.
extern int linking_method_new;
// The unsigned total of the last linking-number table, for the text objects.
extern int last_linking_unsigned_total;
}  // namespace physics

// The worker of `writhe` (mode 1) and of `lnknum` without arguments (mode 0, the table
// of every pair). print_writhe 0 keeps the "writhe is" line off the console (the
// reflection letter W). Returns the diagram writhe, 0 after an error.
int lnknum_command_worker(int print_writhe, int mode);

// Registers `lnknum,lnknumber,lnkn`.
void register_linking_commands();
