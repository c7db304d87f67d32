#pragma once

// Sets glibc's malloc thresholds for the drawing loop; called once, first thing in
// start-up, before any library allocates much.
void tune_memory_allocator();
