// The name of the current link.
#pragma once

// Heap text or null (none); `reset` frees it and leaves none.
extern char* knot_name;
