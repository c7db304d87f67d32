/*
 * Defines the two shared globals; at start there is no name and the flag is clear.
 */
#include "io/knot_name.h"

char* knot_name = nullptr;
int knot_name_label = 0;
