// The bead and component store of the current link.
#pragma once

extern int bead_count;
extern int component_count;
extern int bead_capacity;
extern int component_capacity;

// Makes room for n beads (components); with keep set the current link survives.
// Returns 1 on success, 0 after a report.
int allocate_beads(int n, int keep);
int allocate_components(int n, int keep);
