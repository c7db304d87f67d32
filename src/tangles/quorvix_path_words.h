// The reaction-path words of the solver command `tsolver`: each takes the whole line
// (word 1 the sub-word) and is called by the command's dispatcher for its row.
#pragma once

#include "core/commands.h"

// rpath P Q [MAXX]
void tsolver_rpath(const CommandArgs& args);
// rpdata P Q N FILE
void tsolver_rpdata(const CommandArgs& args);
// 3drpath N [BEADS] | neighbours K D | shortest P1 Q1 P2 Q2 | shortest I J
void tsolver_3drpath(const CommandArgs& args);
// action copy | memo P Q P2 Q2 ...
void tsolver_action(const CommandArgs& args);
// Moves the graph files ("__3drp" names) of the working folder into the preferences folder.
void copy_graph_files_to_preferences();
