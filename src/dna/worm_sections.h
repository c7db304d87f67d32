// The worms, the base-pair triads and the base letters in the knot file: the sections
// WORM (file level, one per worm), TRIA and ATGC (one of each per component).
#pragma once

#include <cstdio>

struct StagedLink;

// Readers: called just after the tag; 1 goes on, 0 (after a report) refuses the file.
// What they read waits in the staging until the commit.
int handle_WORM_section(FILE* f, StagedLink& link);
int handle_TRIA_section_PX(FILE* f, StagedLink& link);
int handle_ATGC_section_PX(FILE* f, StagedLink& link);

// Writers of what follows the tag; false on a write error.
bool save_WORM_section(FILE* f);
bool save_TRIA_section_PX(FILE* f, int component);
bool save_ATGC_section_PX(FILE* f, int component);

// Enters the readers, the writers and the commit of the staged worms, triads and texts.
void register_worm_sections();
