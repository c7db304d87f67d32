// The name of the current link.
#pragma once

// Heap text or null (none); `reset` frees it and leaves none.
extern char* knot_name;
// Set while the catalogue name label (nmnum, nmsb, nmsp) names the link; a load clears it.
extern int knot_name_label;
