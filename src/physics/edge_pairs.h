// The `pairs` listings of non-adjacent edge pairs and their distance histogram.
#pragma once

#include <vector>

#include "core/commands.h"

// Counts of the non-adjacent edge pairs by exact segment distance: bins + 1 entries,
// entry min(bins, truncate(distance / size)). Empty (after a report) when size <= 0,
// bins > 10000 or memory cannot be had.
std::vector<int> edge_pair_distance_histogram(int bins, double size);

// `pairs list | nonadj N | dhist [N [SIZE]]`, read from the whole line.
void pairs_command_worker(const CommandArgs& line);
