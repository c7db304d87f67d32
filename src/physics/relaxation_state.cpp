#include "physics/relaxation_state.h"

int anchors_captured = 0;
int rejected_move_count = 0;
int cluster_count = 0;
int proximity_map_window_open = 0;

// Placeholder body: the proximity map comes with the measures; its window never opens yet.
void refresh_proximity_map(int) {}
