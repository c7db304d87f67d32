// The animation hierarchy of `anout`: every edge a "stick" node, the sticks of one
// component a chain, each the child of the one before and placed at its end.
#pragma once

#include <cstdio>

// Writes the .anim text of the current link to F.
void write_anim_hierarchy(FILE* f);
// `anout [FILE]`: FILE (".anim" unless it ends so, any letter case), "test.anim" without
// a word; refused in secure mode.
void write_anim_file(const char* word);
