// The META section of knot files and knot objects: the scene's key/value list.
#pragma once

#include <cstdio>

// Writes the scene's list as a META section (nothing when it is empty); false on a write
// error.
bool write_meta_section(FILE* file);
